# The show's own code: core services, music glue and the parts, shared by both programs.
add_library(demo_show STATIC core/run_demo.cpp
    core/blit.cpp core/display.cpp core/kernels.cpp core/part_frame.cpp core/part_names.cpp core/pcx.cpp core/resources.cpp core/show_reset.cpp)
target_include_directories(demo_show PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/embedded)
target_link_libraries(demo_show PUBLIC demo_machine MikMod::MikMod)

# The title picture part and its picture, linked by demo alone.
add_library(demo_title STATIC core/run_demo_title.cpp)
target_link_libraries(demo_title PUBLIC demo_show)
