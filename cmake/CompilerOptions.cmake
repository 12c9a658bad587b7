# ZIL2_OS names the folders that hold this build's platform code, and ZIL2_TARGET the library that it makes.
if(WIN32)
    set(ZIL2_OS win32)
    math(EXPR bits "8 * ${CMAKE_SIZEOF_VOID_P}")
    set(ZIL2_TARGET win${bits})
else()
    set(ZIL2_OS linux)
    set(ZIL2_TARGET linux)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# GCC 12 sees overlapping copies in std::string concatenations where there are none.
set(ZIL2_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-restrict -Werror)

set(ZIL2_SANITIZERS "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(ZIL2_SANITIZERS)
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1")
    add_compile_options(-fsanitize=${ZIL2_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZIL2_SANITIZERS})
endif()
