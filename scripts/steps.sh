# The root scripts' shared steps (sourced, from the top of the tree): each long step says what
# it does and about how long it takes, keeps its output in a log under build/logs, and shows
# the log's end when it fails.

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# quietly LOG COMMAND...: runs COMMAND with its output in LOG; when it fails, shows LOG's end
# and ends the script.
quietly() {
    log="$1"
    shift
    mkdir -p "$(dirname "$log")"
    "$@" > "$log" 2>&1 && return 0
    echo "$(basename "$0"): this failed: $*" >&2
    echo "--- the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
}

# about SECONDS: "about N s" or "about N min" for work that takes SECONDS on one core, spread
# over the jobs.
about() {
    seconds=$(( $1 / jobs + 1 ))
    if [ "$seconds" -lt 90 ]; then
        echo "about $(( (seconds + 9) / 10 * 10 )) s"
    else
        echo "about $(( (seconds + 30) / 60 )) min"
    fi
}

# build PRESET SECONDS WHAT [TARGET...]: builds a configured preset (its targets, or those
# named), saying that it builds WHAT, and about how long that takes the first time: SECONDS of
# one core's work.
build() {
    preset="$1" seconds="$2" what="$3"
    shift 3
    log="build/logs/$preset-build.log"
    when=""
    [ -f "build/logs/$preset.built" ] || when=" ($(about "$seconds") the first time)"
    echo "Building $what$when; the log is $log"
    if [ $# -gt 0 ]; then
        quietly "$log" cmake --build --preset "$preset" -j "$jobs" --target "$@"
    else
        quietly "$log" cmake --build --preset "$preset" -j "$jobs"
    fi
    : > "build/logs/$preset.built"
}

# configure PRESET [CMAKE-OPTION...]: configures a preset's build folder quietly.
configure() {
    preset="$1"
    shift
    quietly "build/logs/$preset-configure.log" cmake --preset "$preset" "$@"
}

# build_programs WHAT TARGET...: builds programs in the default preset's build/, for watching
# and recording. A build/ configured here for the first time has no tests and benchmarks,
# which need the test packages; ./test.sh turns them on.
build_programs() {
    [ -f build/CMakeCache.txt ] || configure default -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF
    build default 100 "$@"
}
