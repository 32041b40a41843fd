#!/bin/sh
# Two releases of the same commit, in different folders and at different times, give the same
# bytes: ./release.sh in this tree (which reuses its builds), then in a clone elsewhere
# (which builds everything but the third-party libraries, kept in their caches), and their
# SHA256SUMS compared. The clone is of the tree as it stands: its committed state, with the
# changes to tracked files not yet committed (git stash create). test.sh's release stage.
#     tests/release-test.sh
set -eu
cd "$(dirname "$0")/.."
fail() { echo "release test: $*" >&2; exit 1; }

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
./release.sh

clone=$(mktemp -d "${TMPDIR:-/tmp}/quobind-release-XXXXXX")
# On a failure only the clone's release/ and log are kept.
keep() { mv "$clone/elsewhere/release" "$clone/release" 2> /dev/null || true; rm -rf "$clone/elsewhere"; }
trap keep EXIT
state=$(git stash create)
git clone -q --shared . "$clone/elsewhere"
[ -z "$state" ] || git -C "$clone/elsewhere" checkout -q --detach "$state"
echo "The same release again in $clone/elsewhere (a few minutes; its output in $clone/release.log)"
(cd "$clone/elsewhere" && ./release.sh) > "$clone/release.log" 2>&1 ||
    { tail -n 30 "$clone/release.log"; fail "the release in the clone failed"; }

(cd release && sha256sum -c --quiet SHA256SUMS) || fail "release/ does not match its own SHA256SUMS"
[ "$(wc -l < release/SHA256SUMS)" -eq 4 ] || fail "SHA256SUMS lists $(wc -l < release/SHA256SUMS) files, not 4"
if ! cmp -s release/SHA256SUMS "$clone/elsewhere/release/SHA256SUMS"; then
    diff release/SHA256SUMS "$clone/elsewhere/release/SHA256SUMS" >&2 || true
    fail "the two releases differ (above: here, then in the clone, whose release/ is kept in $clone)"
fi
trap - EXIT
rm -rf "$clone"
echo "release test: passed, both releases have the same SHA256SUMS:"
cat release/SHA256SUMS
