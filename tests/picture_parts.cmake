# The picture parts: their lengths, keyboard polls and frames through the capture tool, and
# their per-frame kernels in process. Expectations come from the committed pictures.
add_demo_test(picture_parts_tests picture_parts_test.cpp picture_frames_test.cpp picture_kernels_test.cpp)
target_link_libraries(picture_parts_tests PRIVATE demo_title)
target_compile_definitions(picture_parts_tests PRIVATE DEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
