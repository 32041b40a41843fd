#!/bin/sh
# Measures every row of the table in docs/speed.md, each beside its floor, and prints the table
# in the doc's format:
#     bench/speed-table.sh [ROUNDS]
# (ROWS=realtime: the whole show in real time and its timer thread alone; ROWS=window: the
# window at every size and at 3840x2160 alone, bench/window-rows.sh; ROWS=page: the browser
# page beside its bare page alone, PAGE_SECONDS a run, default 60.)
# A row's program and its floor run in turn, ROUNDS times each (default 3), each first in every
# other pair; a figure is the median of its runs, a ratio the median of the pairs' ratios, their
# range in brackets. The programs are built optimised as released (the bench preset, in
# build-bench/) and held with taskset to the CPUs of CPUS (default 0-3). The whole show in real time runs on a display of
# its own (Xvfb) with no audio device, on those CPUs and at the same time on the two of CPUS2
# (default 4-5). A process's CPU is its own user and system time, with its threads and the
# children it waits for (the shell's `times`); the X server's is not in it. It takes about
# 8 minutes a round, most of them the show in real time.
set -eu
cd "$(dirname "$0")/.."
here="$PWD"
. scripts/steps.sh
rounds="${1:-3}"
cpus="${CPUS:-0-3}" cpus2="${CPUS2:-4-5}"
case "$rounds" in '' | *[!0-9]* | 0) echo "usage: bench/speed-table.sh [ROUNDS]" >&2; exit 2 ;; esac

scripts/install-packages.sh watch record test
configure bench
build bench 600 "build-bench/: the programs and the benchmarks, optimised"
bin="$PWD/build-bench"
capture="$bin/tools/capture/demo-capture"
work="$(mktemp -d)"
displays=""
trap 'for pid in $displays; do kill "$pid" 2> /dev/null || :; done; rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
echo "Measuring the speed table: $rounds rounds of each row, about $((rounds * 8)) minutes"

# The time a thread of PID has run, in ns: the first other than the main thread that bears the
# name NAME (the show's silent output, the floor's timer). Shell built-ins only, so that what
# it runs counts for nothing in the CPU it measures.
thread_ns='thread_ns() {
    for task in /proc/$1/task/*; do
        [ "${task##*/}" != "$1" ] && read -r name < "$task/comm" && [ "$name" = "$2" ] &&
            read -r ns rest < "$task/schedstat" && { echo "$ns"; return; }
    done 2> /dev/null
    echo 0
}'

# run OUT [THREAD] -- CMD...: runs CMD, its output thrown away, and appends to OUT its wall
# time, user and system seconds, as the shell's `times` counts them for its children; with
# THREAD, also the ns that thread of it ran from its 10th to its 140th second.
run() {
    out="$1" thread="$2"
    shift 3
    sh -c "$thread_ns"'
        thread="$1"; shift
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1 &
        pid=$!
        first=0 last=0
        if [ -n "$thread" ]; then
            sleep 10; first=$(thread_ns $pid "$thread"); sleep 130; last=$(thread_ns $pid "$thread")
        fi
        wait $pid || echo "failed: $*" >&2
        end=$(date +%s.%N)
        # In this shell itself: a subshell would count its own children, none.
        times > "$0.$$"
        { read -r shell; read -r user system; } < "$0.$$"
        rm -f "$0.$$"
        echo "$start $end $user $system $first $last"' "$work/run" "$thread" "$@" |
        awk '{ split($3, u, "m"); split($4, s, "m")
               printf "%.4f %.3f %.3f %.0f\n", $2 - $1, u[1] * 60 + u[2], s[1] * 60 + s[2], $6 - $5 }' >> "$out"
}

# median FILE COLUMN: the median of a column of a file of runs (1 wall, 2 user, 3 system,
# 4 a thread's ns, cpu user + system).
median() {
    awk -v c="$2" '{ print (c == "cpu" ? $2 + $3 : $c) }' "$1" | middle
}

# middle: the median of the numbers it reads, one a line; with "range", their range after it.
middle() {
    sort -g | awk -v range="${1:-}" '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        if (range) printf "%.2f (%.2f–%.2f)", m, v[1], v[NR]; else print m }'
}

# ratio NAME COLUMN: the median of the ratios of NAME.a's runs to NAME.b's, pair by pair, and
# their range.
ratio() {
    paste -d' ' "$work/$1.a" "$work/$1.b" | awk -v c="$2" '{
        a = (c == "cpu" ? $2 + $3 : $c); b = (c == "cpu" ? $6 + $7 : $(c + 4)); print (b > 0 ? a / b : 0) }' | middle range
}

# pairs NAME COUNT 'PROGRAM' 'FLOOR': the two in turn, COUNT times each, into NAME.a and NAME.b
# (the commands are words for `run`, evaluated).
pairs() {
    : > "$work/$1.a"
    : > "$work/$1.b"
    i=0
    # The second of two runs in a row finds the files and caches warm: each goes first in every
    # other pair.
    while [ "$i" -lt "$2" ]; do
        if [ $((i % 2)) -eq 0 ]; then
            eval "run \"\$work/$1.a\" '' -- $3"
            eval "run \"\$work/$1.b\" '' -- $4"
        else
            eval "run \"\$work/$1.b\" '' -- $4"
            eval "run \"\$work/$1.a\" '' -- $3"
        fi
        i=$((i + 1))
    done
}

# row WHAT FIGURE FLOOR RATIO HOW: a row of the table.
row() { printf '| %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4" "$5" >> "$work/table"; }

# start_display NAME [WxH]: a display of its own (1280x1024 unless given), its name (":N", the
# number Xvfb chose) in $display.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x24" -nolisten tcp 3> "$work/display.$1" > /dev/null 2>&1 &
    displays="$displays $!"
    until [ -s "$work/display.$1" ]; do sleep 0.1; done
    display=":$(cat "$work/display.$1")"
}

# realtime NAME CPUS DISPLAY: the whole show in real time and the window's floor in turn, the
# floor with the timer thread's floor beside it.
realtime() {
    mkdir -p "$work/$1"
    cd "$work/$1"
    : > "$work/$1.a"
    : > "$work/$1.b"
    : > "$work/$1.tick"
    i=0
    while [ "$i" -lt "$rounds" ]; do
        run "$work/$1.a" demo -- env DISPLAY="$3" SDL_AUDIODRIVER=none taskset -c "$2" "$bin/programs/demo" --no-settings
        (run "$work/$1.tick" tick_floor -- taskset -c "$2" "$bin/bench/tick_floor" 152.5) &
        tick=$!
        # Xvfb reports no refresh rate, so the window presents at the 60 Hz it then takes: the
        # floor draws as many pictures, 60 a second, not the 320x200 mode's 70.
        run "$work/$1.b" '' -- env DISPLAY="$3" taskset -c "$2" "$bin/bench/window_floor" rows 152.5 9150
        wait "$tick"
        i=$((i + 1))
    done
}

percent() { awk -v s="$1" -v w="$2" 'BEGIN { printf "%.2f%% of a core (%.1f s over %.1f s)", 100 * s / w, s, w }'; }

# print_table: the table so far, with what it was measured on.
print_table() {
    echo
    echo "Measured on $(nproc) cores of $(sed -n 's/^model name[^:]*: //p' /proc/cpuinfo | head -n 1), $(date -u +%Y-%m-%d), $rounds rounds a row:"
    echo
    echo "| What | Figure | Floor, in the same runs | Ratio | How to measure |"
    echo "|---|---|---|---|---|"
    cat "$work/table"
}

# The browser page beside its bare page, in Chromium and Firefox, headless, on the CPUs of
# CPUS2, each run PAGE_SECONDS long (bench/web-page-bench.py); the page is built first.
page_rows() {
    echo "Building the browser page (./web.sh)"
    "$here/web.sh" > "$work/web.log" 2>&1 || { tail -n 20 "$work/web.log"; exit 1; }
    /usr/bin/python3 "$here/bench/web-page-bench.py" --pairs "$rounds" --seconds "${PAGE_SECONDS:-60}" \
        --cpus "$cpus2" --page "$here/build-web/quobind.html" --table > "$work/page" || exit 1
    grep '^|' "$work/page" >> "$work/table"
}
if [ "${ROWS:-all}" = page ]; then
    page_rows
    print_table
    exit 0
fi

. bench/window-rows.sh
if [ "${ROWS:-all}" = window ]; then
    window_rows "$cpus" "$cpus2"
    print_table
    exit 0
fi

# The whole show in real time, on four CPUs and on two at once.
start_display 4
display4="$display"
start_display 2
display2="$display"
realtime rt4 "$cpus" "$display4" &
four=$!
realtime rt2 "$cpus2" "$display2" &
two=$!
wait "$four" "$two"
for n in 4 2; do
    set -- "$(median "$work/rt$n.a" cpu)" "$(median "$work/rt$n.a" 1)" "$(median "$work/rt$n.b" cpu)" \
        "$(median "$work/rt$n.b" 1)"
    row "the whole show in real time at 960x720 on $n cores, the process" "$(percent "$1" "$2")" \
        "$(percent "$3" "$4")" "$(ratio "rt$n" cpu)" \
        "the process's user and system time of \`build-bench/programs/demo --no-settings\` (no audio device: SDL_AUDIODRIVER=none) beside \`build-bench/bench/window_floor rows 152.5 9150\` (a bare SDL2 program on the same path converting each 320x200 row once, nearest neighbour, at 60 frames a second: the rate the window presents at on Xvfb, which reports no refresh rate), each under \`taskset -c\` on Xvfb"
done
# The silent output's thread, from the runs on four CPUs, beside the timer floor's thread.
cp "$work/rt4.a" "$work/thread.a"
cp "$work/rt4.tick" "$work/thread.b"
row "the silent output's timer thread (no audio device)" \
    "$(awk -v ns="$(median "$work/thread.a" 4)" 'BEGIN { printf "%.3f%% of a core", ns / 1.3e9 }')" \
    "a thread sleeping to every tick: $(awk -v ns="$(median "$work/thread.b" 4)" 'BEGIN { printf "%.3f%%", ns / 1.3e9 }')" \
    "$(ratio thread 4)" \
    "the thread's run time (/proc/PID/task/TID/schedstat) from the 10th to the 140th second of the show above, beside the same of \`build-bench/bench/tick_floor 152.5\`'s thread"

if [ "${ROWS:-all}" = realtime ]; then
    print_table
    exit 0
fi
window_rows "$cpus" "$cpus2"


# The first presented frame: a preload ends each program at its first present.
first="LD_PRELOAD=$bin/bench/libfirst_frame_exit.so"
mkdir "$work/first"
cd "$work/first"  # the show's swap file, which a program ended at its first present leaves
pairs first $((rounds * 3)) "env DISPLAY=$display4 SDL_AUDIODRIVER=none $first taskset -c $cpus $bin/programs/demo --no-settings" \
    "env DISPLAY=$display4 $first taskset -c $cpus $bin/bench/window_floor first"
row "the first presented frame after exec" "$(awk -v s="$(median "$work/first.a" 1)" 'BEGIN { printf "%.0f ms", s * 1000 }')" \
    "a bare SDL2 program opening the same window: $(awk -v s="$(median "$work/first.b" 1)" 'BEGIN { printf "%.0f ms", s * 1000 }')" \
    "$(ratio first 1)" \
    "the wall time of \`LD_PRELOAD=build-bench/bench/libfirst_frame_exit.so build-bench/programs/demo\` beside the same with \`build-bench/bench/window_floor first\` (the preload ends a program at its first present)"

# The rest in the temporary folder too: every capture's swap file apart from any other run's.
cd "$work"

# The video stream, as many frames as the show makes, beside memcpy'd frames of the same bytes.
"$capture" --video small.raw --video-size 64x48 > /dev/null
frames=$(($(wc -c < "$work/small.raw") / (64 * 48 * 4)))
rm -f "$work/small.raw"
show_seconds=$(awk -v n="$frames" 'BEGIN { print n * 359200 / 25175000 }')
realtime_times() { awk -v s="$1" -v t="$show_seconds" 'BEGIN { printf "%.2f s: %.0f times real time", s, t / s }'; }
for format in bgr0 yuv420p; do
    pairs "video-$format" "$rounds" "taskset -c $cpus $capture --video /dev/null --video-format $format" \
        "taskset -c $cpus $bin/bench/video_floor $frames 960x720 /dev/null $format"
    what="\`--video /dev/null\`, 960x720 $format"
    [ "$format" = bgr0 ] || what="the same as yuv420p, what \`record.sh\` feeds ffmpeg"
    row "$what" "$(realtime_times "$(median "$work/video-$format.a" 1)")" \
        "the same $frames frames made by memcpy: $(printf '%.2f' "$(median "$work/video-$format.b" 1)") s" "$(ratio "video-$format" 1)" \
        "\`build-bench/tools/capture/demo-capture --video /dev/null --video-format $format\` beside \`build-bench/bench/video_floor $frames 960x720 /dev/null $format\`"
done

# Every frame as a PNG, beside the same files' bytes written with nothing encoded.
"$capture" --out sample --frames all > /dev/null
files=$(find "$work/sample" -name '*.png' | wc -l)
bytes=$(du -sb "$work/sample" | cut -f1)
rm -rf "$work/sample"
: > "$work/png.a"
: > "$work/png.b"
i=0
while [ "$i" -lt "$rounds" ]; do
    run "$work/png.a" '' -- taskset -c "$cpus" "$capture" --out "$work/frames" --frames all
    rm -rf "$work/frames"
    run "$work/png.b" '' -- taskset -c "$cpus" "$bin/bench/files_floor" "$files" "$bytes" "$work/frames"
    rm -rf "$work/frames"
    i=$((i + 1))
done
row "\`--out DIR --frames all\`" \
    "$(realtime_times "$(median "$work/png.a" 1)"), $(median "$work/png.a" cpu) s of CPU, $((bytes / 1000000)) MB" \
    "the same $files files' bytes written with nothing encoded: $(median "$work/png.b" cpu) s of CPU" \
    "$(ratio png cpu) of CPU" \
    "\`build-bench/tools/capture/demo-capture --out frames --frames all\` beside \`build-bench/bench/files_floor $files $bytes frames\`"

# record.sh, beside the same capture piped straight into x264 with its settings.
pairs record "$rounds" "env DEMO_CAPTURE=$capture taskset -c $cpus $here/record.sh $work/record.mp4" \
    "taskset -c $cpus $here/bench/record-floor.sh $capture $work/floor.mp4"
row "\`./record.sh\` the whole show" "$(realtime_times "$(median "$work/record.a" 1)")" \
    "the same capture piped into x264 with the same settings, the video alone: $(printf '%.2f' "$(median "$work/record.b" 1)") s" \
    "$(ratio record 1)" \
    "\`DEMO_CAPTURE=build-bench/tools/capture/demo-capture ./record.sh quobind.mp4\` beside \`bench/record-floor.sh build-bench/tools/capture/demo-capture floor.mp4\`"

# The recording against the lossless frames, each frame beside its own (the time stamps are
# exact), in RGB.
mkfifo "$work/lossless"
"$capture" --video lossless > /dev/null &
lossless=$!
ffmpeg -nostdin -i "$work/record.mp4" -f rawvideo -pix_fmt bgr0 -s 960x720 -r "$("$capture" --video-rate)" \
    -i "$work/lossless" -lavfi '[0:v]format=rgb24,split[a1][a2];[1:v]format=rgb24,split[b1][b2];[a1][b1]psnr;[a2][b2]ssim' \
    -f null - 2> "$work/quality.txt" || :
wait "$lossless"
psnr=$(sed -n 's/.*PSNR.* average:\([0-9.]*\).*/\1/p' "$work/quality.txt" | tail -n 1)
ssim=$(sed -n 's/.*SSIM.* All:\([0-9.]*\).*/\1/p' "$work/quality.txt" | tail -n 1)
row "the recording against the lossless frames" "PSNR $(printf '%.1f' "$psnr") dB, SSIM $(printf '%.3f' "$ssim")" "" "" \
    "ffmpeg's \`psnr\` and \`ssim\` filters in RGB, the video beside \`demo-capture --video\`"

# The benchmarks: each the median of five repetitions, in µs ("NAME µs [per-retrace µs]").
bench() {
    taskset -c "$(echo "$cpus" | cut -d- -f1 | cut -d, -f1)" "$bin/bench/$1" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_color=false 2> /dev/null |
        awk 'function us(t, unit) { return unit == "ns" ? t / 1000 : unit == "ms" ? t * 1000 : unit == "s" ? t * 1e6 : t }
            $1 ~ /_median$/ { name = $1; sub(/_median$/, "", name); retrace = ""
                if (match($0, /per_retrace=[0-9.]+[a-z]+/)) {
                    value = substr($0, RSTART + 12, RLENGTH - 12); unit = value; gsub(/[0-9.]/, "", unit)
                    retrace = us(value + 0, unit == "us" ? "us" : unit) }
                print name, us($2, $3), retrace }'
}
bench scale_bench > "$work/scale"
bench engine_bench > "$work/engine"
{ bench generated_parts_bench; bench picture_parts_bench; } > "$work/benchmarks"
# A frame or a step of a part; the dissolve's benchmark covers many retraces, counted apart.
grep -E '_frame|_step|blur_pass' "$work/benchmarks" | grep -v -E 'floor|random_dissolve' > "$work/parts"
us() { awk -v n="$1" '$1 == n { t = $2; printf t < 0.1 ? "%.3f µs" : t < 10 ? "%.1f µs" : "%.0f µs", t }' "$2"; }
usv() { awk -v n="$1" '$1 == n { print $2 }' "$2"; }
row "scaling a frame to 960x720 (a 921x690 picture), every row changed" "$(us render_frame/200 "$work/scale")" \
    "nearest neighbour, each row converted once: $(us nearest_row_floor "$work/scale")" \
    "$(awk -v a="$(usv render_frame/200 "$work/scale")" -v b="$(usv nearest_row_floor "$work/scale")" 'BEGIN { printf "%.1f", a / b }')" \
    "\`build-bench/bench/scale_bench\`"
row "the same, ten rows changed / none" "$(us render_frame/10 "$work/scale") / $(us render_frame/0 "$work/scale")" "" "" "the same"
row "a video frame's bytes in bgr0" "$(awk '$1 == "video_bytes" { printf "%.0f ns", $2 * 1000 }' "$work/scale"): the pixels go out as they lie" \
    "memcpy of the frame: $(us video_bytes_floor "$work/scale")" "" "the same"
row "copying one frame (the parts' floor)" "$(us frame_copy "$work/engine")" "" "" "\`build-bench/bench/engine_bench\`"
row "a frame of each part" "$(sort -k2 -g "$work/parts" | awk 'NR == 1 { printf "%.2f µs (%s)", $2, $1 } { last = $0 }
        END { split(last, l, " "); printf " to %.0f µs (%s)", l[2], l[1] }'); the dissolve $(awk '$1 == "random_dissolve_frame" { printf "%.0f µs", $3 }' "$work/benchmarks") a retrace" "" "" \
    "\`build-bench/bench/generated_parts_bench\`, \`build-bench/bench/picture_parts_bench\`"

page_rows
print_table
