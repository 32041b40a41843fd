# One source file a part, listed in parts/part_table.h, whose PART(...) lines this reads: the
# show's order and the build's sources come from that one table. A part's local pictures lie
# beside it and are embedded as arrays that the part's own source includes ("NAME.pcx.inc").
# The title picture goes into demo_title, which demo alone links.
file(READ ${CMAKE_SOURCE_DIR}/parts/part_table.h part_table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/parts/part_table.h)
string(REGEX MATCH "TITLE_PART\\(PART\\) PART\\(([a-z_]+)\\)" title "${part_table}")
set(title ${CMAKE_MATCH_1})
string(REGEX MATCHALL "PART\\([a-z_]+[^)]*\\)" entries "${part_table}")
foreach(entry ${entries})
    string(REGEX MATCH "PART\\(([a-z_]+)(, *([^)]*))?\\)" entry "${entry}")
    set(part ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "\"[^\"]+\"" pictures "${CMAKE_MATCH_3}")
    set(target demo_show)
    if(part STREQUAL title)
        set(target demo_title)
    endif()
    set(embedded)
    foreach(quoted ${pictures})
        string(REPLACE "\"" "" local_picture ${quoted})
        embed_file(embedded ${CMAKE_SOURCE_DIR}/parts/${local_picture} ${local_picture})
    endforeach()
    target_sources(${target} PRIVATE parts/${part}.cpp ${embedded})
endforeach()
