#!/bin/sh
# A release is the same bytes wherever and however it is made: ./release.sh in this tree
# (which reuses its builds), then again from the source tarball it wrote, unpacked in another
# folder whose name holds a space, where there is no git, under umask 077 and in a time zone
# 14 hours from UTC (which builds everything, the Windows and portable libraries too, in
# caches of its own, but the browser page's libraries, kept in theirs); their SHA256SUMS must
# be equal. The portable programs must find their libraries beside them. Before those, release.sh in a tree that cannot say which files are its source
# must refuse and write nothing. test.sh's release stage.
#     tests/release-test.sh
set -eu
cd "$(dirname "$0")/.."
fail() { echo "release test: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quobind-release-XXXXXX")
# On a failure only the second release's release/ and log are kept.
elsewhere="$work/else where"
keep() { mv "$elsewhere/release" "$work/release" 2> /dev/null || true; rm -rf "$elsewhere" "$work/bare" "$work/cache"; }
trap keep EXIT

# refuses WHAT WORDS [FILE CONTENT]: release.sh, with its scripts alone (and FILE holding
# CONTENT) in a folder outside any git repository, fails saying WORDS before it builds.
refuses() {
    rm -rf "$work/bare"
    mkdir "$work/bare"
    cp release.sh "$work/bare/"
    cp -R scripts "$work/bare/"
    [ $# -lt 3 ] || printf '%b' "$4" > "$work/bare/$3"
    if (cd "$work/bare" && GIT_CEILING_DIRECTORIES="$work" SOURCE_DATE_EPOCH=1 ./release.sh) > "$work/out" 2>&1; then
        fail "release.sh succeeded with $1"
    fi
    grep -qF "$2" "$work/out" || { cat "$work/out" >&2; fail "release.sh, with $1, did not say \"$2\""; }
    [ ! -e "$work/bare/release" ] && [ ! -e "$work/bare/build" ] || fail "release.sh, with $1, wrote something"
}
refuses "neither git nor SOURCE-FILES" "neither git's record nor SOURCE-FILES"
refuses "a SOURCE-FILES without its commit" "SOURCE-FILES is damaged" SOURCE-FILES 'time 1\nrelease.sh\n'
refuses "a SOURCE-FILES without its files" "SOURCE-FILES is damaged" SOURCE-FILES 'commit 0123abc\ntime 1\n'
refuses "a file SOURCE-FILES lists missing" "missing: CMakeLists.txt" SOURCE-FILES \
    'commit 0123abc\ntime 1\nCMakeLists.txt\nrelease.sh\n'

# The first release takes the commit's time, as the second takes its tarball's.
unset SOURCE_DATE_EPOCH
./release.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
(cd release && sha256sum -c --quiet SHA256SUMS) || fail "release/ does not match its own SHA256SUMS"
[ "$(wc -l < release/SHA256SUMS)" -eq 5 ] || fail "SHA256SUMS lists $(wc -l < release/SHA256SUMS) files, not 5"
# The tarball holds what git tracks, and SOURCE-FILES with the commit.
tar -tzf "release/quobind-$version.tar.gz" | sed "s,^quobind-$version/,," > "$work/listed"
{ git ls-files; echo SOURCE-FILES; } | LC_ALL=C sort > "$work/tracked"
cmp -s "$work/listed" "$work/tracked" || { diff "$work/tracked" "$work/listed" >&2; fail "the tarball holds other files than git tracks"; }
tar -xzOf "release/quobind-$version.tar.gz" "quobind-$version/SOURCE-FILES" | head -n 1 |
    grep -q "^commit $(git rev-parse HEAD)" || fail "the tarball's SOURCE-FILES does not name the commit"

# The portable programs find SDL2, libmikmod and libdeflate beside them, and need nothing of
# the system but the C and C++ runtimes; run from another folder, they work.
mkdir "$work/portable"
tar -xzf "release/quobind-$version-linux-x86_64.tar.gz" -C "$work/portable"
portable="$work/portable/quobind-$version-linux-x86_64"
for program in quobind quobind-vga quobind-capture; do
    readelf -d "$portable/$program" | grep -qF 'Library runpath: [$ORIGIN/lib]' ||
        fail "the portable $program does not look for its libraries in lib/"
    # ldd's "NAME => PATH": each of the three in lib/, and the rest the runtimes'.
    elsewhere_found=$(env -u LD_LIBRARY_PATH ldd "$portable/$program" | awk -v lib="$portable/lib/" '
        $2 == "=>" && $1 ~ /^lib(SDL2-2[.]0|mikmod|deflate)[.]so/ { if (index($3, lib) != 1) print $1; next }
        $2 == "=>" && $1 !~ /^(libc|libm|libstdc[+][+]|libgcc_s|libdl|libpthread)[.]so/ { print $1 }')
    [ -z "$elsewhere_found" ] || fail "the portable $program takes from the system: $elsewhere_found"
done
(cd "$work" && "$portable/quobind-capture" --from final_blur | grep -q '^Thx for watching') ||
    fail "the portable capture tool wrote no farewell"
[ "$("$portable/quobind" --version)" = "quobind $version" ] || fail "the portable quobind does not run"
rm -rf "$work/portable"

mkdir "$elsewhere"
(umask 077 && tar -xzf "release/quobind-$version.tar.gz" -C "$elsewhere" --strip-components=1)
echo "The same release again from its tarball in $elsewhere (a few minutes; its output in $work/release.log)"
(cd "$elsewhere" && umask 077 && unset SOURCE_DATE_EPOCH && DEMO_WINDOWS_CACHE="$work/cache/windows" &&
    DEMO_PORTABLE_CACHE="$work/cache/portable" && export DEMO_WINDOWS_CACHE DEMO_PORTABLE_CACHE &&
    GIT_CEILING_DIRECTORIES="$work" TZ=Pacific/Kiritimati ./release.sh) \
    > "$work/release.log" 2>&1 ||
    { tail -n 30 "$work/release.log"; fail "the release from the tarball failed"; }
if ! cmp -s release/SHA256SUMS "$elsewhere/release/SHA256SUMS"; then
    diff release/SHA256SUMS "$elsewhere/release/SHA256SUMS" >&2 || true
    fail "the two releases differ (above: here, then from the tarball, whose release/ is kept in $work)"
fi
trap - EXIT
rm -rf "$work"
echo "release test: passed, both releases have the same SHA256SUMS:"
cat release/SHA256SUMS
