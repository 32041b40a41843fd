# The cache of the libraries built from Debian's sources, which web-libs.sh,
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
