#!/bin/sh
# What Asyncify costs the browser page: the page built with and without it (without, the show
# can run only in virtual time, where nothing waits), its size, and the time the whole show
# takes in virtual time in headless Chromium, the best of RUNS runs (default 5).
#     bench/web-asyncify.sh          (after ./web.sh, which installs and builds what this needs)
set -eu
cd "$(dirname "$0")/.."
runs="${RUNS:-5}"
. scripts/steps.sh
use_debian_node
scripts/web-libs.sh
chromium="${CHROMIUM:-chromium}"
sandbox=""
[ "$(id -u)" -ne 0 ] || sandbox="--no-sandbox"

for asyncify in ON OFF; do
    dir="build-web/bench-asyncify-$asyncify"
    cmake --preset web -B "$dir" -DDEMO_WEB_ASYNCIFY=$asyncify > "$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; exit 1; }
    cmake --build "$dir" -j "${JOBS:-8}" > "$dir.build.log" 2>&1 || { cat "$dir.build.log"; exit 1; }
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        i=$((i + 1))
        profile=$(mktemp -d)
        timeout 150 "$chromium" --headless=new $sandbox --disable-gpu --no-first-run --user-data-dir="$profile" \
            --enable-logging=stderr --v=0 "file://$(pwd)/$dir/quobind.html?test=frames" > /dev/null 2> "$profile/log" &
        browser=$!
        seconds=""
        waited=0
        while [ -z "$seconds" ] && [ "$waited" -lt 120 ]; do
            sleep 1
            waited=$((waited + 1))
            seconds=$(sed -n 's/.*virtual time took \([0-9.]*\) s.*/\1/p' "$profile/log" | head -1)
        done
        kill "$browser" 2> /dev/null || true  # timeout passes it on to the browser
        wait "$browser" 2> /dev/null || true
        sleep 1
        rm -rf "$profile"
        [ -n "$seconds" ] || { echo "no time from run $i of Asyncify $asyncify" >&2; exit 1; }
        best=$(printf '%s\n%s\n' "$best" "$seconds" | sed '/^$/d' | sort -n | head -1)
    done
    echo "Asyncify $asyncify: WebAssembly $(wc -c < "$dir/quobind.wasm") bytes, page $(wc -c < "$dir/quobind.html") bytes; the whole show in virtual time $best s (best of $runs)"
done
