#!/bin/sh
# Makes every artifact a user downloads into release/, each named with the version that
# CMakeLists.txt's project() gives, with their SHA256SUMS:
#     quobind-VERSION-windows.zip   the programs for Windows (./windows.sh)
#     quobind-VERSION.html          the browser page (./web.sh)
#     quobind_VERSION_amd64.deb     the Debian package (the release workflow preset), which
#                                   lintian must find without an error
#     quobind-VERSION.tar.gz        the source: the tree's files as git tracks them
# Every time stamp in them is the last commit's (SOURCE_DATE_EPOCH, unless given), so two runs
# from the same commit, in any folder and at any time, give the same bytes.
set -eu
cd "$(dirname "$0")"
. scripts/steps.sh
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "release.sh: the tree has changes that are not committed: the artifacts are of the tree as it stands"
scripts/install-packages.sh watch windows web release

rm -f build-windows/quobind-windows.zip  # packed again, with this commit's time
./windows.sh
./web.sh
echo "Building the Debian package; the log is build/logs/release.log"
CMAKE_BUILD_PARALLEL_LEVEL=$jobs quietly build/logs/release.log cmake --workflow --preset release
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
echo "Checking it with lintian; the log is build/logs/lintian.log"
quietly build/logs/lintian.log lintian --fail-on error "build-release/quobind_${version}_amd64.deb"

out=release
rm -rf "$out"
mkdir -p "$out"
cp build-windows/quobind-windows.zip "$out/quobind-$version-windows.zip"
cp build-web/quobind.html "$out/quobind-$version.html"
cp "build-release/quobind_${version}_amd64.deb" "$out/"
# The source in name order, with the commit's time, one owner and modes by kind.
git ls-files -z | LC_ALL=C sort -z |
    tar --null --no-recursion -T - --transform "s,^,quobind-$version/," --mtime="@$SOURCE_DATE_EPOCH" \
        --owner=0 --group=0 --numeric-owner --mode=go=rX,u+rw -cf - | gzip -9n > "$out/quobind-$version.tar.gz"
(cd "$out" && sha256sum "quobind-$version-windows.zip" "quobind-$version.html" "quobind_${version}_amd64.deb" \
    "quobind-$version.tar.gz" > SHA256SUMS)
echo "Wrote release/ for version $version:"
sed 's/^[0-9a-f]*  /    /' "$out/SHA256SUMS"
