#!/bin/sh
# Fetches and unpacks the Debian source packages of libraries the native build uses, at the
# versions installed on this machine, for the browser and Windows builds:
#     scripts/debian-source.sh DIR BINARY-PACKAGE...
# e.g. scripts/debian-source.sh build-deps libsdl2-dev libmikmod-dev. Each source package is
# unpacked once into DIR/src/NAME-VERSION, and that path is printed, one a line. apt works
# through a private configuration in DIR (deb-src entries made from the machine's own deb
# entries, with the same URIs and keys); the machine's apt sources are never changed. apt
# checks every downloaded file against the archive's signed index.
set -eu
dir="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
apt_dir="$dir/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/src"

# deb-src twins of the machine's deb entries, in both formats apt reads.
make_sources() {
    : > "$apt_dir/sources/source.sources"
    : > "$apt_dir/sources/source.list"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk '
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { if (deb) print stanza "\n"; stanza = ""; deb = 0; next }
            /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1; stanza = stanza "Types: deb-src\n"; next }
            /^Enabled:[[:space:]]*no/ { deb = 0 }
            { stanza = stanza $0 "\n" }
            END { if (deb) print stanza }
        ' "$file" >> "$apt_dir/sources/source.sources"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >> "$apt_dir/sources/source.list"
    done
}

apt_cache() {
    apt-cache -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" "$@"
}

apt_get() {
    apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o Dir::State::Status=/var/lib/dpkg/status "$@"
}

command -v dpkg-source > /dev/null || { echo "debian-source.sh needs dpkg-source (Debian package dpkg-dev)" >&2; exit 1; }
make_sources
updated=""
for binary in "$@"; do
    source_name=$(dpkg-query -W -f='${source:Package}' "$binary")
    version=$(dpkg-query -W -f='${source:Version}' "$binary")
    upstream=${version#*:}
    target="$dir/src/$source_name-$upstream"
    # Unpacked before, perhaps at another Debian revision of the same upstream version.
    for done_before in "$dir/src/$source_name-${upstream%-*}"-*; do
        [ -d "$done_before" ] && target="$done_before"
    done
    if [ ! -d "$target" ]; then
        if [ -z "$updated" ]; then
            apt_get update > "$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
            updated=yes
        fi
        echo "Fetching Debian's source package $source_name $version" >&2
        work="$dir/src/.fetch-$source_name"
        rm -rf "$work"
        mkdir -p "$work"
        # The installed version, or when the archive has moved on (an update not installed
        # here), a revision of the same upstream version that it still serves, newest first.
        fetched=""
        for candidate in "$version" $(apt_cache showsrc "$source_name" 2>/dev/null |
                sed -n 's/^Version: //p' | sort -r -V); do
            case "$candidate" in "$version"|"${version%-*}"-*) ;; *) continue ;; esac
            rm -f "$work"/*
            if (cd "$work" && apt_get source --download-only "$source_name=$candidate" >> fetch.log 2>&1); then
                fetched="$candidate"
                break
            fi
        done
        [ -n "$fetched" ] || { cat "$work/fetch.log" >&2; exit 1; }
        if [ "$fetched" != "$version" ]; then
            echo "debian-source.sh: $source_name $version is not in the archive; using $fetched" >&2
            upstream=${fetched#*:}
            target="$dir/src/$source_name-$upstream"
        fi
        (cd "$work" && dpkg-source -x ./*.dsc unpacked > unpack.log 2>&1) || { cat "$work/unpack.log" >&2; exit 1; }
        mv "$work/unpacked" "$target"
        rm -rf "$work"
    fi
    echo "$target"
done
