# A sound server of its own for the sound benchmarks (sourced by sound-servers.sh and
# heard-vs-shown.sh): PulseAudio, or PipeWire with its PulseAudio server, WirePlumber and a D-Bus
# session, in a runtime folder of its own with a null sink as the default; $cores pins it.

# Starts a sound server in $1 (pulseaudio or pipewire); its processes' ids in $1/pids. The
# environment that reaches it goes to $1/env.
start_server() {
    local dir="$1" kind="$2"
    mkdir -p "$dir/run/pulse" "$dir/home"
    chmod 700 "$dir/run"
    {
        echo "XDG_RUNTIME_DIR=$dir/run"
        echo "PULSE_SERVER=unix:$dir/run/pulse/native"
        echo "PULSE_RUNTIME_PATH=$dir/run/pulse"
        echo "PIPEWIRE_RUNTIME_DIR=$dir/run"
        echo "DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/run/bus"
    } > "$dir/env"
    (
        set -a
        . "$dir/env"
        HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/config" XDG_STATE_HOME="$dir/home/state"
        set +a
        if [ "$kind" = pulseaudio ]; then
            taskset -c "$cores" pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
                -L "module-native-protocol-unix socket=$dir/run/pulse/native auth-anonymous=1" \
                -L "module-null-sink sink_name=quobind" > "$dir/pulseaudio.log" 2>&1 &
            echo $! >> "$dir/pids"
        else
            taskset -c "$cores" dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/run/bus" \
                > "$dir/dbus.log" 2>&1 &
            echo $! >> "$dir/pids"
            for _ in $(seq 100); do [ -S "$dir/run/bus" ] && break; sleep 0.1; done
            taskset -c "$cores" pipewire > "$dir/pipewire.log" 2>&1 &
            echo $! >> "$dir/pids"
            for _ in $(seq 100); do [ -S "$dir/run/pipewire-0" ] && break; sleep 0.1; done
            taskset -c "$cores" wireplumber > "$dir/wireplumber.log" 2>&1 &
            echo $! >> "$dir/pids"
            taskset -c "$cores" pipewire-pulse > "$dir/pipewire-pulse.log" 2>&1 &
            echo $! >> "$dir/pids"
            for _ in $(seq 100); do [ -S "$dir/run/pulse/native" ] && break; sleep 0.1; done
            pactl load-module module-null-sink sink_name=quobind > /dev/null
        fi
        for _ in $(seq 200); do
            pactl info 2> /dev/null | grep -q "Default Sink: quobind" && exit 0
            sleep 0.1
        done
        echo "${0##*/}: the $kind server in $dir did not start (its logs are there)" >&2
        exit 1
    )
}

stop_server() {
    # Last started first.
    tac "$1/pids" | while read -r pid; do
        kill "$pid" 2> /dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2> /dev/null || true
    done
}
