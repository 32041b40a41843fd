#!/bin/sh
# How far the show in real time strays from the capture tool on a small, busy machine: the
# window (both programs, on Xvfb, the silent output) and the page (every browser test
# combination of tests/web/web_test.py --all: Chromium at 1x and 4x, Firefox, with and without
# a sound device), all on the cores CORES names with BUSY busy loops pinned there beside them.
# For each run, the worst part's start against the capture tool's frame for it, and the worst
# distance of the music heard there from the capture tool's, in rows.
#     bench/small-machine-offsets.sh            CORES=0,1 BUSY=2, the window three times each
#     CORES=0,1 BUSY=0 RUNS=1 bench/small-machine-offsets.sh window
# Needs the default build (build/) and, for the page, build-web/quobind.html (./web.sh).
set -eu
cd "$(dirname "$0")/.."
root="$PWD"
cores="${CORES:-0,1}"
busy="${BUSY:-2}"
runs="${RUNS:-3}"
what="${1:-window page}"
work="$(mktemp -d)"
loops=""
cleanup() {
    for pid in $loops; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The busy loops, one a core by turns.
first_core="${cores%%[,-]*}"
last_core="${cores##*[,-]}"
i=0
while [ "$i" -lt "$busy" ]; do
    core=$((first_core + i % (last_core - first_core + 1)))
    taskset -c "$core" sh -c 'while :; do :; done' &
    loops="$loops $!"
    i=$((i + 1))
done
echo "cores $cores, $busy busy loops beside the show"

for no_title in "" --no-title; do
    name=demo; [ -n "$no_title" ] && name=demo-vga
    mkdir -p "$work/capture-$name"
    (cd "$work/capture-$name" && "$root/build/tools/capture/demo-capture" --log log.jsonl $no_title > /dev/null)
done

for kind in $what; do
    case "$kind" in
    window)
        for program in demo demo-vga; do
            capture=demo; [ "$program" = demo-vga ] && capture=demo-vga
            n=1
            while [ "$n" -le "$runs" ]; do
                dir="$work/window-$program-$n"
                mkdir -p "$dir"
                (cd "$dir" && SDL_AUDIODRIVER=dummy DEMO_LOG=log.jsonl "$root/tests/with-x-display.sh" \
                    taskset -c "$cores" "$root/build/programs/$program" --no-settings > stdout.txt 2> stderr.txt)
                /usr/bin/python3 bench/part_offsets.py "window, $program, run $n" "$work/capture-$capture/log.jsonl" "$dir/log.jsonl"
                n=$((n + 1))
            done
        done ;;
    page)
        taskset -c "$cores" tests/web/run.sh build-web/quobind.html --only whole --all --parallel 4 > "$work/page.txt" 2>&1 || true
        grep -E "begins within|within a row|ran out of music|plays to its end" "$work/page.txt" | grep -v "^PASS.*plays to its end" ;;
    *)
        echo "small-machine-offsets.sh: no such kind $kind (window, page)" >&2
        exit 2 ;;
    esac
done
