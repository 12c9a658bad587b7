# Third-party code, as the targets ThirdParty::<name> and GTest::<name>. Whatever goes into the plug-in is static.

# Sets `result` to the folder of a library that Debian doesn't ship in the form we need. It is built on first use, into
# a cache that all build folders share.
function(zil2_build_dependency name result)
    set(script "${PROJECT_SOURCE_DIR}/scripts/lib/dependency")
    execute_process(COMMAND "${script}" ${name} ${ZIL2_TARGET}
        OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}" "${folder}/.complete")
    set(${result} "${folder}" PARENT_SCOPE)
endfunction()

# The target ThirdParty::<name>. A library is a path, or the name of a file where the compiler looks by itself.
function(zil2_import name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES;LIBRARIES")
    add_library(ThirdParty::${name} INTERFACE IMPORTED)
    target_include_directories(ThirdParty::${name} INTERFACE ${arg_INCLUDES})
    list(TRANSFORM arg_LIBRARIES PREPEND "-l:" REGEX "^[^/]+$")
    target_link_libraries(ThirdParty::${name} INTERFACE ${arg_LIBRARIES})
endfunction()

# Puts a copy of a dependency's licence into the archive that cpack makes.
function(zil2_ship_licence name file)
    file(REAL_PATH "${file}" file)
    install(FILES "${file}" DESTINATION licences RENAME ${name}.txt)
endfunction()

find_package(Threads REQUIRED)

if(WIN32)
    zil2_build_dependency(fftw fftw)
    zil2_import(fftw INCLUDES "${fftw}/include" LIBRARIES "${fftw}/lib/libfftw3.a" "${fftw}/lib/libfftw3f.a")
    zil2_ship_licence(FFTW "${fftw}/licence.txt")
    zil2_ship_licence(zlib /usr/share/doc/libz-mingw-w64-dev/copyright)
    zil2_ship_licence(MinGW-w64 /usr/share/doc/mingw-w64-common/copyright)

    zil2_build_dependency(googletest googletest)
    set(GTest_DIR "${googletest}/lib/cmake/GTest")
else()
    zil2_import(fftw LIBRARIES libfftw3.a libfftw3f.a)
    zil2_ship_licence(FFTW /usr/share/doc/libfftw3-dev/copyright)
    zil2_ship_licence(zlib /usr/share/doc/zlib1g-dev/copyright)
    zil2_import(xcb LIBRARIES libxcb.so)
endif()
find_package(GTest CONFIG REQUIRED)

zil2_build_dependency(png png)
zil2_import(png INCLUDES "${png}/include" LIBRARIES "${png}/lib/libpng16.a" libz.a)
zil2_ship_licence(libpng "${png}/licence.txt")

zil2_build_dependency(freetype freetype)
zil2_import(freetype INCLUDES "${freetype}/include/freetype2" LIBRARIES "${freetype}/lib/libfreetype.a")
zil2_ship_licence(FreeType "${freetype}/licence.txt")

# Version 1 of the font, whose hints the editor's small sizes rely on.
set(font_search PATHS /usr/share/fonts/truetype/liberation NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(ZIL2_REGULAR_FONT LiberationSans-Regular.ttf ${font_search})
find_file(ZIL2_BOLD_FONT LiberationSans-Bold.ttf ${font_search})
zil2_ship_licence(Liberation-Sans /usr/share/doc/fonts-liberation/copyright)

# The notices of FFTW and of the font refer to this.
zil2_ship_licence(GPL-2 /usr/share/common-licenses/GPL-2)
