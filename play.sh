#!/bin/sh
# Builds the show (installing what watching it needs first) and starts it in a window, in the
# current directory: the swap file and the screenshots go where you are. Options go to the
# show (./play.sh --help).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
PACKAGES=watch TARGETS="demo demo-vga" "$here/scripts/setup.sh" "$here/build" -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF
exec "$here/build/programs/demo" "$@"
