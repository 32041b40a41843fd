#!/bin/bash
# The whole show in its window, playing to sound servers of its own (PulseAudio; PipeWire
# through its PulseAudio server; PipeWire through SDL's own driver), each run against the
# capture tool's log: how far each part begins from the capture tool's frame, and whether at
# its song position and row. Idle, and under a load of twice the machine's cores in busy loops
# (stress-ng) on the cores given.
#     bench/sound-servers.sh [RUNS [JOBS]]      (from the clone, after building build/)
# RUNS runs of each case (10), JOBS shows at once (1), each with its own Xvfb and server.
# SERVERS ("pulseaudio pipewire-pulse pipewire"), PROGRAMS ("demo demo-vga"), LOADS
# ("idle load") and CORES (2-14: where the shows, their Xvfb, the servers and the load run;
# the load is two busy loops a core there) choose the cases; LAST (a part's name) ends each
# run once that part has begun, the whole show otherwise; BUILD (build) is the build whose
# programs run; OUT (build/bench-sound) keeps each run's log, a line a run in runs.txt and
# the table in table.md.
set -eu
cd "$(dirname "$0")/.."
runs="${1:-10}" jobs="${2:-1}"
servers="${SERVERS:-pulseaudio pipewire-pulse pipewire}"
programs="${PROGRAMS:-demo demo-vga}"
loads="${LOADS:-idle load}"
cores="${CORES:-2-14}"
out="${OUT:-build/bench-sound}"
last="${LAST:-}"
# The cores in CORES (a list of numbers and ranges, as taskset takes it).
core_count=$(echo "$cores" | tr ',' '\n' | awk -F- '{ n += ($2 == "" ? 1 : $2 - $1 + 1) } END { print n }')
build="$(cd "${BUILD:-build}" && pwd)"
capture="$build/tools/capture/demo-capture"
for tool in "$capture" "$build/programs/demo" "$build/programs/demo-vga"; do
    [ -x "$tool" ] || { echo "sound-servers.sh: no $tool: build build/ first" >&2; exit 2; }
done
for tool in Xvfb pulseaudio pipewire pipewire-pulse wireplumber dbus-daemon pactl stress-ng; do
    command -v "$tool" > /dev/null || { echo "sound-servers.sh: no $tool (scripts/install-packages.sh test)" >&2; exit 2; }
done
mkdir -p "$out"
out="$(cd "$out" && pwd)"
# In the output's folder: the show's swap file is the run's own there.
(cd "$out" && "$capture" --log capture-demo.jsonl > /dev/null && "$capture" --no-title --log capture-demo-vga.jsonl > /dev/null)

# start_server DIR KIND and stop_server DIR, on the cores in $cores.
. bench/sound-server.sh

# One run: the program in its window on an Xvfb of its own, to the server; its log to $dir.
run_one() {
    local dir="$1" server="$2" program="$3"
    local kind=pulseaudio driver=pulseaudio
    case "$server" in pipewire-pulse) kind=pipewire ;; pipewire) kind=pipewire driver=pipewire ;; esac
    rm -rf "$dir" && mkdir -p "$dir"
    start_server "$dir/server" "$kind" || return 1
    taskset -c "$cores" Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp > "$dir/display" 2> /dev/null &
    local xvfb=$!
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    (
        set -a
        . "$dir/server/env"
        set +a
        cd "$dir"
        DISPLAY=":$(head -1 display)" SDL_AUDIODRIVER="$driver" DEMO_LOG=log.jsonl XDG_CONFIG_HOME="$dir/config" \
            timeout 300 taskset -c "$cores" "$build/programs/$program" --window 320x240 > stdout.txt 2> stderr.txt &
        local show=$!
        # Ended through its exit path once the last part asked for has begun.
        if [ -n "$last" ]; then
            while kill -0 "$show" 2> /dev/null && ! grep -qs "\"name\":\"$last\"" log.jsonl; do sleep 0.1; done
            kill -TERM "$show" 2> /dev/null || true
        fi
        wait "$show"
    ) || echo "exit status $?" >> "$dir/stderr.txt"
    kill "$xvfb" 2> /dev/null || true
    wait "$xvfb" 2> /dev/null || true
    stop_server "$dir/server"
}

# A line for a run: the case, the worst frame offset of a part start, the parts at another row,
# how long the music's start held the show's clock, and whether the show played to the server.
judge() {
    python3 - "$@" << 'EOF'
import json, sys
reference, log, label, last = sys.argv[1:5]
apart = []
def parts(path):
    found, held = [], []
    for line in open(path):
        try:
            e = json.loads(line)
        except ValueError:
            continue
        if e['event'] == 'part':
            found.append((e['name'], e['frame'], e['song_position'] * 64 + e['pattern_row']))
            if e['name'] == last:
                break
        elif e['event'] == 'held':
            held.append(e['ms'])
        elif e['event'] == 'music_apart':
            apart.append(e['ms'])
    return found, held
expected, _ = parts(reference)
apart.clear()
try:
    seen, held = parts(log)
except OSError:
    seen, held = [], []
errors = open(log.rsplit('/', 1)[0] + '/stderr.txt', errors='replace').read()
worst = max((abs(s[1] - e[1]) for s, e in zip(seen, expected)), default=-1)
rows = sum(s[2] != e[2] for s, e in zip(seen, expected))
whole = len(seen) == len(expected) and all(s[0] == e[0] for s, e in zip(seen, expected))
device = 'No audio device' not in errors
ok = whole and device and worst <= 1 and rows == 0
print(f'{label} worst_frames={worst} rows_off={rows} parts={len(seen)}/{len(expected)} '
      f'held_ms={max(held, default=0)} followed_ms={-sum(apart)} device={"yes" if device else "no"} '
      f'{"ok" if ok else "FAILED"}')
EOF
}

load_pid=""
trap '[ -z "$load_pid" ] || kill "$load_pid" 2> /dev/null || true' EXIT
: > "$out/runs.txt"
for load in $loads; do
    if [ "$load" = load ]; then
        stress-ng --cpu $((2 * core_count)) --taskset "$cores" --quiet > /dev/null 2>&1 &
        load_pid=$!
        sleep 2
    fi
    for server in $servers; do
        for program in $programs; do
            for first in $(seq 1 "$jobs" "$runs"); do
                for run in $(seq "$first" $((first + jobs - 1))); do
                    [ "$run" -le "$runs" ] || continue
                    run_one "$out/$load-$server-$program-$run" "$server" "$program" &
                done
                wait $(jobs -p | grep -v "^${load_pid:-none}$") 2> /dev/null || true
                for run in $(seq "$first" $((first + jobs - 1))); do
                    [ "$run" -le "$runs" ] || continue
                    judge "$out/capture-$program.jsonl" "$out/$load-$server-$program-$run/log.jsonl" \
                        "$load $server $program $run load_avg=$(cut -d' ' -f1 /proc/loadavg)" "$last" | tee -a "$out/runs.txt"
                done
            done
        done
    done
    if [ -n "$load_pid" ]; then
        kill "$load_pid" 2> /dev/null || true
        wait "$load_pid" 2> /dev/null || true
        load_pid=""
    fi
done

# The table: a row a case.
python3 - "$out/runs.txt" > "$out/table.md" << 'EOF'
import re, sys
cases = {}
for line in open(sys.argv[1]):
    load, server, program, _ = line.split()[:4]
    fields = dict(re.findall(r'(\w+)=(\S+)', line))
    c = cases.setdefault((load, server, program), [])
    c.append((line.rstrip().endswith(' ok'), int(fields['worst_frames']), int(fields['rows_off']),
              int(fields['held_ms']), int(fields['followed_ms']), float(fields['load_avg'])))
print('| load | server | program | runs exact | worst frame offset | parts at another row, in all |'
      ' clock held at the start (ms) | stood for a late device, worst run (ms) | load average |')
print('|---|---|---|---|---|---|---|---|---|')
for (load, server, program), c in cases.items():
    print(f'| {load} | {server} | {program} | {sum(r[0] for r in c)} of {len(c)} | {max(r[1] for r in c)} | '
          f'{sum(r[2] for r in c)} | {min(r[3] for r in c)}-{max(r[3] for r in c)} | {max(r[4] for r in c)} | '
          f'{min(r[5] for r in c):.0f}-{max(r[5] for r in c):.0f} |')
EOF
cat "$out/table.md"
