#!/bin/sh
# The browser tests: the page in headless Chromium from Debian, on a local server on 127.0.0.1,
# against the native capture tool.
#     tests/web/run.sh PAGE.html [DEMO-CAPTURE CADENCE-FIGURES]
# Chromium and Pillow are installed from Debian when they are missing; when they cannot be,
# the tests fail and say why. CHROMIUM names another Chromium binary of Debian's.
set -eu
cd "$(dirname "$0")/../.."
. scripts/steps.sh
page="$1"
capture="${2:-build/tools/capture/demo-capture}"
figures="${3:-build/tools/cadence/cadence-figures}"

chromium="${CHROMIUM:-chromium}"
if ! scripts/install-packages.sh browser || ! command -v "$chromium" > /dev/null; then
    echo "web tests: cannot run: Chromium ($chromium) is not installed and cannot be installed here" >&2
    exit 1
fi
# The frame and music references come from the native capture tool; the canvas is compared
# with Pillow, which Debian's own Python has (python3-pil).
if [ "$#" -lt 3 ]; then
    scripts/install-packages.sh watch
    build_programs "the native capture tool and the cadence figures" demo-capture cadence-figures
fi
exec /usr/bin/python3 tests/web/web_test.py --page "$page" --capture "$capture" \
    --chromium "$(command -v "$chromium")" --cadence-figures "$figures" --work "$(dirname "$page")/web-test"
