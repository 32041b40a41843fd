#!/bin/sh
# Builds the show (installing what watching it needs first) and starts it in a window, in the
# current directory: the swap file and the screenshots go where you are. Options go to the
# show; --help and --version are answered at once by a show already built.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
demo="$here/build/programs/demo"
case "${1:-}" in
    --help|-h|--version)
        if [ -x "$demo" ]; then
            [ "$1" = --version ] || echo "./play.sh [OPTION]...: builds the show in build/ and starts it with the options below."
            exec "$demo" "$@"
        fi
        echo "./play.sh builds the show first (it installs what that needs), then the show answers $1" ;;
esac
where="$(pwd)"
cd "$here"
. scripts/steps.sh
scripts/install-packages.sh watch
build_programs "the show" demo demo-vga
cd "$where"
exec "$demo" "$@"
