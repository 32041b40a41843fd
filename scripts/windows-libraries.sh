#!/bin/sh
# Builds SDL2, libpng and libmikmod for 64-bit Windows from Debian's source packages of the
# versions the native build uses, into build-windows/libraries, the windows preset's
# DEMO_WINDOWS_PREFIX: SDL2 and libpng static, libmikmod as bin/libmikmod.dll with its import
# library, and in share/quobind the licences and libmikmod's source for the zip. zlib is
# Debian's libz-mingw-w64-dev. The libraries are built again only when their key changes: a
# hash of the three versions, the toolchain's and this script's.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build-windows"
prefix="$out/libraries"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

sources="$("$here/scripts/debian-source.sh" "$out/sources" libsdl2-dev libpng-dev libmikmod-dev)"
sdl2="$(echo "$sources" | sed -n 1p)"
libpng="$(echo "$sources" | sed -n 2p)"
libmikmod="$(echo "$sources" | sed -n 3p)"
key="$({ for source in "$sdl2" "$libpng" "$libmikmod"; do basename "$source"; done
         x86_64-w64-mingw32-gcc-posix -dumpfullversion
         dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev libz-mingw-w64-dev
         cmake --version | head -1
         cat "$here/scripts/windows-libraries.sh" "$here/cmake/mingw-w64.cmake"; } | sha256sum | cut -c1-16)"
[ "$(cat "$prefix/key" 2>/dev/null)" != "$key" ] || exit 0

echo "Building SDL2, libpng and libmikmod for Windows from Debian's sources (about 2 min, once; logs in build-windows/work)"
work="$out/work"
rm -rf "$prefix" "$work"
mkdir -p "$prefix/bin" "$prefix/share/quobind" "$work"

# build NAME SOURCE CMAKE-OPTIONS...: configure, build and install one library, quietly.
build() {
    name="$1" source="$2"
    shift 2
    log="$work/$name.log"
    { cmake -S "$source" -B "$work/$name" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
          -DDEMO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" &&
      cmake --build "$work/$name" -j "$jobs" &&
      cmake --install "$work/$name"; } > "$log" 2>&1 || {
        echo "windows-libraries.sh: building $name for Windows failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    }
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

# What the zip carries of them: their licences, and the LGPL library's source as Debian's
# package unpacks it.
share="$prefix/share/quobind"
cp "$sdl2/LICENSE.txt" "$share/SDL2.txt"
cp "$libpng/LICENSE" "$share/libpng.txt"
cp "$libmikmod/COPYING.LIB" "$share/libmikmod.txt"
basename "$libmikmod" > "$share/libmikmod-source"
(cd "$(dirname "$libmikmod")" && cmake -E tar cJf "$share/$(basename "$libmikmod").tar.xz" "$(basename "$libmikmod")")
rm -rf "$work"
echo "$key" > "$prefix/key"
