#!/bin/sh
# The browser tests: the page in headless Chromium and Firefox ESR from Debian, on a local
# server on 127.0.0.1, against the native capture tool.
#     tests/web/run.sh PAGE.html [DEMO-CAPTURE] [web_test.py's options: --all, --only GROUPS]
# The browsers, the PulseAudio server that stands for a sound device and the Python modules
# the tests use are installed from Debian when they are missing; when they cannot be, the
# tests fail and say why. CHROMIUM and FIREFOX name other binaries of Debian's.
set -eu
cd "$(dirname "$0")/../.."
page="$1"
shift
capture=build/tools/capture/demo-capture
if [ "$#" -gt 0 ] && [ "${1#--}" = "$1" ]; then
    capture="$1"
    shift
fi

chromium="${CHROMIUM:-chromium}"
firefox="${FIREFOX:-firefox-esr}"
missing=""
for package in chromium firefox-esr pulseaudio python3-pil python3-websocket; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing Debian packages for the browser tests:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
fi
for binary in "$chromium" "$firefox"; do
    if ! command -v "$binary" > /dev/null; then
        echo "web tests: cannot run: $binary is not installed and cannot be installed here" >&2
        exit 1
    fi
done
# The frame and music references come from the native capture tool, the icon from its build.
if [ ! -x "$capture" ]; then
    TARGETS="demo-capture icons" scripts/setup.sh build
fi
icon="$(dirname "$capture")/../../icons/quobind-32.png"
exec /usr/bin/python3 tests/web/web_test.py --page "$page" --capture "$capture" \
    --chromium "$(command -v "$chromium")" --firefox "$(command -v "$firefox")" --icon "$icon" \
    --work "$(dirname "$page")/web-test" "$@"
