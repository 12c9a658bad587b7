# Adds a folder if it has anything to build.
function(zil2_add_folder folder)
    if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt")
        add_subdirectory(${folder})
    endif()
endfunction()

# One static library, zil2_<name>, for one folder.
function(zil2_add_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    add_library(zil2_${name} STATIC ${arg_SOURCES})
    target_include_directories(zil2_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
    target_compile_options(zil2_${name} PRIVATE ${ZIL2_WARNINGS})
    target_link_libraries(zil2_${name} PUBLIC ${arg_LINKS})
endfunction()

# One test program, <name>_tests. With DISPLAY it gets a virtual screen, and so a pointer, of its own. With PLUGIN it
# loads the built library, whose path it finds in the macro ZIL2_LIBRARY_PATH.
function(zil2_add_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "DISPLAY;PLUGIN" "" "SOURCES;LINKS")
    add_executable(${name}_tests ${arg_SOURCES})
    target_compile_options(${name}_tests PRIVATE ${ZIL2_WARNINGS})
    target_link_libraries(${name}_tests PRIVATE ${arg_LINKS} zil2_test_common GTest::gtest_main)
    if(arg_PLUGIN)
        add_dependencies(${name}_tests ZIL2)
        target_compile_definitions(${name}_tests PRIVATE ZIL2_LIBRARY_PATH="$<TARGET_FILE:ZIL2>")
    endif()

    set(isolate "${PROJECT_SOURCE_DIR}/scripts/isolate")
    if(arg_DISPLAY)
        list(APPEND isolate --display)
    endif()
    add_test(NAME ${name} COMMAND ${isolate} $<TARGET_FILE:${name}_tests>)
endfunction()

# The plug-in itself, at the top of the build folder. One of the sources defines `VSTPluginMain`, with C linkage and
# default visibility; the linker adds its second name.
function(zil2_add_plugin)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES;LINKS")
    add_library(ZIL2 MODULE ${arg_SOURCES})
    target_compile_options(ZIL2 PRIVATE ${ZIL2_WARNINGS})
    target_link_libraries(ZIL2 PRIVATE ${arg_LINKS})
    set_target_properties(ZIL2 PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

    if(WIN32)
        target_sources(ZIL2 PRIVATE "${PROJECT_SOURCE_DIR}/cmake/Exports.def")
    else()
        set(exports "${PROJECT_SOURCE_DIR}/cmake/Exports.map")
        set_target_properties(ZIL2 PROPERTIES LINK_DEPENDS "${exports}")
        target_link_options(ZIL2 PRIVATE -static-libstdc++
            "LINKER:--version-script=${exports},--defsym=main=VSTPluginMain,--no-undefined,--gc-sections")
    endif()
    add_test(NAME linkage COMMAND "${PROJECT_SOURCE_DIR}/scripts/lib/check-linkage" $<TARGET_FILE:ZIL2>)
endfunction()
