#!/bin/sh
# Builds the show (installing what it needs first) and starts it in a window.
set -eu
cd "$(dirname "$0")"
TARGETS="demo demo-vga" scripts/setup.sh build
exec build/programs/demo "$@"
