# The folder under src/platform that implements the platform layer for this build.
if(WIN32)
    set(ZIL2_OS win32)
else()
    set(ZIL2_OS linux)
endif()

# One static library, zil2_<name>, for one folder.
function(zil2_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_library(zil2_${name} STATIC ${arg_SOURCES})
    target_include_directories(zil2_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
    target_compile_options(zil2_${name} PRIVATE ${ZIL2_WARNINGS})
    target_link_libraries(zil2_${name} PUBLIC ${arg_LINKS})
endfunction()

# One test program, <name>_tests.
function(zil2_add_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_executable(${name}_tests ${arg_SOURCES})
    target_compile_options(${name}_tests PRIVATE ${ZIL2_WARNINGS})
    target_link_libraries(${name}_tests PRIVATE ${arg_LINKS} zil2_test_common GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name}_tests)
endfunction()

# The plug-in itself, at the top of the build folder.
function(zil2_add_plugin)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES;LINKS")
    add_library(ZIL2 MODULE ${arg_SOURCES})
    target_compile_options(ZIL2 PRIVATE ${ZIL2_WARNINGS})
    target_link_libraries(ZIL2 PRIVATE ${arg_LINKS})
    set_target_properties(ZIL2 PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
endfunction()
