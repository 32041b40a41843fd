#!/bin/sh
# Builds SDL2, libpng and libmikmod for 64-bit Windows from unpacked Debian source packages:
#     scripts/windows-libraries.sh PREFIX WORK SDL2-SOURCE LIBPNG-SOURCE LIBMIKMOD-SOURCE
# installs them into PREFIX (SDL2 and libpng static, libmikmod as bin/libmikmod.dll with its
# import library) and builds in WORK. zlib is Debian's libz-mingw-w64-dev.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
prefix="$1" work="$2" sdl2="$3" libpng="$4" libmikmod="$5"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$prefix/bin" "$work"

# build NAME SOURCE CMAKE-OPTIONS...: configure, build and install one library, quietly.
build() {
    name="$1" source="$2"
    shift 2
    log="$work/$name.log"
    echo "Building $name for Windows ($(basename "$source"))"
    { cmake -S "$source" -B "$work/$name" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
          -DDEMO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" &&
      cmake --build "$work/$name" -j "$jobs" &&
      cmake --install "$work/$name"; } > "$log" 2>&1 || { tail -40 "$log"; exit 1; }
}

zlib="-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include"

# Only what the show uses: no joystick, haptic, sensor or power subsystems.
build sdl2 "$sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_CCACHE=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_VULKAN=OFF \
    -DSDL_OPENGLES=OFF
# shellcheck disable=SC2086
build libpng "$libpng" $zlib -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
# The show registers its own output drivers; the library's own are left out.
build libmikmod "$libmikmod" -DENABLE_STATIC=0 -DENABLE_DSOUND=0 -DENABLE_MMSOUND=0 -DENABLE_XAUDIO2=0 \
    -DENABLE_AIFF=0 -DENABLE_WAV=0 -DENABLE_RAW=0 -DENABLE_DOC=0
# Its install step leaves the DLL in the build folder.
cp "$work/libmikmod/libmikmod.dll" "$prefix/bin/"
