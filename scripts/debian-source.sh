#!/bin/sh
# Fetches and unpacks the Debian source packages of libraries the native build uses, at the
# versions installed on this machine, for the browser and Windows builds:
#     scripts/debian-source.sh DIR BINARY-PACKAGE...
# e.g. scripts/debian-source.sh build-deps libsdl2-dev libmikmod-dev. Each source package is
# unpacked once into DIR/src/NAME-VERSION, and that path is printed, one a line. The version is
# the one installed; when the archive no longer serves it (an update this machine has not
# installed yet), the newest revision of the same upstream version that it delivers (the next
# newest when a mirror lists one it does not have), never an older one (which may lack a fix the
# installed one has): with none, it fails and says why. apt works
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

# unpacked_before NAME: the folder of NAME unpacked at the installed version, or else at the
# newest later revision of its upstream version (taken before because the installed one was not
# served); empty when there is neither.
unpacked_before() {
    [ ! -d "$dir/src/$1-$plain" ] || { echo "$dir/src/$1-$plain"; return; }
    best=""
    for folder in "$dir/src/$1-$upstream"-*; do
        [ -d "$folder" ] || continue
        revision="$epoch${folder#"$dir/src/$1-"}"
        dpkg --compare-versions "$revision" gt "$version" || continue
        [ -n "$best" ] && dpkg --compare-versions "$revision" lt "$epoch${best#"$dir/src/$1-"}" && continue
        best="$folder"
    done
    echo "$best"
}

# served_candidates NAME: the versions worth fetching, best first: the installed version when
# the archive serves it, then the later revisions of the same upstream version it serves, newest
# first; none older. A mirror may list a revision in its index and still not have its files (an
# update whose sources it does not carry), so the caller tries them in turn.
served_candidates() {
    later=""
    for served in $(apt_cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u); do
        [ "$served" = "$version" ] && echo "$version"
        case "$served" in "$epoch$upstream"-*) ;; *) continue ;; esac
        dpkg --compare-versions "$served" gt "$version" && later="$later $served"
    done
    for served in $later; do echo "$served"; done | sort -r -V
}

# fetch NAME VERSION: downloads and unpacks NAME at VERSION into DIR/src; fails, leaving nothing,
# when the archive does not deliver it.
fetch() {
    work="$dir/src/.fetch-$1"
    rm -rf "$work"
    mkdir -p "$work"
    if ! (cd "$work" && apt_get source --download-only "$1=$2" > fetch.log 2>&1); then
        tail -n 3 "$work/fetch.log" | sed 's/^/    /' >&2
        rm -rf "$work"
        return 1
    fi
    (cd "$work" && dpkg-source -x ./*.dsc unpacked > unpack.log 2>&1) || { cat "$work/unpack.log" >&2; exit 1; }
    mv "$work/unpacked" "$dir/src/$1-${2#*:}"
    rm -rf "$work"
}

for binary in "$@"; do
    source_name=$(dpkg-query -W -f='${source:Package}' "$binary")
    version=$(dpkg-query -W -f='${source:Version}' "$binary")
    epoch=""
    case "$version" in *:*) epoch="${version%%:*}:" ;; esac
    plain=${version#*:}      # without the epoch, as the folder is named
    upstream=${plain%-*}     # without the Debian revision
    target=$(unpacked_before "$source_name")
    if [ -z "$target" ]; then
        if [ -z "$updated" ]; then
            apt_get update > "$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
            updated=yes
        fi
        target=""
        for chosen in $(served_candidates "$source_name"); do
            [ "$chosen" = "$version" ] ||
                echo "debian-source.sh: $source_name $version, installed here, is not served; trying $chosen" >&2
            echo "Fetching Debian's source package $source_name $chosen" >&2
            if fetch "$source_name" "$chosen"; then
                target="$dir/src/$source_name-${chosen#*:}"
                break
            fi
            echo "debian-source.sh: the archive lists $source_name $chosen but did not deliver it" >&2
        done
        if [ -z "$target" ]; then
            # shellcheck disable=SC2046
            served=$(echo $(apt_cache showsrc "$source_name" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -V))
            echo "debian-source.sh: the archive does not serve the source of $source_name $version, the version" \
                "installed here, nor a later revision of $upstream (it serves: ${served:-none}). An older one may" \
                "lack fixes the installed library has: update this machine (apt-get update, apt-get upgrade)" \
                "or install a version the archive serves, then run again." >&2
            exit 1
        fi
    fi
    echo "$target"
done
