#!/bin/sh
# The browser tests: the page in headless Chromium and Firefox ESR from Debian, on a local
# server on 127.0.0.1, against the native capture tool; first the page's sound renderer and its
# reading of its address alone under node (tests/web/renderer_test.js, address_test.js).
#     tests/web/run.sh PAGE.html [DEMO-CAPTURE CADENCE-FIGURES] [web_test.py's options: --all, --only GROUPS]
# The browsers, the PulseAudio server that stands for a sound device and the Python modules
# the tests use (the browser group of scripts/debian-packages.txt) are installed from Debian
# when they are missing; when they cannot be, the tests fail and say why. CHROMIUM and FIREFOX
# name other binaries of Debian's.
set -eu
cd "$(dirname "$0")/../.."
. scripts/steps.sh
page="$1"
shift
capture=build/tools/capture/demo-capture
figures=build/tools/cadence/cadence-figures
given=""
if [ "$#" -ge 2 ] && [ "${1#--}" = "$1" ]; then
    capture="$1"
    figures="$2"
    given=yes
    shift 2
fi

chromium="${CHROMIUM:-chromium}"
firefox="${FIREFOX:-firefox-esr}"
installed=yes
scripts/install-packages.sh browser || installed=""
for binary in "$chromium" "$firefox"; do
    if [ -z "$installed" ] || ! command -v "$binary" > /dev/null; then
        echo "web tests: cannot run: the browser group's packages, $binary among them, are not installed and cannot be installed here" >&2
        exit 1
    fi
done
# The frame and music references come from the native capture tool, the page's icon from its
# build; the canvas is compared with Pillow, which Debian's own Python has (python3-pil).
if [ -z "$given" ]; then
    scripts/install-packages.sh watch
    build_programs "the native capture tool, the icon and the cadence figures" demo-capture icons cadence-figures
fi
icon="$(dirname "$capture")/../../icons/quobind-32.png"
# The sound output's renderer on its own, under node, before the browsers play it.
node tests/web/renderer_test.js
node tests/web/address_test.js
exec /usr/bin/python3 tests/web/web_test.py --page "$page" --capture "$capture" \
    --chromium "$(command -v "$chromium")" --firefox "$(command -v "$firefox")" --icon "$icon" \
    --cadence-figures "$figures" --work "$(dirname "$page")/web-test" "$@"
