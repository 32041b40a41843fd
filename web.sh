#!/bin/sh
# Builds the show for web browsers: build-web/quobind.html, one file with the program, the
# pictures and the music, that plays from disk as well as from a web server.
#     ./web.sh           installs what it needs from Debian, then builds the page
#     ./web.sh --serve   then serves build-web on http://127.0.0.1:8000/ (PORT=N for another)
#     ./web.sh --test    then runs the browser tests in headless Chromium (tests/web/run.sh)
set -eu
cd "$(dirname "$0")"
mode="${1:-}"
case "$mode" in
    ""|--serve|--test) ;;
    *) echo "usage: ./web.sh [--serve | --test]" >&2; exit 2 ;;
esac
build=build-web
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# emcc runs its JavaScript steps with node; a node that is not Debian's finds Debian's modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Debian's packages: emscripten (and nodejs with it), the native libraries whose source packages
# are built for the web, and what fetches and builds them.
missing=""
for package in emscripten dpkg-dev cmake make g++ libsdl2-dev libmikmod-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing Debian packages:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi

# The embedding tool runs here, on the machine that builds.
mkdir -p "$build/host"
if [ ! -x "$build/host/demo-embed" ] || [ tools/embed/embed.cpp -nt "$build/host/demo-embed" ]; then
    c++ -std=c++20 -O2 -Wall -Wextra -o "$build/host/demo-embed" tools/embed/embed.cpp
fi
libs=$(JOBS="$jobs" scripts/web-libs.sh "$build")

emcmake cmake -S . -B "$build/show" -DCMAKE_BUILD_TYPE=Release -DDEMO_WEB_PREFIX="$libs" \
    -DDEMO_HOST_EMBED="$(pwd)/$build/host/demo-embed" > "$build/show.configure.log" 2>&1 ||
    { cat "$build/show.configure.log"; exit 1; }
cmake --build "$build/show" -j "$jobs"
cp "$build/show/quobind.html" "$build/quobind.html"
echo "Built $build/quobind.html ($(wc -c < "$build/quobind.html") bytes)"

case "$mode" in
    --serve)
        port="${PORT:-8000}"
        echo "Serving $build on http://127.0.0.1:$port/quobind.html (Ctrl+C ends)"
        exec python3 -m http.server --bind 127.0.0.1 --directory "$build" "$port" ;;
    --test)
        exec tests/web/run.sh "$build/quobind.html" ;;
esac
