#!/bin/sh
# Fuzzes the PCX loader for a bounded time: tests/fuzz-pcx.sh [SECONDS] (default 20).
# The fuzz preset's clang build in build-fuzz, with a corpus seeded from the show's own pictures.
set -eu
cd "$(dirname "$0")/.."
. scripts/steps.sh
seconds="${1:-20}"
configure fuzz
build fuzz 300 "the PCX loader's fuzzer"
corpus=build-fuzz/pcx-corpus
mkdir -p "$corpus"
cp data/*.pcx parts/*.pcx "$corpus"/
echo "Fuzzing the PCX loader for $seconds s; the log is build/logs/fuzz.log"
quietly build/logs/fuzz.log build-fuzz/tests/fuzz_pcx -max_total_time="$seconds" -max_len=400000 \
    -rss_limit_mb=4096 -print_final_stats=1 "$corpus"
grep '^stat::number_of_executed_units\|^stat::peak_rss_mb' build/logs/fuzz.log
