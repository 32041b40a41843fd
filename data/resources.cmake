# Program-wide resources, built into the programs as arrays. The title picture goes into its
# own library, linked by demo alone.
# Included from the top directory: the generated files must belong to the targets' directory.
function(add_program_resource target file name)
    set(path ${CMAKE_SOURCE_DIR}/data/${file})
    if(NOT EXISTS ${path})
        return()
    endif()
    embed_file(inc ${path} ${file})
    set(FILE ${file})
    set(NAME ${name})
    configure_file(${CMAKE_SOURCE_DIR}/data/resource.cpp.in ${CMAKE_BINARY_DIR}/embedded/${name}.cpp @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/embedded/${name}.cpp ${inc})
endfunction()

add_program_resource(demo_show music.xm music_module)
add_program_resource(demo_show caption.pcx caption_picture)
add_program_resource(demo_show smear_caption.pcx smear_caption)
add_program_resource(demo_show dissolve.pcx dissolve_picture)
add_program_resource(demo_show flash_poster.pcx flash_poster)
add_program_resource(demo_show portrait1.pcx portrait_picture_1)
add_program_resource(demo_show portrait2.pcx portrait_picture_2)
add_program_resource(demo_show portrait3.pcx portrait_picture_3)
add_program_resource(demo_show portrait4.pcx portrait_picture_4)
add_program_resource(demo_show font.pcx font_sheet)

add_program_resource(demo_title title.pcx title_picture)
