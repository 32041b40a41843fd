#!/bin/sh
# The browser tests: the page in headless Chromium from Debian, on a local server on 127.0.0.1,
# against the native capture tool.
#     tests/web/run.sh PAGE.html [DEMO-CAPTURE [CADENCE-FIGURES]]
# Chromium is installed from Debian when it is missing; when it cannot be, the tests are
# skipped with a message. CHROMIUM names another Chromium binary of Debian's.
set -eu
cd "$(dirname "$0")/../.."
page="$1"
capture="${2:-build/tools/capture/demo-capture}"
figures="${3:-build/tests/cadence_figures}"

chromium="${CHROMIUM:-chromium}"
if ! command -v "$chromium" > /dev/null; then
    echo "Installing Debian's chromium for the browser tests"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    if ! { $sudo apt-get update -qq &&
           DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends chromium; }; then
        echo "web tests skipped: Chromium cannot be installed on this machine"
        exit 0
    fi
fi
# The frame and music references come from the native capture tool; the canvas is compared
# with Pillow, which Debian's own Python has (python3-pil).
if [ ! -x "$capture" ] || [ ! -x "$figures" ]; then
    TARGETS="demo-capture cadence_figures" scripts/setup.sh build
fi
exec /usr/bin/python3 tests/web/web_test.py --page "$page" --capture "$capture" \
    --chromium "$(command -v "$chromium")" --cadence-figures "$figures" --work "$(dirname "$page")/web-test"
