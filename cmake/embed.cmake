# embed_file(VAR FILE NAME): turns FILE into NAME.inc, an array initialiser in the build tree,
# and appends the generated file to VAR so a target can depend on it. A CMake script does it,
# so that a cross build needs no program of its own that runs on the build machine.
function(embed_file var file name)
    set(out "${CMAKE_BINARY_DIR}/embedded/${name}.inc")
    set(script "${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -P ${script}
        DEPENDS "${file}" "${script}"
        COMMENT "Embedding ${name}"
        VERBATIM)
    set(${var} ${${var}} "${out}" PARENT_SCOPE)
endfunction()
