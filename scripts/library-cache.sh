# The cache of the libraries built from Debian's sources (and their notices), which web-libs.sh,
# windows-libraries.sh and portable-libraries.sh share (sourced after steps.sh): one folder a
# key, the key a hash of what the build depends on. A build is made under a temporary name
# beside its folder and renamed into place when complete, so that another build of the same key
# at the same time (another clone) finds either nothing or all of it. The build folder's
# libraries is a link to the key's folder.

# library_key PACKAGE...: the key: a hash of the source versions of the installed PACKAGEs,
# then of what comes on the standard input (the tools' versions, the scripts that build).
library_key() {
    { for library_package in "$@"; do
          dpkg-query -W -f='${source:Package}-${source:Version}\n' "$library_package"
      done
      cat
    } | sha256sum | cut -c1-16
}

# library_cache LINK CACHE KEY: LINK is to name the libraries of KEY in CACHE (a folder, or
# "none" to build into LINK itself). When they are there, links them and ends the script;
# else sets prefix to a new, empty folder to build them into, which library_done puts in place.
library_cache() {
    library_link="$1" library_key="$3"
    if [ "$2" = none ]; then
        [ ! -L "$library_link" ] || rm "$library_link"
        library_final="$library_link"
    else
        library_final="$2/$library_key"
    fi
    if [ "$(cat "$library_final/key" 2> /dev/null)" = "$library_key" ]; then
        link_libraries
        exit 0
    fi
    prefix="$(dirname "$library_final")/.$(basename "$library_final").$$"
    rm -rf "$prefix"
    mkdir -p "$prefix"
}

# library_sources FOLDER: fetches the Debian sources of SDL2, libdeflate and libmikmod into
# FOLDER (scripts/debian-source.sh) and sets sdl2, libdeflate and libmikmod to their folders.
library_sources() {
    library_fetched="$("$(dirname "$0")/debian-source.sh" "$1" libsdl2-dev libdeflate-dev libmikmod-dev)"
    sdl2="$(echo "$library_fetched" | sed -n 1p)"
    libdeflate="$(echo "$library_fetched" | sed -n 2p)"
    libmikmod="$(echo "$library_fetched" | sed -n 3p)"
}

# library_notices SDL2 LIBDEFLATE LIBMIKMOD: what the Windows zip and the portable tarball
# carry of the libraries built from those Debian source folders, in prefix's share/quobind:
# each one's licence with the notices of its Debian source's copyright file (the parts of it
# under other terms, and who holds them), and the LGPL library's source as Debian's package
# unpacks it.
library_notices() {
    library_share="$prefix/share/quobind"
    mkdir -p "$library_share"
    library_licence "$1/LICENSE.txt" "$1" > "$library_share/SDL2.txt"
    library_licence "$2/COPYING" "$2" > "$library_share/libdeflate.txt"
    library_licence "$3/COPYING.LIB" "$3" > "$library_share/libmikmod.txt"
    basename "$3" > "$library_share/libmikmod-source"
    # The same bytes wherever and whenever it is packed: the files in name order, all with the
    # time of the package's last changelog entry, owned by nobody in particular.
    library_released=$(dpkg-parsechangelog -l "$3/debian/changelog" -S Timestamp)
    (cd "$(dirname "$3")" && find "$(basename "$3")" -print0 | LC_ALL=C sort -z |
        tar --null --no-recursion -T - --mtime="@$library_released" --owner=0 --group=0 --numeric-owner \
            --mode=go=rX,u+rw -cf - | xz -9 -T1 > "$library_share/$(basename "$3").tar.xz")
}

# library_licence LICENCE SOURCE: the licence file with SOURCE's Debian copyright file.
library_licence() {
    cat "$1"
    printf '\n\n%s\n%s\n\n' "The copyright file of Debian's source package $(basename "$2"), which names every" \
        "part of that source with its holders and terms:"
    cat "$2/debian/copyright"
}

# library_done: marks the libraries built into prefix complete, renames them into place and
# links them. A folder of the key that another build put there first is kept (it appears whole,
# with its key); one without the key, which a stopped build left, is replaced.
library_done() {
    echo "$library_key" > "$prefix/key"
    [ ! -e "$library_final" ] || [ "$(cat "$library_final/key" 2> /dev/null)" = "$library_key" ] ||
        rm -rf "$library_final"
    mkdir -p "$(dirname "$library_final")"
    mv -T "$prefix" "$library_final" 2> /dev/null || rm -rf "$prefix"
    [ "$(cat "$library_final/key" 2> /dev/null)" = "$library_key" ] ||
        { echo "$(basename "$0"): the libraries could not be put in $library_final" >&2; exit 1; }
    link_libraries
}

# link_libraries: the link names the key's folder (unless the libraries are built into it).
link_libraries() {
    [ "$library_final" = "$library_link" ] || { rm -rf "$library_link"; ln -sfn "$library_final" "$library_link"; }
}
