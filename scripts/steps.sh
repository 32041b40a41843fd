# The root scripts' shared steps (sourced, from the top of the tree): each long step says what
# it does and about how long it takes, keeps its output in a log under build/logs, and shows
# the log's end when it fails. Their variables begin with step_, to leave the scripts' own alone.

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# step_failed WHAT LOG: says that WHAT failed, shows LOG's end and ends the script.
step_failed() {
    echo "$(basename "$0"): $1 failed; the end of $2:" >&2
    tail -n 30 "$2" >&2
    exit 1
}

# quietly LOG COMMAND...: runs COMMAND with its output in LOG; when it fails, shows LOG's end
# and ends the script.
quietly() {
    step_log="$1"
    shift
    mkdir -p "$(dirname "$step_log")"
    "$@" > "$step_log" 2>&1 || step_failed "$*" "$step_log"
}

# use_debian_node: emcc runs its JavaScript steps with node; a node that is not Debian's finds
# Debian's modules through NODE_PATH.
use_debian_node() {
    NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    export NODE_PATH
}

# commit_time: the time of the source's last commit, in seconds since 1970: git's in a clone
# (its top folder, not a repository around an unpacked tarball), else the time line of an
# unpacked source tarball's SOURCE-FILES ("time EPOCH"); nothing when there is neither.
commit_time() {
    if command -v git > /dev/null && [ "$(git rev-parse --show-toplevel 2> /dev/null)" = "$(pwd -P)" ]; then
        git log -1 --format=%ct
    else
        sed -n '2s/^time \([0-9][0-9]*\)$/\1/p' SOURCE-FILES 2> /dev/null || true
    fi
}

# about SECONDS: "about N s" or "about N min" for work that takes SECONDS on one core, spread
# over the jobs.
about() {
    step_seconds=$(( $1 / jobs + 1 ))
    if [ "$step_seconds" -lt 90 ]; then
        echo "about $(( (step_seconds + 9) / 10 * 10 )) s"
    else
        echo "about $(( (step_seconds + 30) / 60 )) min"
    fi
}

# build PRESET SECONDS WHAT [TARGET...]: builds a configured preset (its targets, or those
# named), saying that it builds WHAT, and about how long that takes the first time: SECONDS of
# one core's work.
build() {
    step_preset="$1" step_when=""
    [ -f "build/logs/$1.built" ] || step_when=" ($(about "$2") the first time)"
    echo "Building $3$step_when; the log is build/logs/$1-build.log"
    shift 3
    if [ $# -gt 0 ]; then
        quietly "build/logs/$step_preset-build.log" cmake --build --preset "$step_preset" -j "$jobs" --target "$@"
    else
        quietly "build/logs/$step_preset-build.log" cmake --build --preset "$step_preset" -j "$jobs"
    fi
    : > "build/logs/$step_preset.built"
}

# configure PRESET [CMAKE-OPTION...]: configures a preset's build folder quietly.
configure() {
    step_preset="$1"
    shift
    quietly "build/logs/$step_preset-configure.log" cmake --preset "$step_preset" "$@"
}

# build_programs WHAT TARGET...: builds programs in the default preset's build/, for watching
# and recording. A build/ configured here for the first time has no tests and benchmarks,
# which need the test packages; ./test.sh turns them on.
build_programs() {
    [ -f build/CMakeCache.txt ] || configure default -DDEMO_TESTS=OFF -DDEMO_BENCHMARKS=OFF
    build default 100 "$@"
}
