#!/bin/sh
# Records the whole show to a video file with its sound: ./record.sh [OUTPUT] [--no-title ...]
# (default quobind.mp4, an absolute path or one relative to the current directory). The
# capture tool computes every frame in virtual time and feeds ffmpeg, so the recording is
# frame for frame what a viewer sees, in sync, at any speed. Further options go to the capture
# tool; DEMO_CAPTURE names a capture tool to use instead of building one.
#
# The steps, each a function: the output's name and folder, the tools, the encoding.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
where="$(pwd)"

# The output name comes first when there is one; an option there leaves the default.
output=quobind.mp4
case "${1:-}" in
    ""|-*) ;;
    *) output="$1"; shift ;;
esac
case "$output" in
    /*) ;;
    *) output="$where/$output" ;;
esac

# check_output: the output's folder must take the file before a whole show is encoded for it.
check_output() {
    folder="$(dirname "$output")"
    if [ -d "$output" ] || ! probe="$(mktemp "$folder/.record-XXXXXX" 2> /dev/null)"; then
        echo "record.sh: cannot write $output: its folder is missing or not writable, or it is a folder" >&2
        exit 1
    fi
    rm -f "$probe"
}

# find_tools: ffmpeg, and the capture tool (DEMO_CAPTURE's, or this tree's, built here).
find_tools() {
    cd "$here"
    . scripts/steps.sh
    if [ -n "${DEMO_CAPTURE:-}" ]; then
        scripts/install-packages.sh record
        capture="$DEMO_CAPTURE"
        case "$capture" in
            /*) ;;
            */*) capture="$where/$capture" ;;  # it runs in another directory
        esac
    else
        scripts/install-packages.sh watch record
        build_programs "the capture tool" demo-capture
        capture="$here/build/tools/capture/demo-capture"
    fi
    cd "$where"
}

# encode OPTION...: the capture tool's show, with those options, encoded into $output.
encode() {
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    mkfifo "$work/video"
    size=960x720
    rate="$("$capture" --video-rate)"
    # The capture tool hands over YUV 4:2:0, what the encoder codes, in less than half the
    # bytes of RGB and with no conversion in ffmpeg. x264's fastest preset with CABAC and two
    # B-frames, at a quality level one finer than before, keeps the encoder at several times
    # real time with a picture at least as close to the show's (PSNR and SSIM against the
    # lossless frames).
    ffmpeg -loglevel error -f rawvideo -pix_fmt yuv420p -s "$size" -r "$rate" -i "$work/video" \
        -c:v libx264 -preset ultrafast -crf 15 -x264-params cabac=1:bframes=2 "$work/video.mkv" &
    encoder=$!
    (cd "$work" && "$capture" --video video --video-format yuv420p --video-size "$size" \
        --video-audio sound.wav "$@" > farewell.txt)
    wait "$encoder"
    ffmpeg -loglevel error -y -i "$work/video.mkv" -i "$work/sound.wav" -map 0:v -map 1:a -c:v copy \
        -c:a aac -b:a 192k -shortest "$output"
}

check_output
find_tools
echo "Recording the show into $output (about half a minute on four cores)"
encode "$@"
echo "Recorded $output"
# The show's own last words, as it prints them at its end.
cat "$work/farewell.txt"
