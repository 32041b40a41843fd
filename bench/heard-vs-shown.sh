#!/bin/bash
# What is heard against what is shown, end to end: the whole show in its window on an Xvfb of
# its own, playing to a sound server of its own with a null sink, whose monitor is recorded
# with the wall time of its samples (bench/monitor_record.c) while the window logs each picture
# it presents with the wall time and its hash. At every white flash where a part begins on a
# song position's first row, and at every re-lighting of the smear on the kick, the time the
# music's onset left the server is set against the time the picture was presented, beside the
# capture tool's own offset of the two (bench/heard_vs_shown.py); prints a table of the
# offsets' distribution per output.
#     bench/heard-vs-shown.sh [RUNS]      (from the clone, after building build/)
# RUNS runs of each case (3), one at a time. SERVERS ("pulseaudio pipewire-pulse pipewire wine":
# PulseAudio; PipeWire through its PulseAudio server; PipeWire through SDL's own driver; the
# Windows build, build-windows/quobind-windows.zip or WINDOWS_ZIP, under Wine to PulseAudio),
# PAGES ("chromium firefox": the page, build-web/quobind.html or PAGE, in each browser,
# headless, to a PulseAudio server), PROGRAMS ("demo demo-vga") and CORES (6-7: where the show,
# its server and the recorder run) choose the cases; BUILD (build) is the build whose programs
# run; OUT (build/bench-heard) keeps each run's files and the table in table.md.
set -eu
cd "$(dirname "$0")/.."
runs="${1:-3}"
servers="${SERVERS-pulseaudio pipewire-pulse pipewire wine}"
windows_zip="${WINDOWS_ZIP:-build-windows/quobind-windows.zip}"
wine="${WINE:-/usr/lib/wine/wine64}"
pages="${PAGES-chromium firefox}"
page="${PAGE:-build-web/quobind.html}"
programs="${PROGRAMS:-demo demo-vga}"
cores="${CORES:-6-7}"
out="${OUT:-build/bench-heard}"
bench="$(pwd)/bench"
build="$(cd "${BUILD:-build}" && pwd)"
capture="$build/tools/capture/demo-capture"
recorder="$build/bench/monitor_record"
for tool in "$capture" "$recorder" "$build/programs/demo" "$build/programs/demo-vga"; do
    [ -x "$tool" ] || { echo "heard-vs-shown.sh: no $tool: build build/ first" >&2; exit 2; }
done
for tool in Xvfb pulseaudio pipewire pipewire-pulse wireplumber dbus-daemon pactl; do
    command -v "$tool" > /dev/null || { echo "heard-vs-shown.sh: no $tool (scripts/install-packages.sh test)" >&2; exit 2; }
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"
case " $servers " in
    *" wine "*)
        if [ -s "$windows_zip" ] && [ -x "$wine" ]; then
            zip="$(cd "$(dirname "$windows_zip")" && pwd)/$(basename "$windows_zip")"
            rm -rf "$out/windows" && mkdir -p "$out/windows"
            (cd "$out/windows" && cmake -E tar xf "$zip")
        else
            echo "heard-vs-shown.sh: no $windows_zip (./windows.sh) or no $wine: Wine not measured" >&2
            servers=$(echo " $servers " | sed 's/ wine / /')
        fi ;;
esac

# The capture tool's run of each program: its log, music, hashes, and the frames where the
# pictures' flashes are looked for (each part's first frames, and the smear's).
for program in $programs; do
    dir="$out/capture-$program"
    [ -s "$dir/done" ] && continue
    rm -rf "$dir" && mkdir -p "$dir"
    title=""
    [ "$program" = demo-vga ] && title=--no-title
    (cd "$dir" && "$capture" $title --log log.jsonl --hashes hashes.txt --wav music.wav > /dev/null)
    frames=$(/usr/bin/python3 "$bench/heard_vs_shown.py" frames "$dir/log.jsonl")
    (cd "$dir" && "$capture" $title --out frames --frames "$frames" > /dev/null)
    echo yes > "$dir/done"
done

# start_server DIR KIND and stop_server DIR, on the cores in $cores.
. bench/sound-server.sh

# One run: the program in its window, to the server, its monitor recorded; the files to $dir.
run_one() {
    local dir="$1" server="$2" program="$3"
    local kind=pulseaudio driver=pulseaudio
    case "$server" in pipewire-pulse) kind=pipewire ;; pipewire) kind=pipewire driver=pipewire ;; wine) driver=wasapi ;; esac
    local command=("$build/programs/$program")
    # Wine's steady clock is CLOCK_MONOTONIC_RAW: the window's times are moved by the
    # difference, taken as the show starts.
    [ "$server" = wine ] && command=("$wine" "$out/windows/quobind-windows/$program.exe")
    rm -rf "$dir" && mkdir -p "$dir"
    start_server "$dir/server" "$kind" || return 1
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp > "$dir/display" 2> /dev/null &
    local xvfb=$!
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    (
        set -a
        . "$dir/server/env"
        set +a
        cd "$dir"
        # The sink's latency as the server says it, while the show plays (the device's side).
        taskset -c "$cores" "$recorder" quobind.monitor monitor.raw monitor.stamps 2> recorder.txt &
        local recording=$!
        (sleep 20; pactl list sinks > sinks.txt 2>&1; pactl list sink-inputs > sink-inputs.txt 2>&1) &
        if [ "$server" = wine ]; then
            export WINEPREFIX="$out/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
            /usr/bin/python3 "$bench/heard_vs_shown.py" raw-clock > clock-offset.txt
        fi
        DISPLAY=":$(head -1 display)" SDL_AUDIODRIVER="$driver" DEMO_LOG=log.jsonl XDG_CONFIG_HOME="$dir/config" \
            timeout 400 taskset -c "$cores" "${command[@]}" --window 320x240 > stdout.txt 2> stderr.txt \
            || echo "exit status $?" >> stderr.txt
        [ "$server" != wine ] || "$(dirname "$wine")/wineserver" -k 2> /dev/null || true
        sleep 0.5
        kill "$recording" 2> /dev/null || true
        wait "$recording" 2> /dev/null || true
    ) || true
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    stop_server "$dir/server"
}

: > "$out/runs.txt"
for server in $servers; do
    for program in $programs; do
        for run in $(seq "$runs"); do
            dir="$out/$server-$program-$run"
            run_one "$dir" "$server" "$program"
            /usr/bin/python3 "$bench/heard_vs_shown.py" events "$out/capture-$program" "$dir" "$server $program $run" \
                | tee -a "$out/runs.txt"
        done
    done
done
for browser in $pages; do
    [ -s "$page" ] || { echo "heard-vs-shown.sh: no $page (./web.sh builds it): no page measured" >&2; break; }
    for program in $programs; do
        for run in $(seq "$runs"); do
            dir="$out/$browser-$program-$run"
            rm -rf "$dir"
            /usr/bin/python3 "$bench/heard_vs_shown_page.py" "$browser" "$program" "$page" "$recorder" "$dir" "$cores" \
                || echo "heard-vs-shown.sh: the page's run in $dir failed" >&2
            /usr/bin/python3 "$bench/heard_vs_shown.py" events "$out/capture-$program" "$dir" "$browser $program $run" \
                | tee -a "$out/runs.txt"
        done
    done
done
/usr/bin/python3 "$bench/heard_vs_shown.py" table "$out/runs.txt" | tee "$out/table.md"
