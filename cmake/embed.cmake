# embed_file(VAR FILE NAME): turns FILE into NAME.inc, an array initialiser in the build tree,
# and appends the generated file to VAR so a target can depend on it.
function(embed_file var file name)
    set(out "${CMAKE_BINARY_DIR}/embedded/${name}.inc")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND demo-embed "${out}" "${file}"
        DEPENDS demo-embed "${file}"
        COMMENT "Embedding ${name}"
        VERBATIM)
    set(${var} ${${var}} "${out}" PARENT_SCOPE)
endfunction()
