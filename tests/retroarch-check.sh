#!/bin/sh
# The libretro core in Debian's RetroArch, headless on a virtual X display: the first frame of
# every part of both shows, as RetroArch's --max-frames-ss screenshot takes it, equals the capture
# tool's frame; then the whole show plays in real time to its end, with its music through a
# PulseAudio null sink, recorded and measured, and RetroArch ends with it.
#     tests/retroarch-check.sh [BUILD]      (BUILD: the build folder, build/ by default)
# Needs Debian's retroarch, xvfb, dbus, pulseaudio and pulseaudio-utils, and python3-pil; the
# screenshots run JOBS at a time (4 by default). Four to eight minutes in all.
set -eu
fail() { echo "retroarch check: $*" >&2; exit 1; }
# RetroArch asks GameMode over D-Bus when it starts, and aborts when there is no session bus:
# the check runs in a session bus of its own, on a virtual X display of its own.
if [ -z "${QUOBIND_RETROARCH_CHECK:-}" ]; then
    command -v dbus-run-session > /dev/null || fail "needs dbus-run-session (Debian's dbus)"
    command -v Xvfb > /dev/null || fail "needs Xvfb (Debian's xvfb)"
    QUOBIND_RETROARCH_CHECK=1 exec dbus-run-session -- sh "$(dirname "$0")/with-x-display.sh" sh "$0" "$@"
fi
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
core=$build/programs/quobind_libretro.so
capture=$build/tools/capture/demo-capture
for tool in retroarch pulseaudio parec; do
    command -v $tool > /dev/null || fail "needs $tool (Debian: retroarch xvfb pulseaudio pulseaudio-utils)"
done
/usr/bin/python3 -c "import PIL" 2> /dev/null || fail "needs python3-pil"
[ -f "$core" ] && [ -x "$capture" ] || fail "no core or capture tool in $build: build them first"

work=$(mktemp -d "${TMPDIR:-/tmp}/quobind-retroarch-XXXXXX")
pulse=
finish() {
    [ -z "$pulse" ] || kill "$pulse" 2> /dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap finish EXIT

# A run of RetroArch in a folder of its own (its home, history and settings files, and the show's
# swap file, which two runs cannot share), with the core's options and the settings given, for
# at most $1 frames (0: to the show's end); its log in $2.log.
run_retroarch() {
    frames=$1 name=$2 options=$3
    shift 3
    mkdir -p "$work/$name.home"
    {
        echo 'video_driver = "gl"'
        echo 'video_gpu_screenshot = "false"'   # the core's frame itself, not the window
        echo 'menu_driver = "null"'
        echo 'pause_nonactive = "false"'
        echo 'config_save_on_exit = "false"'
        echo 'video_font_enable = "false"'
        echo 'gamemode_enable = "false"'
        # The core's end of the show ends RetroArch, rather than taking it back to its menu.
        echo 'load_dummy_on_core_shutdown = "false"'
        echo "core_options_path = \"$work/$options\""
        echo "savefile_directory = \"$work/$name.home\""
        echo "savestate_directory = \"$work/$name.home\""
        echo "system_directory = \"$work/$name.home\""
        for setting in "$@"; do echo "$setting"; done
    } > "$work/$name.home/retroarch.cfg"
    set -- -c "$work/$name.home/retroarch.cfg" -L "$core" -v
    [ "$frames" -eq 0 ] || set -- "$@" --max-frames "$frames" --max-frames-ss --max-frames-ss-path "$work/$name.png"
    (cd "$work/$name.home" && HOME=$work/$name.home timeout 600 retroarch "$@" > "$work/$name.log" 2>&1)
}
echo 'quobind_title = "on"' > "$work/demo.opt"
echo 'quobind_title = "off"' > "$work/demo-vga.opt"

# The part starts: each part's first frame from the capture tool's log, its place in the list
# of frames shown (the run of the core that gives it) from --hashes, and the frame as a PNG.
for show in demo demo-vga; do
    flag=
    [ $show = demo ] || flag=--no-title
    mkdir -p "$work/$show"
    (cd "$work/$show" && "$capture" $flag --log log.jsonl --hashes hashes.txt > /dev/null) || fail "capture of $show"
    frames=$(sed -n 's/.*"event":"part","frame":\([0-9]*\).*/\1/p' "$work/$show/log.jsonl" | paste -sd, -)
    (cd "$work/$show" && "$capture" $flag --out . --frames "$frames" > /dev/null) || fail "frames of $show"
    for frame in $(echo "$frames" | tr , ' '); do
        run=$(awk -v f="$frame" '$1 == f { print NR; exit }' "$work/$show/hashes.txt")
        echo "$show $frame $run"
    done
done > "$work/starts"
count=$(wc -l < "$work/starts")
# The function for xargs' shells: the same definition, written out with its folder and core.
{
    echo "work='$work' core='$core'"
    sed -n '/^run_retroarch() {/,/^}/p' "$0"
} > "$work/functions"
echo "RetroArch: $count screenshots at the part starts of both shows, ${JOBS:-4} at a time"
# shellcheck disable=SC2016
xargs -P "${JOBS:-4}" -L 1 sh -c '
    show=$1 frame=$2 run=$3
    . "$0"
    run_retroarch "$run" "$show-$frame" "$show.opt" \
        "audio_driver = \"null\"" "audio_sync = \"false\"" "video_vsync = \"false\"" || echo "$show $frame: status $?"
' "$work/functions" < "$work/starts" > "$work/failures" &
wait $!
[ ! -s "$work/failures" ] || { cat "$work/failures" >&2; fail "RetroArch failed"; }
/usr/bin/python3 - "$work" << 'EOF' || fail "screenshots differ from the capture tool's frames"
import sys
from PIL import Image
work = sys.argv[1]
wrong = 0
for line in open(work + "/starts"):
    show, frame, run = line.split()
    shot = Image.open(f"{work}/{show}-{frame}.png").convert("RGB")
    want = Image.open(f"{work}/{show}/frame-{int(frame):06d}.png").convert("RGB")
    same = shot.size == want.size and shot.tobytes() == want.tobytes()
    wrong += not same
    print(f"{show:8} frame {frame:>5} (run {run:>5}) {shot.size[0]}x{shot.size[1]}: {'equal' if same else 'DIFFERS'}")
sys.exit(wrong > 0)
EOF

# The whole show in real time, paced by its sound, which goes to a null sink and is recorded.
mkdir -p "$work/pulse/run"
chmod 700 "$work/pulse/run"
export XDG_RUNTIME_DIR="$work/pulse/run" PULSE_SERVER="unix:$work/pulse/socket"
HOME=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=check rate=44100" \
    -L "module-native-protocol-unix socket=$work/pulse/socket auth-anonymous=1" > "$work/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 50); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || fail "PulseAudio did not start"
parec -d check.monitor --format=s16le --rate=44100 --channels=2 > "$work/heard.raw" &
recorder=$!
echo "RetroArch: the whole show in real time with its sound (about three minutes)"
(cd "$work/demo" && "$capture" --wav music.wav > /dev/null)
run_retroarch 0 whole demo.opt 'audio_driver = "pulse"' 'audio_sync = "true"' 'video_vsync = "false"' ||
    fail "RetroArch ended with status $? (its log: $work/whole.log)"
kill "$recorder"
grep -q "SHUTDOWN" "$work/whole.log" || fail "the core did not end the content (its log: $work/whole.log)"
/usr/bin/python3 - "$work/heard.raw" "$work/demo/music.wav" << 'EOF' || fail "the music was not heard"
import array, sys
def loud_seconds(data):
    samples = array.array("h", data)
    second = 44100 * 2
    loud = 0
    for start in range(0, len(samples) - second + 1, second):
        chunk = samples[start:start + second]
        loud += sum(s * s for s in chunk[::16]) / (len(chunk) // 16) > 100 ** 2
    return loud, len(samples) / second
heard, heard_length = loud_seconds(open(sys.argv[1], "rb").read())
wav, wav_length = loud_seconds(open(sys.argv[2], "rb").read()[44:])
print(f"heard {heard} loud seconds of {heard_length:.0f} recorded; the capture's WAV has {wav} of {wav_length:.0f}")
sys.exit(not (heard >= wav * 0.95 and heard <= wav + 3))
EOF
echo "retroarch check: passed"
