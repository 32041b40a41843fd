#!/bin/sh
# Installs a build into a fresh prefix and looks at it as a user would: the programs under
# names of their own that run from any directory, the desktop entry and its icon, the
# AppStream metainfo, the manual pages, and the documentation with its links working where it
# is installed.
#     tests/install-test.sh BUILD_DIR
set -eu
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }
# need PROGRAM PACKAGE: the checks below use PROGRAM, from Debian's PACKAGE.
need() { command -v "$1" > /dev/null || fail "$1 is missing (Debian package $2, in scripts/debian-packages.txt's [test])"; }
need groff groff-base
need desktop-file-validate desktop-file-utils
need Xvfb xvfb
need appstreamcli appstream

cmake --install "$build" --prefix "$prefix" > "$prefix/install.log" || { cat "$prefix/install.log"; fail "install failed"; }
doc="$prefix/share/doc/quobind-demo"
for file in bin/quobind bin/quobind-vga bin/quobind-capture share/applications/quobind.desktop \
        share/man/man6/quobind.6 share/man/man6/quobind-vga.6 share/man/man6/quobind-capture.6 \
        share/metainfo/org.example.quobind.metainfo.xml share/doc/quobind-demo/README.md \
        share/doc/quobind-demo/CHANGELOG.md share/doc/quobind-demo/LICENSE share/doc/quobind-demo/NOTICE; do
    [ -s "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/quobind.png"
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    # The PNG header's width, bytes 16 to 19.
    width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "$width" = "$size" ] || fail "the ${size}x${size} icon is $width wide"
done
[ ! -e "$prefix/bin/demo" ] || fail "the build tree's name demo is installed"

# The desktop entry starts an installed program by its name, with the icon and window class.
entry="$prefix/share/applications/quobind.desktop"
grep -qx 'Exec=quobind' "$entry" || fail "the desktop entry does not start quobind"
grep -qx 'Icon=quobind' "$entry" || fail "the desktop entry has another icon"
grep -qx 'StartupWMClass=quobind' "$entry" || fail "the desktop entry names another window class"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
# The metainfo is valid for software centres, launches that entry, and lists this version.
metainfo="$prefix/share/metainfo/org.example.quobind.metainfo.xml"
appstreamcli validate --pedantic --no-net "$metainfo" > "$prefix/appstream.log" 2>&1 ||
    { cat "$prefix/appstream.log"; fail "the metainfo is not valid"; }
grep -q '<launchable type="desktop-id">quobind.desktop</launchable>' "$metainfo" ||
    fail "the metainfo launches another desktop entry"
version=$(sed -n 's/.*demo_version = "\(.*\)";/\1/p' "$build/generated/version.h")
grep -q "<release version=\"$version\" " "$metainfo" || fail "the metainfo lists no release $version"
grep -q "^## $version (" "$doc/CHANGELOG.md" || fail "CHANGELOG.md has no entry for $version"

# The manual page renders without a warning; quobind-vga's is the same page.
warnings=$(groff -man -ww -z -Tutf8 "$prefix/share/man/man6/quobind.6" 2>&1) ||
    fail "the manual page does not render: $warnings"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
[ "$(cat "$prefix/share/man/man6/quobind-vga.6")" = ".so man6/quobind.6" ] || fail "quobind-vga's page is not quobind's"
# The capture tool's page too, with every option its --help gives.
warnings=$(groff -man -ww -z -Tutf8 "$prefix/share/man/man6/quobind-capture.6" 2>&1) ||
    fail "the capture tool's manual page does not render: $warnings"
[ -z "$warnings" ] || fail "the capture tool's manual page has warnings: $warnings"
for option in $("$prefix/bin/quobind-capture" --help | grep -o '^  --[a-z-]*'); do
    grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$prefix/share/man/man6/quobind-capture.6" ||
        fail "the capture tool's manual page has no $option"
done

# Every relative link of the installed README leads to an installed file.
links=$(grep -o '](\([^)#]*\))' "$doc/README.md" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:' || true)
[ -n "$links" ] || fail "the README has no links to check"
for link in $links; do
    [ -e "$doc/$link" ] || fail "the README's link $link leads nowhere where it is installed"
done

# The programs run from any directory: the show carries its data, and writes only its swap
# file, in the directory it runs in.
run="$prefix/somewhere else"
mkdir -p "$run"
cd "$run"
for program in quobind quobind-vga quobind-capture; do
    [ "$("$prefix/bin/$program" --version)" = "$program $version" ] || fail "$program --version says something else"
    "$prefix/bin/$program" --help | head -n 1 | grep -q "^usage: $program " || fail "$program --help names another program"
done
"$prefix/bin/quobind-capture" --from final_blur > farewell.txt || fail "quobind-capture failed"
grep -q '^Thx for watching' farewell.txt || fail "quobind-capture wrote no farewell"
SDL_AUDIODRIVER=dummy "$here/with-x-display.sh" "$prefix/bin/quobind" --from final_blur > shown.txt 2> errors.txt ||
    { cat errors.txt; fail "quobind failed in a window"; }
grep -q '^Thx for watching' shown.txt || fail "quobind wrote no farewell"
# With no sound device (ALSA given no configuration, so it finds none, and says so at length):
# the show plays on, and one line of its own says why it is silent.
ALSA_CONFIG_PATH=/nonexistent SDL_AUDIODRIVER=alsa "$here/with-x-display.sh" "$prefix/bin/quobind" --from final_blur \
    > shown.txt 2> errors.txt || { cat errors.txt; fail "quobind failed without a sound device"; }
grep -q '^Thx for watching' shown.txt || fail "quobind without a sound device wrote no farewell"
[ "$(wc -l < errors.txt)" -eq 1 ] && grep -q '^No audio device through SDL_AUDIODRIVER=alsa: the show plays without sound' errors.txt ||
    fail "without a sound device quobind said: $(cat errors.txt)"
[ ! -e 'swapfile.$$$' ] || fail "the swap file was left behind"
echo "install test: passed"
