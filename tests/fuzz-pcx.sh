#!/bin/sh
# Fuzzes the PCX loader for a bounded time: tests/fuzz-pcx.sh [SECONDS] (default 20).
# A clang build in build-fuzz, with a corpus seeded from the show's own pictures.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-20}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_SANITIZE=fuzzer \
    -DDEMO_FUZZERS=ON -DDEMO_BENCHMARKS=OFF > build-fuzz.configure.log 2>&1 || { cat build-fuzz.configure.log; exit 1; }
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target fuzz_pcx
corpus=build-fuzz/pcx-corpus
mkdir -p "$corpus"
cp data/*.pcx parts/*.pcx "$corpus"/
build-fuzz/tests/fuzz_pcx -max_total_time="$seconds" -max_len=400000 -rss_limit_mb=4096 \
    -print_final_stats=1 "$corpus"
