#!/bin/sh
# Builds the project and runs every test: a plain build, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, a ThreadSanitizer build of the music and sound tests, the
# Windows build tested under Wine, a bounded run of the PCX loader's fuzzer, and the browser
# page in headless Chromium.
set -eu
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

echo "== plain build"
scripts/setup.sh build
(cd build && ctest -j "$jobs" --output-on-failure)

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/setup.sh build-asan -DDEMO_SANITIZE=address -DDEMO_BENCHMARKS=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest -j "$jobs" --output-on-failure)

echo "== ThreadSanitizer: the music clock, the sound outputs, the show in real time and captured"
TARGETS="music_tests music_output_tests realtime_tests show_tests demo demo-vga demo-capture x11-window" \
    scripts/setup.sh build-tsan -DDEMO_SANITIZE=thread -DDEMO_BENCHMARKS=OFF
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest -j "$jobs" --output-on-failure \
    -R '^(music_clock|music_output|realtime|show[.]both)')

echo "== Windows: the cross build, and its programs under Wine"
started=$(date +%s)
./windows.sh
WINEPREFIX="$PWD/build-windows/wine" DEMO_WINDOWS_ZIP="$PWD/build-windows/quobind-windows.zip" build/tests/wine_tests
echo "The Windows stage took $(( $(date +%s) - started )) s"

echo "== Fuzzing the PCX loader"
tests/fuzz-pcx.sh 20

echo "== The browser page: built with Debian's emscripten, against the capture tool in headless Chromium"
./web.sh --test

echo "All tests passed."
