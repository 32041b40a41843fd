#!/bin/sh
# Installs the Debian packages the project needs that are missing (with sudo when not root),
# then configures and builds the tree: scripts/setup.sh BUILD_DIR [CMAKE OPTIONS...]
# PACKAGES="watch record" installs only those groups of scripts/debian-packages.txt (default:
# all of them); TARGETS="a b" builds only those targets. Configuring again changes nothing
# that is up to date, so a second run builds only what changed. scripts/setup.sh --list
# prints the packages of the groups and does nothing else.
set -eu
cd "$(dirname "$0")/.."

# The packages of the groups asked for: a line "[group] ..." starts a group, "#" a comment.
wanted=$(awk -v groups=" ${PACKAGES:-} " '
    { sub(/#.*/, "") }
    /^\[/ { group = substr($1, 2, length($1) - 2); next }
    NF && (groups ~ /^ *$/ || index(groups, " " group " ")) { print $1 }
' scripts/debian-packages.txt)

if [ "${1:-}" = "--list" ]; then
    echo "$wanted"
    exit 0
fi

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing Debian packages:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

build_dir="$1"
shift
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$build_dir"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_TESTS=ON -DDEMO_BENCHMARKS=ON "$@" \
    > "$build_dir/configure.log" 2>&1 || { cat "$build_dir/configure.log"; exit 1; }
if [ -n "${TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$build_dir" -j "$jobs" --target $TARGETS
else
    cmake --build "$build_dir" -j "$jobs"
fi
