#!/bin/sh
# Records the whole show to a video file with its sound: ./record.sh [OUTPUT] [--no-title]
# (default quobind.mp4). The capture tool computes every frame in virtual time and feeds
# ffmpeg, so the recording is frame for frame what a viewer sees, in sync, at any speed.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
output="$(pwd)/${1:-quobind.mp4}"
[ $# -gt 0 ] && shift
TARGETS=demo-capture "$here/scripts/setup.sh" "$here/build"
command -v ffmpeg > /dev/null || { echo "record.sh needs ffmpeg (apt-get install ffmpeg)"; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/video"
size=960x720
rate=25175000/359200
ffmpeg -loglevel error -f rawvideo -pix_fmt bgr0 -s "$size" -r "$rate" -i "$work/video" \
    -c:v libx264 -preset veryfast -crf 16 -pix_fmt yuv420p "$work/video.mkv" &
encoder=$!
(cd "$work" && "$here/build/tools/capture/demo-capture" --video video --video-size "$size" \
    --video-audio sound.wav "$@" > farewell.txt)
wait "$encoder"
ffmpeg -loglevel error -y -i "$work/video.mkv" -i "$work/sound.wav" -map 0:v -map 1:a -c:v copy \
    -c:a aac -b:a 192k -shortest "$output"
echo "Recorded $output"
