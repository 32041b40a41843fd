# The generated parts, seen through the capture tool: a table of cases for each part and the
# part frame they all share. Pictures are decoded from the tree to form the expectations.
add_demo_test(generated_parts_tests
    generated_parts/reference.cpp
    generated_parts/part_frame_test.cpp
    generated_parts/mosaic_plasma_test.cpp
    generated_parts/spark_fire_test.cpp
    generated_parts/plasma_bouncing_sprite_test.cpp
    generated_parts/plasma_orbit_trails_test.cpp
    generated_parts/banded_plasma_wipe_test.cpp
    generated_parts/double_mosaic_plasma_test.cpp
    generated_parts/blob_trail_zoom_test.cpp)
target_compile_definitions(generated_parts_tests PRIVATE DEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
