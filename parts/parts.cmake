# One source file a part. A part's local pictures lie beside it and are embedded as arrays
# that the part's own source includes ("NAME.pcx.inc").
function(add_part source)
    set(embedded)
    foreach(local_picture ${ARGN})
        embed_file(embedded ${CMAKE_SOURCE_DIR}/parts/${local_picture} ${local_picture})
    endforeach()
    target_sources(demo_show PRIVATE parts/${source} ${embedded})
endfunction()
target_sources(demo_title PRIVATE parts/title_picture.cpp)
