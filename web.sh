#!/bin/sh
# Builds the show for web browsers: build-web/quobind.html, one file with the program, the
# pictures and the music, that plays from disk as well as from a web server.
#     ./web.sh           installs what it needs from Debian, then builds the page
#     ./web.sh --serve   then serves build-web on http://127.0.0.1:8000/ (PORT=N for another)
#     ./web.sh --test    then runs the browser tests in headless Chromium and Firefox (tests/web/run.sh)
set -eu
cd "$(dirname "$0")"
mode="${1:-}"
case "$mode" in
    ""|--serve|--test) ;;
    *) echo "usage: ./web.sh [--serve | --test]" >&2; exit 2 ;;
esac
. scripts/steps.sh
use_debian_node

scripts/install-packages.sh watch web
scripts/web-libs.sh
configure web
build web 400 "the browser page"
echo "Built build-web/quobind.html ($(wc -c < build-web/quobind.html) bytes)"

case "$mode" in
    --serve)
        port="${PORT:-8000}"
        echo "Serving build-web on http://127.0.0.1:$port/quobind.html (Ctrl+C ends)"
        exec python3 -m http.server --bind 127.0.0.1 --directory build-web "$port" ;;
    --test)
        exec tests/web/run.sh build-web/quobind.html ;;
esac
