#!/bin/sh
# scripts/install-packages.sh where there is no apt, with stand-ins for dnf, pacman, zypper
# and what says a package is installed (rpm -q, pacman -Q): it names what is missing in the
# distribution's terms, with the command that installs it, and stops; it goes on, saying
# nothing, when all is there; it says so when a need has no package there, or there is no
# package manager it knows. And the list of other names has every Debian package's line.
#     tests/other-distribution-test.sh SOURCE-DIR
set -u
script="$1/scripts/install-packages.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A PATH with the commands the script uses, and no apt-get or dpkg-query.
mkdir "$work/base"
for tool in sh awk sed grep cat tr wc id dirname; do
    ln -s "$(command -v "$tool")" "$work/base/$tool"
done
# The stand-ins read the installed packages' names from INSTALLED.
cat > "$work/rpm" <<'STUB'
#!/bin/sh
case " $INSTALLED " in *" $2 "*) exit 0 ;; *) exit 1 ;; esac
STUB
cat > "$work/pacman" <<'STUB'
#!/bin/sh
[ "$1" = -Q ] || exit 2
case " $INSTALLED " in *" $2 "*) exit 0 ;; *) exit 1 ;; esac
STUB
printf '#!/bin/sh\nexit 0\n' > "$work/manager"
chmod +x "$work/rpm" "$work/pacman" "$work/manager"

# check WHAT MANAGER INSTALLED GROUPS EXPECTED: with MANAGER (none, dnf, pacman or zypper) and
# the packages INSTALLED, install-packages.sh GROUPS says EXPECTED and fails, or with
# EXPECTED "passes", says nothing and succeeds.
check() {
    what="$1" manager="$2" installed="$3" groups="$4" expected="$5"
    bin="$work/bin"
    rm -rf "$bin"
    cp -R "$work/base" "$bin"
    case "$manager" in
        dnf|zypper) cp "$work/manager" "$bin/$manager"; cp "$work/rpm" "$bin/rpm" ;;
        pacman) cp "$work/pacman" "$bin/pacman" ;;
    esac
    # shellcheck disable=SC2086
    said=$(PATH="$bin" INSTALLED="$installed" "$bin/sh" "$script" $groups 2>&1)
    status=$?
    if [ "$expected" = passes ]; then
        [ "$status" -eq 0 ] && [ -z "$said" ] && return
    else
        [ "$status" -ne 0 ] && case "$said" in *"$expected"*) true ;; *) false ;; esac && return
    fi
    echo "FAIL: $what: expected \"$expected\"; status $status, said: $said"
    failures=$((failures + 1))
}

fedora_watch="gcc-c++ make cmake SDL2-devel libmikmod-devel libpng-devel libdeflate-devel freetype-devel"
check "Fedora, two missing" dnf "gcc-c++ make cmake libpng-devel libdeflate-devel freetype-devel" watch \
    "needs SDL2-devel libmikmod-devel (dnf's names). Install them (dnf install SDL2-devel libmikmod-devel)"
check "Fedora, all there" dnf "$fedora_watch" watch passes
check "Fedora, the recording too" dnf "$fedora_watch" "watch record" "needs ffmpeg-free (dnf's names)"
check "Arch" pacman "base-devel cmake" watch \
    "needs sdl2 libmikmod libpng libdeflate freetype2 (pacman's names). Install them (pacman -S --needed sdl2"
check "openSUSE" zypper "" watch "zypper install gcc-c++ make cmake SDL2-devel libmikmod-devel libpng16-devel"
check "a need only Debian meets" dnf "$fedora_watch" "watch windows" \
    "dnf has nothing for dpkg-dev (Debian's names), which building and watching the show and the Windows build needs"
check "no package manager known" none "" watch \
    "neither apt nor dnf, pacman or zypper here, so the project cannot install what it needs: for building and watching the show, these Debian packages or their like: build-essential cmake libsdl2-dev"

# Every package of every group has its line in the list of other names.
unlisted=$(sh "$script" --list $(sed -n 's/^\[\([a-z]*\)\].*/\1/p' "$1/scripts/debian-packages.txt") |
    while read -r package; do
        awk -v p="$package" '!/^#/ && $1 == p { found = 1 } END { exit !found }' "$1/scripts/other-packages.txt" ||
            echo "$package"
    done)
[ -z "$unlisted" ] || { echo "FAIL: scripts/other-packages.txt has no line for: $(echo $unlisted)"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "install-packages.sh names what is missing in each distribution's terms"
