#!/bin/sh
# Builds the show (installing what it needs first) and starts it in a window.
set -eu
cd "$(dirname "$0")"
scripts/setup.sh build -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF
exec build/programs/demo "$@"
