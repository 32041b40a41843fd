#!/bin/sh
# record.sh with a short show: an absolute and a relative output path, each recorded with its
# video and its sound and the farewell shown at the end; options with no output name; an
# output folder it cannot write,
# refused before anything is captured or encoded.
#     tests/record_test.sh RECORD_SH DEMO_CAPTURE
set -eu
record="$1"
capture="$2"
command -v ffmpeg > /dev/null || { echo "FAILED: cannot run: ffmpeg is not installed (Debian package ffmpeg)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/here" "$work/elsewhere"
cd "$work/here"
# The capture tool, counting its runs.
cat > "$work/counted-capture" << END
#!/bin/sh
echo run >> "$work/runs"
exec "$capture" "\$@"
END
chmod +x "$work/counted-capture"
export DEMO_CAPTURE="$work/counted-capture"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

for output in "$work/elsewhere/absolute.mp4" relative.mp4; do
    if ! "$record" "$output" --no-title --stop-at 150 > out.txt 2>&1; then
        fail "$output: record.sh failed"; cat out.txt; continue
    fi
    case "$output" in /*) file="$output" ;; *) file="$work/here/$output" ;; esac
    streams="$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$file" | sort | tr '\n' ' ')"
    [ "$streams" = "audio video " ] || fail "$output: streams are '$streams'"
    [ "$(tail -n 1 out.txt)" = "(C) 1996 QUOBIND. Coded, drawn and composed by the crew." ] ||
        fail "$output: the farewell does not end what record.sh prints"
    grep -q "^Thx for watching first QUOBIND PC demo" out.txt || fail "$output: no farewell"
done

# With no name, options first: the default name in the current directory.
if ! "$record" --no-title --stop-at 150 > out.txt 2>&1 || [ ! -s "$work/here/quobind.mp4" ]; then
    fail "options with no output name did not record quobind.mp4"; cat out.txt
fi
[ ! -e "$work/here/--no-title" ] || fail "an option was taken for the output's name"

rm -f "$work/runs"
if "$record" "$work/missing/x.mp4" --no-title --stop-at 150 > out.txt 2>&1; then
    fail "an output in a missing folder was accepted"
fi
grep -q "cannot write $work/missing/x.mp4" out.txt || fail "no message for the missing folder"
[ ! -e "$work/runs" ] || fail "the show was captured for an output that cannot be written"

[ "$failed" -eq 0 ] && echo "record.sh: all cases passed"
exit "$failed"
