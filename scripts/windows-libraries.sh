#!/bin/sh
# Builds SDL2, libdeflate and libmikmod for 64-bit Windows from Debian's source packages of the
# versions the native build uses, for the windows preset, whose libraries are
# build-windows/libraries (its DEMO_WINDOWS_PREFIX): SDL2 and libdeflate static, libmikmod as
# bin/libmikmod.dll with its import library, and in share/quobind the licences and libmikmod's
# source for the zip.
#
# The built libraries are kept in a cache (scripts/library-cache.sh), one folder a key: the
# three libraries' installed versions, the toolchain's, CMake's and the scripts that build
# them; build-windows/libraries
# is a link to the key's folder. The cache is $DEMO_WINDOWS_CACHE, by default
# ${XDG_CACHE_HOME:-~/.cache}/quobind-windows; DEMO_WINDOWS_CACHE=none builds into
# build-windows/libraries itself. They are built the same, byte for byte, wherever they are
# built: no build folder's name inside them, no time stamp in the DLL.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build-windows"
mkdir -p "$out"
. "$here/scripts/steps.sh"
. "$here/scripts/library-cache.sh"

key="$({ x86_64-w64-mingw32-gcc-posix -dumpfullversion
         dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
         cmake --version | head -1
         cat "$here/scripts/windows-libraries.sh" "$here/scripts/library-cache.sh" "$here/scripts/debian-source.sh" \
             "$here/cmake/mingw-w64.cmake"
       } | library_key libsdl2-dev libdeflate-dev libmikmod-dev)"
cache="${DEMO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quobind-windows}"
library_cache "$out/libraries" "$cache" "$key"

echo "Building SDL2, libdeflate and libmikmod for Windows from Debian's sources (about 2 min, once: kept in $library_final)"
library_sources "$out/sources"
work="$out/work"
rm -rf "$work"
mkdir -p "$prefix/bin" "$prefix/share/quobind" "$work"

# The folders' names are mapped away in what the compiler writes (__FILE__, for one): one
# option, quoted within the flags, since the build's commands split them at spaces and the
# folder's name may hold one.
prefix_map="\"-ffile-prefix-map=$out/=\""

# build NAME SOURCE CMAKE-OPTIONS...: configure, build and install one library, quietly, with
# the folders' names mapped away and no time stamp from the linker.
build() {
    name="$1" source="$2"
    shift 2
    log="$work/$name.log"
    { CFLAGS="$prefix_map" LDFLAGS="-Wl,--no-insert-timestamp" \
      cmake -S "$source" -B "$work/$name" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
          -DDEMO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" &&
      cmake --build "$work/$name" -j "$jobs" &&
      cmake --install "$work/$name"; } > "$log" 2>&1 || step_failed "building $name for Windows" "$log"
}

# Only what the show uses: no joystick, haptic, sensor or power subsystems.
build sdl2 "$sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_CCACHE=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_VULKAN=OFF \
    -DSDL_OPENGLES=OFF
# libdeflate has a Makefile of its own, which builds in its source folder: a copy of it, the
# static library alone.
cp -R "$libdeflate" "$work/libdeflate"
{ make -C "$work/libdeflate" -j "$jobs" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar \
      CFLAGS="$prefix_map" libdeflatestatic.lib &&
  mkdir -p "$prefix/include" "$prefix/lib" &&
  cp "$work/libdeflate/libdeflate.h" "$prefix/include/" &&
  cp "$work/libdeflate/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"; } > "$work/libdeflate.log" 2>&1 ||
    step_failed "building libdeflate for Windows" "$work/libdeflate.log"
# The show registers its own output drivers; the library's own are left out.
build libmikmod "$libmikmod" -DENABLE_STATIC=0 -DENABLE_DSOUND=0 -DENABLE_MMSOUND=0 -DENABLE_XAUDIO2=0 \
    -DENABLE_AIFF=0 -DENABLE_WAV=0 -DENABLE_RAW=0 -DENABLE_DOC=0
# Its install step leaves the DLL in the build folder.
cp "$work/libmikmod/libmikmod.dll" "$prefix/bin/"

# What the zip carries of them: their licences and libmikmod's source.
library_notices "$sdl2" "$libdeflate" "$libmikmod"
rm -rf "$work"
library_done
