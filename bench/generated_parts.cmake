# The generated parts' frame cost against the floor of one frame copy.
add_demo_benchmark(generated_parts_bench generated_parts_bench.cpp)
