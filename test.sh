#!/bin/sh
# Builds the project and runs every test: a plain build, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, a ThreadSanitizer build of the music and sound tests, and a
# bounded run of the PCX loader's fuzzer.
set -eu
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

echo "== plain build"
scripts/setup.sh build
(cd build && ctest -j "$jobs" --output-on-failure)

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/setup.sh build-asan -DDEMO_SANITIZE=address -DDEMO_BENCHMARKS=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest -j "$jobs" --output-on-failure)

echo "== ThreadSanitizer: the music clock and the sound output"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_SANITIZE=thread -DDEMO_BENCHMARKS=OFF \
    > build-tsan.configure.log 2>&1 || { cat build-tsan.configure.log; exit 1; }
cmake --build build-tsan -j "$jobs" --target music_tests music_output_tests
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest -j "$jobs" --output-on-failure -R '^music')

echo "== Fuzzing the PCX loader"
tests/fuzz-pcx.sh 20

echo "All tests passed."
