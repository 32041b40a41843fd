# Sourced by scripts/install-packages.sh where there is no apt: the project installs packages
# itself only on Debian, so elsewhere it names what is missing as the distribution's package
# manager names it (scripts/other-packages.txt), with the command that installs it, and stops.
# dnf is Fedora's (its names in the list's second column), pacman Arch's (the third), zypper
# openSUSE's (the fourth); rpm or pacman says what is installed.

# other_installed MANAGER NAME: whether NAME is installed.
other_installed() {
    case "$1" in
        pacman) pacman -Q "$2" > /dev/null 2>&1 ;;
        *) rpm -q "$2" > /dev/null 2>&1 ;;
    esac
}

# check_other_distribution: returns when every package of $packages is installed under the
# distribution's names; else says what is missing and ends the script.
check_other_distribution() {
    manager="" column=""
    for candidate in dnf:2 pacman:3 zypper:4; do
        command -v "${candidate%:*}" > /dev/null || continue
        manager=${candidate%:*} column=${candidate#*:}
        break
    done
    if [ -z "$manager" ]; then
        echo "$me: there is neither apt nor dnf, pacman or zypper here, so the project cannot install what it" \
            "needs: for $purposes, these Debian packages or their like: $(echo $packages)" >&2
        exit 1
    fi
    missing="" unmet=""
    for package in $packages; do
        names=$(awk -v p="$package" -v c="$column" '!/^#/ && $1 == p { print $c }' "$here/scripts/other-packages.txt")
        if [ -z "$names" ] || [ "$names" = "-" ]; then
            unmet="$unmet $package"
            continue
        fi
        for name in $(echo "$names" | tr ',' ' '); do
            other_installed "$manager" "$name" || case " $missing " in *" $name "*) ;; *) missing="$missing $name" ;; esac
        done
    done
    [ -n "$missing$unmet" ] || return 0
    if [ -n "$unmet" ]; then
        echo "$me: there is no apt here, and $manager has nothing for$unmet (Debian's names), which" \
            "$purposes needs: that needs Debian" >&2
        exit 1
    fi
    case "$manager" in
        dnf) command="dnf install$missing" ;;
        pacman) command="pacman -S --needed$missing" ;;
        zypper) command="zypper install$missing" ;;
    esac
    if [ "$(id -u)" -ne 0 ]; then
        command="sudo $command"
    fi
    echo "$me: there is no apt here, so the project does not install packages itself: $purposes" \
        "needs$missing ($manager's names). Install them ($command), then run this again." >&2
    exit 1
}
