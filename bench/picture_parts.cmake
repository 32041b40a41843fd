# The picture parts' per-frame work, against the frame-copy floor.
add_demo_benchmark(picture_parts_bench picture_parts_bench.cpp)
