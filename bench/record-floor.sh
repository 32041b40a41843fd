#!/bin/sh
# The floor record.sh is measured against: the same capture piped straight into x264 with
# record.sh's settings, the video alone into an MP4, with no sound and no second pass.
#     bench/record-floor.sh CAPTURE_TOOL OUTPUT.mp4
set -eu
capture="$1" output="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/video"
ffmpeg -nostdin -loglevel error -f rawvideo -pix_fmt yuv420p -s 960x720 -r "$("$capture" --video-rate)" \
    -i "$work/video" -c:v libx264 -preset ultrafast -crf 15 -x264-params cabac=1:bframes=2 -y "$output" &
encoder=$!
(cd "$work" && exec "$capture" --video video --video-format yuv420p --video-size 960x720 > /dev/null)
wait "$encoder"
