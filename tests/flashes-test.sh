#!/bin/sh
# The flash analyser on a stretch of the capture tool's video that holds the flashing poster:
# the exact show is over the limits there, the gentle mode's video is not, and the gentle mode
# leaves the frames' hashes and the log as they were.
#     tests/flashes-test.sh DEMO_CAPTURE FLASH_TABLE
set -eu
capture="$1"
table="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# measure NAME CAPTURE-OPTIONS...: the table of the stretch into NAME.txt, its hashes and log
# beside it; the video goes through a FIFO, never to disk.
measure()
{
    name="$1"
    shift
    mkfifo "$name.video"
    "$table" --log "$name.log" "$name.video" > "$name.txt" &
    reader=$!
    timeout 300 "$capture" --from flashing_picture --stop-at 5480 --video "$name.video" --video-size 320x240 \
        --hashes "$name.hashes" --log "$name.log" "$@" > /dev/null
    wait "$reader" || fail "$name: flash-table ended with status $?"
}
over() { sed -n 's/.*, \([0-9]*\) of them end a second over the limits$/\1/p' "$1.txt"; }

measure exact
measure gentle --gentle
grep -q '^flashing_picture ' exact.txt || fail "the table names no flashing_picture: $(cat exact.txt)"
[ "$(over exact)" -gt 35 ] || fail "the exact poster is not over the limits for half a second: $(cat exact.txt)"
[ "$(over gentle)" = 0 ] || fail "the gentle mode is over the limits: $(cat gentle.txt)"
cmp -s exact.hashes gentle.hashes || fail "the gentle mode changed the frames' hashes"
cmp -s exact.log gentle.log || fail "the gentle mode changed the log"
exit "$failed"
