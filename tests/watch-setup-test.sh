#!/bin/sh
# What ./play.sh needs: only the packages of the [watch] group, and a configure with tests and
# benchmarks off that finds the show's libraries without any test package.
#     tests/watch-setup-test.sh SOURCE_DIR
set -eu
source_dir="$(cd "$1" && pwd)"
fail() { echo "watch setup test: $*" >&2; exit 1; }

grep -q 'install-packages.sh watch$' "$source_dir/play.sh" || fail "play.sh does not ask for the watching packages alone"
watch=$("$source_dir/scripts/install-packages.sh" --list watch | sort | tr '\n' ' ')
expected=$(printf '%s\n' build-essential cmake libsdl2-dev libmikmod-dev libpng-dev libdeflate-dev libfreetype-dev |
    sort | tr '\n' ' ')
[ "$watch" = "$expected" ] || fail "the watching packages are $watch"
all=$("$source_dir/scripts/install-packages.sh" --list watch record test web browser windows wine | sort | tr '\n' ' ')
for package in libgtest-dev xvfb ffmpeg groff-base emscripten chromium g++-mingw-w64-x86-64 wine64; do
    echo " $all " | grep -q " $package " || fail "the whole list has no $package"
done

# The test libraries made unfindable: a watching configure must not need them.
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
cmake -S "$source_dir" -B "$build" -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; fail "the watching configure needs more than the watching packages"; }
echo "watch setup test: passed"
