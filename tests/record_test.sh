#!/bin/sh
# record.sh with a short show: an absolute and a relative output path, each recorded with its
# video and its sound and the farewell shown at the end, every frame at its exact time; options
# with no output name; --help; outputs it cannot write, refused before anything is captured; a
# show with no music; a failing capture tool and the signals that end a recording, each
# leaving no process, no temporary file and the recording before it as it was.
#     tests/record_test.sh RECORD_SH DEMO_CAPTURE
set -eu
record="$1"
capture="$2"
command -v ffmpeg > /dev/null || { echo "FAILED: cannot run: ffmpeg is not installed (Debian package ffmpeg)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/here" "$work/elsewhere" "$work/tmp"
cd "$work/here"
# record.sh's temporary folders go here, to be seen.
export TMPDIR="$work/tmp"
# The capture tool, counting its runs; with FAIL set it fails after its show.
cat > "$work/counted-capture" << END
#!/bin/sh
echo run >> "$work/runs"
[ -z "\${FAIL:-}" ] || { "$capture" "\$@"; exit 3; }
exec "$capture" "\$@"
END
chmod +x "$work/counted-capture"
export DEMO_CAPTURE="$work/counted-capture"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# record ARGS...: record.sh, its output in out.txt; a run that hangs fails after 5 minutes.
record() { timeout 300 "$record" "$@" > out.txt 2>&1; }

# The processes whose command line or working directory is in record.sh's temporary folders.
left_running() {
    for p in /proc/[0-9]*; do
        if tr '\0' ' ' 2> /dev/null < "$p/cmdline" | grep -qF "$TMPDIR/" ||
            readlink "$p/cwd" 2> /dev/null | grep -qF "$TMPDIR/"; then
            echo "${p#/proc/}: $(tr '\0' ' ' 2> /dev/null < "$p/cmdline")"
        fi
    done
}

# check_clean CASE: nothing of a run is left: no process, no temporary folder, no partial file
# beside the output, and the recording before it as it was.
check_clean() {
    [ -z "$(left_running)" ] || fail "$1: left running: $(left_running)"
    [ -z "$(ls -A "$TMPDIR")" ] || fail "$1: left in the temporary folder: $(ls -A "$TMPDIR")"
    [ -z "$(ls -A "$work/elsewhere" | grep -v '^previous.mp4$')" ] ||
        fail "$1: left beside the output: $(ls -A "$work/elsewhere")"
    cmp -s "$work/elsewhere/previous.mp4" "$work/previous.mp4" || fail "$1: the recording before it was changed"
}

# The time of every video frame of FILE: "pts time-base" a line, in the order shown.
frame_times() {
    tb="$(ffprobe -v error -select_streams v -show_entries stream=time_base -of csv=p=0 "$1")"
    ffprobe -v error -select_streams v -show_entries frame=pts -of default=nw=1:nk=1 "$1" | sed "s|\$| $tb|"
}

for output in "$work/elsewhere/absolute.mp4" relative.mp4; do
    if ! record "$output" --no-title --stop-at 150; then
        fail "$output: record.sh failed"; cat out.txt; continue
    fi
    case "$output" in /*) file="$output" ;; *) file="$work/here/$output" ;; esac
    streams="$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$file" | sort | tr '\n' ' ')"
    [ "$streams" = "audio video " ] || fail "$output: streams are '$streams'"
    [ "$(tail -n 1 out.txt)" = "(C) 1996 QUOBIND. Coded, drawn and composed by the crew." ] ||
        fail "$output: the farewell does not end what record.sh prints"
    grep -q "^Thx for watching first QUOBIND PC demo" out.txt || fail "$output: no farewell"
done

# Frame n is shown at n periods of the 320x200 mode, 359200 / 25175000 s, exactly as the
# container counts time: pts * num * 25175000 = n * 359200 * den for a time base of num/den.
times="$(frame_times "$work/elsewhere/absolute.mp4" |
    awk -F'[ /]' '{ n = NR - 1; if ($1 * $2 * 25175000 != n * 359200 * $3) { print "frame " n ": " $0; exit } }
                  END { if (NR != 150) print NR " frames" }')"
[ -z "$times" ] || fail "the video's time stamps are not the show's rate: $times"
rm "$work/elsewhere/absolute.mp4"

# With no name, options first: the default name in the current directory.
if ! record --no-title --stop-at 150 || [ ! -s "$work/here/quobind.mp4" ]; then
    fail "options with no output name did not record quobind.mp4"; cat out.txt
fi
[ ! -e "$work/here/--no-title" ] || fail "an option was taken for the output's name"

# A show with no music, the title picture alone or stopped within it: the whole video, as the
# capture tool makes it, with a silent track as long as it.
for options in "--part title_picture" "--stop-at 200"; do
    # shellcheck disable=SC2086
    if ! record "$work/elsewhere/quiet.mp4" $options; then
        fail "$options: record.sh failed"; cat out.txt; continue
    fi
    # shellcheck disable=SC2086
    (cd "$work" && "$capture" $options --video frames.raw --video-size 64x48 > /dev/null)
    expected=$(( $(stat -c %s "$work/frames.raw") / (64 * 48 * 4) ))
    frames="$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 \
        "$work/elsewhere/quiet.mp4")"
    [ "$frames" = "$expected" ] || fail "$options: $frames video frames, not the capture's $expected"
    lengths="$(ffprobe -v error -show_entries stream=codec_type,duration -of csv=p=0 "$work/elsewhere/quiet.mp4" |
        sort | tr '\n' ' ')"
    echo "$lengths" | awk -F'[, ]' '{ d = $2 - $4; exit !($1 == "audio" && $3 == "video" && d * d < 0.03 * 0.03) }' ||
        fail "$options: the sound is not as long as the video: $lengths"
    rm -f "$work/elsewhere/quiet.mp4" "$work/frames.raw"
done

# --help answers at once, with record.sh's own usage, and captures nothing.
rm -f "$work/runs"
if ! record --help || ! grep -q "^usage: ./record.sh" out.txt; then
    fail "--help did not print record.sh's usage"; cat out.txt
fi
[ ! -e "$work/runs" ] || fail "--help ran the capture tool"

# Outputs it cannot write are refused before anything is captured, and leave nothing.
echo "an earlier recording" > "$work/previous.mp4"
cp "$work/previous.mp4" "$work/elsewhere/previous.mp4"
for output in "$work/missing/x.mp4" "$work/elsewhere/x.png" "$work/elsewhere/x"; do
    rm -f "$work/runs"
    if record "$output" --no-title --stop-at 150; then
        fail "$output: accepted"
    fi
    grep -q "cannot write.* $output" out.txt || { fail "$output: no message"; cat out.txt; }
    [ ! -e "$work/runs" ] || fail "$output: the show was captured for an output that cannot be written"
    check_clean "$output"
done

# A capture tool that fails, at once or after its show: record.sh fails with it, and the
# encoders go with it, wherever they wait.
for case in "at once:--no-such-option" "after the show:--stop-at 150"; do
    name="${case%%:*}"
    # shellcheck disable=SC2086
    if FAIL="${case##*:}" record "$work/elsewhere/previous.mp4" --no-title ${case##*:}; then
        fail "a capture tool failing $name: record.sh succeeded"
    fi
    check_clean "a capture tool failing $name"
done

# A signal during the recording ends it with 128 + the signal's number and cleans up as at
# any end. Ctrl+C and a closed terminal signal the whole process group; TERM only the script.
for case in INT:group:130 HUP:group:129 TERM:script:143; do
    signal="${case%%:*}" to="$(echo "$case" | cut -d: -f2)" status="${case##*:}"
    # In a process group of its own, with the signals' usual actions (a shell's background job
    # ignores INT).
    setsid env --default-signal=INT,HUP,TERM "$record" "$work/elsewhere/previous.mp4" --no-title > out.txt 2>&1 &
    pid=$!
    # Until the video encoder has its first frames.
    deadline=$(( $(date +%s) + 120 ))
    until ls "$TMPDIR"/*/video.mp4 > /dev/null 2>&1 || [ "$(date +%s)" -gt "$deadline" ]; do sleep 0.1; done
    if [ "$to" = group ]; then kill -s "$signal" -- "-$pid"; else kill -s "$signal" "$pid"; fi
    deadline=$(( $(date +%s) + 60 ))
    while kill -0 "$pid" 2> /dev/null && [ "$(date +%s)" -le "$deadline" ]; do sleep 0.1; done
    if kill -0 "$pid" 2> /dev/null; then
        fail "$signal: record.sh still runs a minute after it"
        kill -KILL -- "-$pid"
    fi
    code=0
    wait "$pid" || code=$?
    [ "$code" -eq "$status" ] || { fail "$signal: status $code, not $status"; cat out.txt; }
    check_clean "$signal"
done

[ "$failed" -eq 0 ] && echo "record.sh: all cases passed"
exit "$failed"
