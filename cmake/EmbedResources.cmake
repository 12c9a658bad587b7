# Compiles resources/images/<id>.png and the font into `source`, which includes the generated EmbeddedFiles.inc.
# The assembler reads the files itself, which is far quicker than spelling them out as arrays.
function(zil2_embed_resources source)
    file(GLOB images CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/images/*.png")
    if(WIN32)
        set(section ".rdata,\\\"dr\\\"")
    else()
        set(section ".rodata")
    endif()

    # Appends one file's bytes to `data`, and sets `entry` to its EmbeddedFile.
    macro(embed name id path)
        string(APPEND data
            "asm(\".section ${section}\\nzil2_${name}: .incbin \\\"${path}\\\"\\nzil2_${name}_end:\\n.text\");\n"
            "extern const uint8_t ${name}[] asm(\"zil2_${name}\"), ${name}_end[] asm(\"zil2_${name}_end\");\n")
        set(entry "{${id}, ${name}, ${name}_end}")
    endmacro()

    embed(regular_font 0 "${ZIL2_REGULAR_FONT}")
    string(APPEND tables "constexpr EmbeddedFile kRegularFont${entry};\n")
    embed(bold_font 0 "${ZIL2_BOLD_FONT}")
    string(APPEND tables "constexpr EmbeddedFile kBoldFont${entry};\nconstexpr EmbeddedFile kImages[] = {\n")
    foreach(image IN LISTS images)
        cmake_path(GET image STEM id)
        embed(image_${id} ${id} "${image}")
        string(APPEND tables "    ${entry},\n")
    endforeach()

    file(CONFIGURE OUTPUT EmbeddedFiles.inc @ONLY CONTENT [[
struct EmbeddedFile {
    int id;
    const uint8_t* begin;
    const uint8_t* end;
};

@data@
@tables@};
]])
    set_source_files_properties(${source} PROPERTIES
        INCLUDE_DIRECTORIES "${CMAKE_CURRENT_BINARY_DIR}"
        OBJECT_DEPENDS "${images};${ZIL2_REGULAR_FONT};${ZIL2_BOLD_FONT}")
endfunction()
