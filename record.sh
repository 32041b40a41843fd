#!/bin/sh
# Records the whole show to a video file with its sound: ./record.sh [OUTPUT] [--no-title]
# (default quobind.mp4, an absolute path or one relative to the current directory). The
# capture tool computes every frame in virtual time and feeds ffmpeg, so the recording is
# frame for frame what a viewer sees, in sync, at any speed. Further options go to the capture
# tool; DEMO_CAPTURE names a capture tool to use instead of building one.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
output="${1:-quobind.mp4}"
[ $# -gt 0 ] && shift
case "$output" in
    /*) ;;
    *) output="$(pwd)/$output" ;;
esac
# The output's folder must take the file before a whole show is encoded for it.
folder="$(dirname "$output")"
if [ -d "$output" ] || ! probe="$(mktemp "$folder/.record-XXXXXX" 2> /dev/null)"; then
    echo "record.sh: cannot write $output: its folder is missing or not writable, or it is a folder" >&2
    exit 1
fi
rm -f "$probe"
command -v ffmpeg > /dev/null || { echo "record.sh needs ffmpeg (apt-get install ffmpeg)"; exit 1; }
if [ -n "${DEMO_CAPTURE:-}" ]; then
    capture="$DEMO_CAPTURE"
    case "$capture" in
        /*) ;;
        */*) capture="$(pwd)/$capture" ;;  # it runs in another directory
    esac
else
    TARGETS=demo-capture "$here/scripts/setup.sh" "$here/build"
    capture="$here/build/tools/capture/demo-capture"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/video"
size=960x720
rate=25175000/359200
ffmpeg -loglevel error -f rawvideo -pix_fmt bgr0 -s "$size" -r "$rate" -i "$work/video" \
    -c:v libx264 -preset veryfast -crf 16 -pix_fmt yuv420p "$work/video.mkv" &
encoder=$!
(cd "$work" && "$capture" --video video --video-size "$size" --video-audio sound.wav "$@" > farewell.txt)
wait "$encoder"
ffmpeg -loglevel error -y -i "$work/video.mkv" -i "$work/sound.wav" -map 0:v -map 1:a -c:v copy \
    -c:a aac -b:a 192k -shortest "$output"
echo "Recorded $output"
# The show's own last words, as it prints them at its end.
cat "$work/farewell.txt"
