#!/bin/sh
# Installs the Debian packages of the groups named that are missing:
#     scripts/install-packages.sh GROUP...          e.g. scripts/install-packages.sh watch record
#     scripts/install-packages.sh --list GROUP...   prints the groups' packages, one a line
# The groups are those of scripts/debian-packages.txt. It says in one line how many packages
# it installs, what for and about how long it takes, keeps apt's output in
# build/logs/packages.log and shows that log's end when the install fails. Not root, it
# installs with sudo; where there is no sudo, it says so before trying. Where there is no apt
# (Fedora, Arch, openSUSE), it names what is missing by that distribution's names
# (scripts/other-packages.txt), with the command that installs them, and stops.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
groups_file="$here/scripts/debian-packages.txt"
me="install-packages.sh"
# shellcheck source=scripts/steps.sh
. "$here/scripts/steps.sh"

list_only=""
if [ "${1:-}" = "--list" ]; then
    list_only=yes
    shift
fi
[ $# -gt 0 ] || { echo "usage: scripts/install-packages.sh [--list] GROUP..." >&2; exit 2; }
for group in "$@"; do
    grep -q "^\[$group\]" "$groups_file" || { echo "$me: scripts/debian-packages.txt has no group [$group]" >&2; exit 2; }
done

# The groups' packages, each once, in the order of the list.
packages=$(awk -v groups=" $* " '
    { sub(/#.*/, "") }
    /^\[/ { group = substr($1, 2, length($1) - 2); next }
    NF && index(groups, " " group " ") && !seen[$1]++ { print $1 }
' "$groups_file")
if [ -n "$list_only" ]; then
    echo "$packages"
    exit 0
fi

# What the groups are for, in the order they are first named: "a, b and c".
purposes=$(for group in "$@"; do sed -n "s/^\[$group\][[:space:]]*//p" "$groups_file"; done |
    awk '!seen[$0]++ { items[++n] = $0 } END { for (i = 1; i <= n; i++) printf "%s%s", (i == 1 ? "" : i == n ? " and " : ", "), items[i] }')

if ! command -v apt-get > /dev/null || ! command -v dpkg-query > /dev/null; then
    # shellcheck source=scripts/other-distribution.sh
    . "$here/scripts/other-distribution.sh"
    check_other_distribution
    exit 0
fi

# shellcheck disable=SC2086
installed=" $(dpkg-query -W -f='${Package} ${db:Status-Status}\n' $packages 2> /dev/null |
    awk '$2 == "installed" { printf "%s ", $1 }')"
missing=""
for package in $packages; do
    case "$installed" in *" $package "*) ;; *) missing="$missing $package" ;; esac
done
[ -n "$missing" ] || exit 0

asked=$(echo $missing | wc -w)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo > /dev/null || {
        echo "$me: $asked Debian packages for $purposes are missing ($(echo $missing)) and need root to install: run this as root, or install sudo (as root: apt-get install sudo, then adduser $(id -un) sudo)" >&2
        exit 1
    }
    sudo=sudo
fi
log="$here/build/logs/packages.log"
mkdir -p "$(dirname "$log")"
apt() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 "$@"; }

apt update > "$log" 2>&1 || step_failed "apt-get update" "$log"
# shellcheck disable=SC2086
plan=$(apt install -s --no-install-recommends $missing 2>> "$log") || step_failed "planning to install$missing" "$log"
count=$(echo "$plan" | grep -c '^Inst ' || true)
# About a fifth of a second a package, as measured on a fresh Debian 12.
seconds=$((count / 5 + 5))
if [ "$seconds" -lt 60 ]; then
    how_long="under a minute"
else
    how_long="about $(((seconds + 30) / 60)) min"
fi
echo "Installing $count Debian packages for $purposes ($asked asked for, with what they need; $how_long; apt's output in build/logs/packages.log)"
# shellcheck disable=SC2086
apt install -y --no-install-recommends $missing >> "$log" 2>&1 || step_failed "installing$missing" "$log"
