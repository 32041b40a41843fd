#!/bin/sh
# Builds SDL2, libdeflate and libmikmod as shared libraries for the portable Linux build from
# Debian's source packages of the versions the native build uses, for the portable preset,
# whose libraries are build-portable/libraries: SDL2 loading every system library it talks
# to (X11, Wayland, PulseAudio, PipeWire, ALSA, OpenGL) only when it runs, libmikmod without
# output drivers of its own (the show registers its own), so that the three need nothing but
# the C library; in share/quobind the licences and libmikmod's source for the tarball.
#
# The built libraries are kept in a cache (scripts/library-cache.sh), one folder a key (the
# libraries' installed versions, the compiler's, CMake's and the scripts): $DEMO_PORTABLE_CACHE,
# by default ${XDG_CACHE_HOME:-~/.cache}/quobind-portable; build-portable/libraries is a link
# to the key's folder (DEMO_PORTABLE_CACHE=none builds into it itself). They are built the
# same, byte for byte, wherever they are built.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/build-portable"
mkdir -p "$out"
. "$here/scripts/steps.sh"
. "$here/scripts/library-cache.sh"

key="$({ gcc -dumpfullversion
         dpkg-query -W -f='${Version}\n' binutils libc6-dev
         cmake --version | head -1
         cat "$here/scripts/portable-libraries.sh" "$here/scripts/library-cache.sh" "$here/scripts/debian-source.sh"
       } | library_key libsdl2-dev libdeflate-dev libmikmod-dev)"
cache="${DEMO_PORTABLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quobind-portable}"
library_cache "$out/libraries" "$cache" "$key"

echo "Building SDL2, libdeflate and libmikmod for the portable build from Debian's sources (about 2 min, once: kept in $library_final)"
library_sources "$out/sources"
work="$out/work"
rm -rf "$work"
mkdir -p "$prefix/lib" "$prefix/share/quobind" "$work"

# The folders' names mapped away in what the compiler writes, as one option quoted within the
# flags (the folder's name may hold a space); no build ID, which would differ with the path.
flags="\"-ffile-prefix-map=$out/=\" -O2"
links="-Wl,--build-id=none"

# build NAME SOURCE CMAKE-OPTIONS...: configure, build and install one library, quietly.
build() {
    name="$1" source="$2"
    shift 2
    log="$work/$name.log"
    { CFLAGS="$flags" LDFLAGS="$links" cmake -S "$source" -B "$work/$name" -DCMAKE_INSTALL_PREFIX="$prefix" \
          -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_BUILD_TYPE=Release "$@" &&
      cmake --build "$work/$name" -j "$jobs" &&
      cmake --install "$work/$name"; } > "$log" 2>&1 || step_failed "building $name" "$log"
}

# Every system library SDL2 talks to loaded when it runs, none linked; only what the show uses.
build sdl2 "$sdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_CCACHE=OFF \
    -DSDL_RPATH=OFF -DSDL_DLOPEN=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_VULKAN=OFF -DSDL_KMSDRM=OFF -DSDL_LIBUDEV=OFF -DSDL_IBUS=OFF -DSDL_JACK=OFF \
    -DSDL_SNDIO=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_OSS=OFF \
    -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON \
    -DSDL_PIPEWIRE_SHARED=ON -DSDL_ALSA_SHARED=ON
cp -R "$libdeflate" "$work/libdeflate"
{ make -C "$work/libdeflate" -j "$jobs" CFLAGS="$flags" LDFLAGS="$links" libdeflate.so.0 &&
  mkdir -p "$prefix/include" &&
  cp "$work/libdeflate/libdeflate.h" "$prefix/include/" &&
  cp "$work/libdeflate/libdeflate.so.0" "$prefix/lib/" &&
  ln -s libdeflate.so.0 "$prefix/lib/libdeflate.so"; } > "$work/libdeflate.log" 2>&1 ||
    step_failed "building libdeflate" "$work/libdeflate.log"
build libmikmod "$libmikmod" -DENABLE_STATIC=0 -DENABLE_ALSA=0 -DENABLE_PULSE=0 -DENABLE_OSS=0 -DENABLE_SDL=0 \
    -DENABLE_OPENAL=0 -DENABLE_SNDIO=0 -DENABLE_ESD=0 -DENABLE_NAS=0 -DENABLE_AF=0 -DENABLE_PIPE=0 \
    -DENABLE_STDOUT=0 -DENABLE_AIFF=0 -DENABLE_WAV=0 -DENABLE_RAW=0 -DENABLE_DL=0 -DENABLE_RPATH=0 -DENABLE_DOC=0

# What the tarball carries of them: their licences and libmikmod's source.
library_notices "$sdl2" "$libdeflate" "$libmikmod"
rm -rf "$work"
library_done
