#!/bin/sh
# Makes every artifact a user downloads into release/, each named with the version that
# CMakeLists.txt's project() gives, with their SHA256SUMS:
#     quobind-VERSION-windows.zip   the programs for Windows (./windows.sh)
#     quobind-VERSION.html          the browser page (./web.sh)
#     quobind_VERSION_amd64.deb     the Debian package (scripts/debian-package.sh: the
#                                   release presets with dpkg-buildflags' flags), which
#                                   lintian must find clean
#     quobind-VERSION-linux-x86_64.tar.gz  the programs for any current Linux, their libraries
#                                   beside them (scripts/portable.sh)
#     quobind-VERSION.tar.gz        the source: the tree's files as git tracks them, with
#                                   SOURCE-FILES, which names them and their commit
# It runs in a git clone or in an unpacked source tarball, where SOURCE-FILES stands in for
# git: both make the same release. Every time stamp in them is the last commit's
# (SOURCE_DATE_EPOCH, unless given), and every file is made under umask 022, so two runs from
# the same commit, in any folder, at any time, in any time zone and under any umask give the
# same bytes.
set -eu
cd "$(dirname "$0")"
. scripts/steps.sh
umask 022
me=release.sh

# The source's files and commit: git's in a clone (its top folder, not a repository around an
# unpacked tarball), else those SOURCE-FILES lists: "commit ID", "time EPOCH", then the files.
if command -v git > /dev/null && [ "$(git rev-parse --show-toplevel 2> /dev/null)" = "$(pwd -P)" ]; then
    commit="commit $(git rev-parse HEAD)"
    [ -z "$(git status --porcelain --untracked-files=no)" ] || {
        commit="$commit, with changes not committed"
        echo "$me: the tree has changes that are not committed: the artifacts are of the tree as it stands"
    }
    files=$(git ls-files)
elif [ -f SOURCE-FILES ]; then
    commit=$(sed -n '1{/^commit /p}' SOURCE-FILES)
    time=$(sed -n '2s/^time \([0-9][0-9]*\)$/\1/p' SOURCE-FILES)
    files=$(tail -n +3 SOURCE-FILES)
    [ -n "$commit" ] && [ -n "$time" ] && [ -n "$files" ] ||
        { echo "$me: SOURCE-FILES is damaged: it must begin with a commit line and a time line, then the files" >&2; exit 1; }
    missing=$(echo "$files" | while IFS= read -r file; do [ -f "$file" ] || [ -L "$file" ] || echo "$file"; done)
    [ -z "$missing" ] ||
        { echo "$me: files that SOURCE-FILES lists are missing:" $missing >&2; exit 1; }
else
    echo "$me: this tree has neither git's record nor SOURCE-FILES, so which files make its source is unknown:" \
        "run it in a git clone (with git installed) or in an unpacked quobind-VERSION.tar.gz" >&2
    exit 1
fi
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(commit_time)}"
export SOURCE_DATE_EPOCH
scripts/install-packages.sh watch windows web release

rm -f build-windows/quobind-windows.zip  # packed again, with this commit's time
./windows.sh
./web.sh
scripts/portable.sh
echo "Building the Debian package; the log is build/logs/release.log"
quietly build/logs/release.log scripts/debian-package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
echo "Checking it with lintian; the log is build/logs/lintian.log"
quietly build/logs/lintian.log lintian --pedantic --fail-on error,warning,info,pedantic "build-release/quobind_${version}_amd64.deb"

out=release
rm -rf "$out"
mkdir -p "$out"
cp build-windows/quobind-windows.zip "$out/quobind-$version-windows.zip"
cp build-web/quobind.html "$out/quobind-$version.html"
cp "build-release/quobind_${version}_amd64.deb" "$out/"
cp build-portable/quobind-linux.tar.gz "$out/quobind-$version-linux-x86_64.tar.gz"
# The source: its files and SOURCE-FILES in name order, with the commit's time, one owner and
# modes by kind.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
name="quobind-$version"
mkdir "$stage/$name"
echo "$files" | tr '\n' '\0' | xargs -0 cp -P --parents -t "$stage/$name"
{ echo "$commit"; echo "time $SOURCE_DATE_EPOCH"; echo "$files"; } > "$stage/$name/SOURCE-FILES"
(cd "$stage" && find "$name" ! -type d | LC_ALL=C sort |
    tar --no-recursion -T - --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
        --mode=go=rX,u+rw -cf -) | gzip -9n > "$out/$name.tar.gz"
(cd "$out" && sha256sum "quobind-$version-windows.zip" "quobind-$version.html" "quobind_${version}_amd64.deb" \
    "quobind-$version-linux-x86_64.tar.gz" "quobind-$version.tar.gz" > SHA256SUMS)
echo "Wrote release/ for version $version:"
sed 's/^[0-9a-f]*  /    /' "$out/SHA256SUMS"
