#!/bin/sh
# Builds the portable Linux tarball, build-portable/quobind-linux.tar.gz: quobind, quobind-vga
# and quobind-capture, with SDL2, libmikmod and libdeflate in lib/, found through the
# programs' RUNPATH ($ORIGIN/lib), so that it runs where none of them is installed; a README,
# the licences and libmikmod's source. The libraries are Debian's sources built to load every
# system library they talk to as they run (scripts/portable-libraries.sh); the programs are
# the portable preset's. The same bytes from every build of a commit: every time stamp is
# SOURCE_DATE_EPOCH's (the last commit's, unless given), the entries in name order.
set -eu
cd "$(dirname "$0")/.."
. scripts/steps.sh
umask 022
scripts/portable-libraries.sh
configure portable
build portable 300 "the portable programs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-portable/CMakeCache.txt)
epoch=${SOURCE_DATE_EPOCH:-$(commit_time)}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/quobind-$version-linux-x86_64"
libraries=build-portable/libraries
mkdir -p "$folder/lib" "$folder/licences" "$folder/source"
strip_to() { strip --remove-section=.comment --remove-section=.note "$@"; }
strip_to -o "$folder/quobind" build-portable/programs/demo
strip_to -o "$folder/quobind-vga" build-portable/programs/demo-vga
strip_to -o "$folder/quobind-capture" build-portable/tools/capture/demo-capture
for library in libSDL2-2.0.so.0 libmikmod.so.3 libdeflate.so.0; do
    strip_to --strip-unneeded -o "$folder/lib/$library" "$libraries/lib/$library"
done
cp programs/portable-readme.txt "$folder/README.txt"
cp LICENSE NOTICE "$folder/"
for library in SDL2 libdeflate libmikmod; do
    cp "$libraries/share/quobind/$library.txt" "$folder/licences/"
done
cp tools/pictures/sources/README.md "$folder/licences/pictures.txt"
source=$(cat "$libraries/share/quobind/libmikmod-source")
cp "$libraries/share/quobind/$source.tar.xz" scripts/portable-libraries.sh scripts/steps.sh scripts/library-cache.sh \
    scripts/debian-source.sh "$folder/source/"
cat > "$folder/source/README.txt" <<NOTE
lib/libmikmod.so.3 is ${source#libmikmod-} of libmikmod, built unchanged from Debian's source
package libmikmod of that version (Debian 12), under the GNU Lesser General Public License
(licences/libmikmod.txt); it can be replaced by another build of the library. Its source,
as Debian's package unpacks it, is $source.tar.xz; portable-libraries.sh built it (its
"build libmikmod" line gives CMake's options), with the steps.sh and library-cache.sh it
sources, on Debian 12, debian-source.sh fetched it, and
the tarball's copy is stripped: strip --remove-section=.comment --remove-section=.note
--strip-unneeded.
NOTE

find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
chmod 755 "$folder/quobind" "$folder/quobind-vga" "$folder/quobind-capture" "$folder"/lib/*
(cd "$stage" && find "quobind-$version-linux-x86_64" | LC_ALL=C sort |
    tar --no-recursion -T - --mtime="@$epoch" --owner=0 --group=0 --numeric-owner -cf -) |
    gzip -9n > build-portable/quobind-linux.tar.gz
echo "Wrote build-portable/quobind-linux.tar.gz ($(wc -c < build-portable/quobind-linux.tar.gz) bytes)"
