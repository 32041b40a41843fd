#!/bin/sh
# Records the whole show to a video file with its sound: ./record.sh [OUTPUT] [--no-title ...]
# (default quobind.mp4, an absolute path or one relative to the current directory). The
# capture tool computes every frame in virtual time and feeds two encoders at once, the video's
# and the sound's, so the recording is frame for frame what a viewer sees, in sync, at any
# speed. Further options go to the capture tool; DEMO_CAPTURE names a capture tool to use
# instead of building one. ./record.sh --help says the same in short.
#
# The steps, each a function: the output's name and folder, the tools, the encoding, the file.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
where="$(pwd)"

usage() {
    cat << 'END'
usage: ./record.sh [OUTPUT] [OPTION...]
Records the show, the title included, to OUTPUT (default quobind.mp4): H.264 at 960x720 and
70.086 frames a second with the music in AAC, every frame as the window shows it. OUTPUT is
a path, absolute or relative to the current directory, whose name ends in a container ffmpeg
writes H.264 and AAC into (.mp4, .mkv, .mov); a file of that name is replaced only once the
new recording is whole.
The options are the capture tool's (build/tools/capture/demo-capture --help), for example
  --no-title              the demo-vga show, without the title picture
  --from NAME             the whole show, recorded from that part on
  --part NAME             one part alone
  --stop-at FRAME         close the show at that frame
  --key FRAME:KEY         press a key at a frame
  --gentle                the flashes softened, as the gentle mode shows them
DEMO_CAPTURE=PATH uses that capture tool instead of building this tree's.
END
}

# The output's name comes first when there is one; an option there leaves the default.
output=quobind.mp4
case "${1:-}" in
    ""|-*) ;;
    *) output="$1"; shift ;;
esac
case "$output" in
    /*) ;;
    *) output="$where/$output" ;;
esac
for arg in "$@"; do
    case "$arg" in -h|--help) usage; exit 0 ;; esac
done

# What is left when the script ends, however it ends: the encoders and the capture tool still
# running, the temporary folder, an unfinished output. A signal ends the script as `exit` does,
# which runs this too (the shell runs no EXIT trap on a signal by itself).
running="" work="" partial=""
clean_up() {
    for pid in $running; do kill -KILL "$pid" 2> /dev/null || :; done
    for pid in $running; do wait "$pid" 2> /dev/null || :; done
    [ -z "$work" ] || rm -rf "$work"
    [ -z "$partial" ] || rm -f "$partial"
}
trap clean_up EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# install_tools: the Debian packages that recording needs, with those that build the capture
# tool when it is this tree's.
install_tools() {
    if [ -n "${DEMO_CAPTURE:-}" ]; then
        "$here/scripts/install-packages.sh" record
    else
        "$here/scripts/install-packages.sh" watch record
    fi
}

# check_output: before anything is built or captured, the output's folder must take a file of
# the output's kind, with the same codecs: a short trial recording into the temporary name that
# the recording is later written to, which the output takes only when it is whole.
check_output() {
    folder="$(dirname "$output")" name="$(basename "$output")"
    if [ -d "$output" ] || ! partial="$(mktemp "$folder/.record-XXXXXX-$name" 2> /dev/null)"; then
        partial=""
        echo "record.sh: cannot write $output: its folder is missing or not writable, or it is a folder" >&2
        exit 1
    fi
    # mktemp's file is private; ffmpeg's own takes the folder's usual permissions.
    rm -f "$partial"
    if ! trial="$(ffmpeg -nostdin -loglevel error -f lavfi -i color=c=black:s=64x48:r=70:d=0.03 \
            -f lavfi -i anullsrc=r=44100:cl=stereo -t 0.03 -map 0:v -map 1:a -c:v libx264 -preset ultrafast \
            -c:a aac -y "$partial" 2>&1)"; then
        echo "record.sh: ffmpeg cannot write a video with sound named $output (an .mp4, .mkv or .mov can be):" >&2
        echo "$trial" | tail -n 2 >&2
        exit 1
    fi
}

# find_capture_tool: DEMO_CAPTURE's, or this tree's, built here.
find_capture_tool() {
    if [ -n "${DEMO_CAPTURE:-}" ]; then
        capture="$DEMO_CAPTURE"
        case "$capture" in
            /*) ;;
            */*) capture="$where/$capture" ;;  # it runs in another directory
        esac
    else
        (cd "$here" && . scripts/steps.sh && build_programs "the capture tool" demo-capture)
        capture="$here/build/tools/capture/demo-capture"
    fi
}

# encode OPTION...: the capture tool's show, with those options, into an H.264 video and an
# AAC sound (192 kb/s by the encoder's fast coder, half the CPU of its default and as close to
# the music), each by its own encoder reading its FIFO as the show runs. An encoder that reads
# all its input files before it opens the next would wait on the sound, which has none before
# the music starts, while the capture tool waits for the video to be read; two encoders never
# wait on each other.
encode() {
    work="$(mktemp -d)"
    mkfifo "$work/video" "$work/sound"
    size=960x720
    rate="$("$capture" --video-rate)"
    # The capture tool hands over YUV 4:2:0, what the encoder codes, in less than half the bytes
    # of RGB and with no conversion in ffmpeg. x264's fastest preset with CABAC and two B-frames,
    # at a quality level one finer than before, keeps the encoder at several times real time with
    # a picture at least as close to the show's (PSNR and SSIM against the lossless frames).
    # Written straight to MP4, the frames keep the show's rate as their time base, exactly.
    ffmpeg -nostdin -loglevel error -f rawvideo -pix_fmt yuv420p -s "$size" -r "$rate" -i "$work/video" \
        -c:v libx264 -preset ultrafast -crf 15 -x264-params cabac=1:bframes=2 "$work/video.mp4" &
    running="$!"
    ffmpeg -nostdin -loglevel error -f wav -i "$work/sound" -c:a aac -aac_coder fast -b:a 192k "$work/sound.m4a" &
    running="$running $!"
    (cd "$work" && exec "$capture" --video video --video-format yuv420p --video-size "$size" \
        --video-audio sound "$@" > farewell.txt) &
    capture_run="$!"
    running="$running $capture_run"
    status=0
    wait "$capture_run" || status=$?
    # A capture that failed ends the encoders at once, wherever they wait.
    [ "$status" -eq 0 ] || exit "$status"
    for pid in $running; do
        wait "$pid" || { echo "record.sh: an encoder failed" >&2; exit 1; }
    done
    running=""
}

# write_output: the video and its sound in the output's container, under the temporary name,
# which then takes the output's. A show with no music (the title alone) gets a silent track as
# long as its video.
write_output() {
    if [ -n "$(ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 "$work/sound.m4a")" ]; then
        ffmpeg -nostdin -loglevel error -i "$work/video.mp4" -i "$work/sound.m4a" -map 0:v -map 1:a -c copy \
            -y "$partial"
    else
        length="$(ffprobe -v error -select_streams v -show_entries stream=duration -of csv=p=0 "$work/video.mp4")"
        ffmpeg -nostdin -loglevel error -i "$work/video.mp4" -f lavfi -t "$length" -i anullsrc=r=44100:cl=stereo \
            -map 0:v -map 1:a -c:v copy -c:a aac -b:a 192k -y "$partial"
    fi
    mv -f "$partial" "$output"
    partial=""
}

install_tools
check_output
find_capture_tool
echo "Recording the show into $output (about half a minute on four cores)"
encode "$@"
write_output
echo "Recorded $output"
# The show's own last words, as it prints them at its end.
cat "$work/farewell.txt"
