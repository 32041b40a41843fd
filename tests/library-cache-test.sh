#!/bin/sh
# scripts/library-cache.sh against a stand-in build: a key found in the cache is linked and
# nothing is built; builds of one key at once leave one whole folder; a folder a stopped build
# left (no key) is built again; with the cache "none" the libraries go into the link's place.
#     tests/library-cache-test.sh SOURCE-DIR
set -eu
source_dir="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/library-cache-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The stand-in: "builds" KEY into CACHE (slowly, a file at a time) and links it as OUT/libraries.
cat > "$work/build.sh" <<SCRIPT
set -eu
. "$source_dir/scripts/steps.sh"
. "$source_dir/scripts/library-cache.sh"
library_cache "\$1/libraries" "\$2" "\$3"
echo built >> "\$1/builds"
for file in a b c; do echo "\$file" > "\$prefix/\$file"; sleep 0.1; done
library_done
SCRIPT
build() { mkdir -p "$1" && sh "$work/build.sh" "$@"; }
builds() { cat "$1/builds" 2> /dev/null | wc -l; }
whole() { [ "$(cat "$1/a" "$1/b" "$1/c" "$1/key" 2> /dev/null | tr '\n' ' ')" = "a b c $2 " ]; }

build "$work/one" "$work/cache" k1
whole "$work/one/libraries" k1 || fail "the first build is not whole behind its link"
[ "$(readlink "$work/one/libraries")" = "$work/cache/k1" ] || fail "the link does not name the key's folder"
build "$work/one" "$work/cache" k1
[ "$(builds "$work/one")" -eq 1 ] || fail "a key in the cache was built again"
build "$work/two" "$work/cache" k1
[ ! -e "$work/two/builds" ] && whole "$work/two/libraries" k1 || fail "another clone did not reuse the cache"

# Two clones build one key at once: nothing at the key's name until one is whole, then one
# whole folder, both linked to it, nothing left over.
build "$work/three" "$work/cache" k2 & build "$work/four" "$work/cache" k2 &
sleep 0.15
[ ! -e "$work/cache/k2" ] || fail "a build in progress is at the key's name"
wait
for clone in three four; do
    whole "$work/$clone/libraries" k2 || fail "after two builds at once, $clone's libraries are not whole"
done
[ "$(ls -A "$work/cache" | tr '\n' ' ')" = "k1 k2 " ] || fail "the cache holds more than its keys: $(ls -A "$work/cache")"

# A stopped build's folder, without its key, is built again.
mkdir -p "$work/cache/k3" && echo half > "$work/cache/k3/a"
build "$work/five" "$work/cache" k3
whole "$work/five/libraries" k3 || fail "a stopped build's folder was not replaced"

# none: into the link's own place, replacing a link there and a build of another key.
build "$work/six" none k4
[ ! -L "$work/six/libraries" ] && whole "$work/six/libraries" k4 || fail "with none, the libraries are not in the build folder"
build "$work/six" none k5
whole "$work/six/libraries" k5 || fail "with none, another key's libraries were not replaced"
build "$work/one" none k1
[ ! -L "$work/one/libraries" ] && whole "$work/one/libraries" k1 || fail "with none, the cache's link was not replaced"
[ "$(ls -A "$work/six" | tr '\n' ' ')" = "builds libraries " ] || fail "with none, a build leaves more: $(ls -A "$work/six")"

[ "$failures" -eq 0 ] || exit 1
echo "library cache: passed"
