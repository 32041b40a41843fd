#!/bin/sh
# Builds SDL2 and libmikmod for the browser from Debian's source packages of the versions the
# native build uses, for the web preset, whose libraries are build-web/libraries:
#     scripts/web-libs.sh
# The sources are fetched into build-web/deps by scripts/debian-source.sh. The built libraries
# are kept in a cache (scripts/library-cache.sh), one folder a key: the two source packages'
# versions, emcc's version and the scripts with the SDL2 build they use, and
# build-web/libraries is a link to the key's folder. The cache is $DEMO_WEB_CACHE, by default
# ${XDG_CACHE_HOME:-~/.cache}/quobind-web; DEMO_WEB_CACHE=none builds into build-web/libraries
# itself.
set -eu
cd "$(dirname "$0")/.."
build_dir="$(mkdir -p build-web && cd build-web && pwd)"
. scripts/steps.sh
. scripts/library-cache.sh
use_debian_node

key=$({ emcc --version | head -1
        cat scripts/web-libs.sh scripts/library-cache.sh scripts/debian-source.sh cmake/web-sdl2/*
      } | library_key libsdl2-dev libmikmod-dev)
cache="${DEMO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quobind-web}"
library_cache "$build_dir/libraries" "$cache" "$key"

# emcc's first use on a machine builds its own system libraries too.
echo "Building SDL2 and libmikmod for the browser from Debian's sources (1 to 3 min, once: kept in $library_final)"
sources=$(scripts/debian-source.sh "$build_dir/deps" libsdl2-dev libmikmod-dev)
failed() { step_failed "building the libraries for the browser" "$1"; }
sdl_source=$(echo "$sources" | sed -n 1p)
mikmod_source=$(echo "$sources" | sed -n 2p)
work="$build_dir/libs-work"
rm -rf "$work"
mkdir -p "$work"

# SDL2 the way emscripten's own port builds it: its sources with SDL_config_emscripten.h.
emcmake cmake -S cmake/web-sdl2 -B "$work/sdl2" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DSDL2_SOURCE_DIR="$sdl_source" -DCMAKE_INSTALL_PREFIX="$prefix" > "$work/sdl2.log" 2>&1 &&
    cmake --build "$work/sdl2" -j "$jobs" >> "$work/sdl2.log" 2>&1 &&
    cmake --install "$work/sdl2" >> "$work/sdl2.log" 2>&1 || failed "$work/sdl2.log"

# libmikmod through its own CMake build: the software mixer and the loaders, no output driver
# (the show brings its own), no threads (the page has one).
drivers=""
for driver in ALSA OSS PULSE ESD NAS AF SNDIO SUNAUDIO AIX HPUX OPENAL SDL STDOUT PIPE AIFF WAV RAW; do
    drivers="$drivers -DENABLE_$driver=0"
done
# shellcheck disable=SC2086
emcmake cmake -S "$mikmod_source" -B "$work/mikmod" -DCMAKE_BUILD_TYPE=Release -DENABLE_STATIC=1 \
    -DENABLE_THREADS=0 -DENABLE_DL=0 -DENABLE_RPATH=0 $drivers \
    -DCMAKE_INSTALL_PREFIX="$prefix" > "$work/mikmod.log" 2>&1 &&
    cmake --build "$work/mikmod" -j "$jobs" --target mikmod-static >> "$work/mikmod.log" 2>&1 ||
    failed "$work/mikmod.log"
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/mikmod/libmikmod.a" "$prefix/lib/"
cp "$mikmod_source/include/mikmod.h" "$prefix/include/"
rm -rf "$work"
library_done
