#!/bin/sh
# The picture's kernels as the browser page runs them: bench/scale_bench.cpp built to
# WebAssembly with SIMD, as the page is, against Google Benchmark built for WebAssembly from
# Debian's source package of the version the native build uses, and run in node:
#     bench/web-bench.sh [BENCHMARK OPTIONS...]   (after ./web.sh, which installs emscripten)
# e.g. bench/web-bench.sh --benchmark_filter=large. The library is kept in build-web/benchmark.
set -eu
cd "$(dirname "$0")/.."
. scripts/steps.sh
use_debian_node
dir="$(mkdir -p build-web/benchmark && cd build-web/benchmark && pwd)"
prefix="$dir/prefix"
if [ ! -f "$prefix/lib/libbenchmark.a" ]; then
    echo "Building Google Benchmark for WebAssembly from Debian's source (once: kept in $prefix)"
    source=$(scripts/debian-source.sh "$dir/deps" libbenchmark-dev)
    # Its version comes from git, which a source package has not: the project's own stands in.
    emcmake cmake -S "$source" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DGIT_VERSION=0.0.0 \
        -DCMAKE_INSTALL_PREFIX="$prefix" > "$dir/build.log" 2>&1 &&
        cmake --build "$dir/build" -j "${JOBS:-6}" >> "$dir/build.log" 2>&1 &&
        cmake --install "$dir/build" >> "$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log"; exit 1; }
fi
# The picture room's sources the benchmark uses; the wasm inside the script, for node.
em++ -std=c++20 -O3 -msimd128 -Wall -Wextra -I. -I"$prefix/include" bench/scale_bench.cpp \
    platform/picture/scale.cpp platform/picture/compose.cpp platform/picture/crt.cpp \
    platform/outputs/capture/video_formats.cpp "$prefix/lib/libbenchmark.a" "$prefix/lib/libbenchmark_main.a" \
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$dir/scale_bench.js"
exec node "$dir/scale_bench.js" "$@"
