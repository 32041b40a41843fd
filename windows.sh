#!/bin/sh
# Builds the show for 64-bit Windows on Debian 12 and writes build-windows/quobind-windows.zip:
# demo.exe, demo-vga.exe and demo-capture.exe, the one DLL they need (libmikmod), the README as
# text and the licences. No installer: unzip and run.
#
# Installs what it needs from Debian (the mingw-w64 toolchain, zlib for it, and Wine for the
# tests), then builds SDL2, libpng and libmikmod from Debian's source packages of the versions
# the native build uses. The built libraries are kept in build-windows/libraries/KEY, KEY a
# hash of those versions, of the toolchain's and of the scripts that build them, so a later
# run reuses them and a change of any of them builds them anew.
set -eu
cd "$(dirname "$0")"
root="$(pwd)"
out="$root/build-windows"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$out"

# install_missing PACKAGE...: installs those that are missing (with sudo when not root).
install_missing() {
    missing=""
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $package"
    done
    [ -n "$missing" ] || return 0
    echo "Installing Debian packages:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
        --no-install-recommends $missing > "$out/apt.log" 2>&1 || { tail -20 "$out/apt.log"; return 1; }
}

# shellcheck disable=SC2046
install_missing $(grep -v '^#' scripts/windows-packages.txt)
install_missing wine64 || echo "windows.sh: Wine (Debian package wine64) cannot be installed here;" \
    "the zip is built all the same, and the tests under Wine will be skipped"

sources="$(scripts/debian-source.sh "$out/sources" libsdl2-dev libpng-dev libmikmod-dev)"
sdl2="$(echo "$sources" | sed -n 1p)"
libpng="$(echo "$sources" | sed -n 2p)"
libmikmod="$(echo "$sources" | sed -n 3p)"

key="$({ for source in "$sdl2" "$libpng" "$libmikmod"; do basename "$source"; done
         x86_64-w64-mingw32-gcc-posix -dumpfullversion
         dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev libz-mingw-w64-dev
         cmake --version | head -1
         cat scripts/windows-libraries.sh cmake/mingw-w64.cmake; } | sha256sum | cut -c1-16)"
libraries="$out/libraries/$key"
if [ ! -f "$libraries/complete" ]; then
    rm -rf "$out/libraries"
    scripts/windows-libraries.sh "$libraries/prefix" "$libraries/work" "$sdl2" "$libpng" "$libmikmod"
    rm -rf "$libraries/work"
    touch "$libraries/complete"
fi

# The build embeds the pictures and the music with a tool that runs here.
embed="$out/host/demo-embed"
if [ ! -x "$embed" ] || [ tools/embed/embed.cpp -nt "$embed" ]; then
    mkdir -p "$out/host"
    c++ -std=c++20 -O2 -Wall -Wextra -o "$embed" tools/embed/embed.cpp
fi

# The programs' icon, drawn from the title picture by the tree's own tool (tools/icon) in a
# build for this machine; a tree without that tool gives programs without an icon.
icon=""
if [ -f tools/icon/CMakeLists.txt ]; then
    echo "Drawing the icon"
    PACKAGES=watch TARGETS=icons scripts/setup.sh "$out/host-tools" -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF \
        -DDEMO_BENCHMARKS=OFF > "$out/host-tools.log" 2>&1 || { tail -30 "$out/host-tools.log"; exit 1; }
    icon="$out/host-tools/icons/quobind.ico"
fi

echo "Building the show for Windows"
cmake -S . -B "$out/show" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DDEMO_WINDOWS_PREFIX="$libraries/prefix" -DDEMO_HOST_EMBED="$embed" -DDEMO_WINDOWS_ICON="$icon" \
    -DCMAKE_BUILD_TYPE=Release -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF \
    > "$out/show.configure.log" 2>&1 || { cat "$out/show.configure.log"; exit 1; }
cmake --build "$out/show" -j "$jobs" --target demo demo-vga demo-capture

# The zip: one folder, the programs and the DLL side by side, text files with Windows line ends.
package="$out/package/quobind-windows"
rm -rf "$out/package" "$out/quobind-windows.zip"
mkdir -p "$package/licences"
cp "$out/show/programs/demo.exe" "$out/show/programs/demo-vga.exe" "$out/show/tools/capture/demo-capture.exe" \
    "$libraries/prefix/bin/libmikmod.dll" "$package/"
x86_64-w64-mingw32-strip "$package"/*.exe "$package"/*.dll
# UTF-8 with its byte-order mark, so that every Notepad reads it as such.
as_text() { { printf '\357\273\277'; sed 's/\r*$/\r/' "$1"; } > "$2"; }
as_text README.md "$package/README.txt"
for file in LICENSE NOTICE; do
    [ ! -f "$file" ] || as_text "$file" "$package/$file.txt"
done
as_text tools/pictures/sources/README.md "$package/licences/pictures.txt"
as_text "$sdl2/LICENSE.txt" "$package/licences/SDL2.txt"
as_text "$libpng/LICENSE" "$package/licences/libpng.txt"
as_text /usr/share/doc/libz-mingw-w64-dev/copyright "$package/licences/zlib.txt"
as_text "$libmikmod/COPYING.LIB" "$package/licences/libmikmod.txt"
as_text /usr/share/doc/mingw-w64-x86-64-dev/copyright "$package/licences/mingw-w64-runtime.txt"
as_text /usr/share/doc/gcc-mingw-w64-base/copyright "$package/licences/gcc-runtime.txt"
{
    echo "libmikmod.dll is libmikmod $(basename "$libmikmod" | sed 's/^libmikmod-//'), built unchanged from"
    echo "Debian's source package libmikmod of that version (Debian 12), under the GNU Lesser"
    echo "General Public License (libmikmod.txt). It is a DLL so that it can be replaced by"
    echo "another build of the library. Its source, as Debian's package unpacks it, is in"
    echo "source/$(basename "$libmikmod").tar.xz; it is also \`apt-get source libmikmod\` on Debian 12."
} > "$package/licences/libmikmod-source.txt.tmp"
as_text "$package/licences/libmikmod-source.txt.tmp" "$package/licences/libmikmod-source.txt"
rm "$package/licences/libmikmod-source.txt.tmp"
# The LGPL library's source travels with its DLL.
mkdir -p "$package/source"
(cd "$(dirname "$libmikmod")" && cmake -E tar cJf "$package/source/$(basename "$libmikmod").tar.xz" "$(basename "$libmikmod")")
(cd "$out/package" && cmake -E tar cf "$out/quobind-windows.zip" --format=zip quobind-windows)
echo "Wrote build-windows/quobind-windows.zip ($(wc -c < "$out/quobind-windows.zip") bytes)"
