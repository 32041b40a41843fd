#!/bin/sh
# with-x-display.sh COMMAND...: runs COMMAND on a virtual X display of its own (Xvfb, one
# 1280x1024 screen). Xvfb picks the number itself among the free ones and reports it
# (-displayfd), so checks run at once on one machine, from one checkout or several, never
# meet on a display. The server ends with COMMAND, whose exit status this is.
set -eu
work="$(mktemp -d)"
server=""
: > "$work/display"
trap '[ -z "$server" ] || { kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; }; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > "$work/server.log" 2>&1 &
server=$!
# The number is whole once its line ends; the server writes it when it accepts clients.
waited=0
until [ "$(wc -l < "$work/display")" -ge 1 ]; do
    if ! kill -0 "$server" 2> /dev/null || [ "$waited" -ge 200 ]; then
        echo "with-x-display.sh: Xvfb did not start:" >&2
        cat "$work/server.log" >&2
        exit 1
    fi
    sleep 0.05
    waited=$((waited + 1))
done
status=0
DISPLAY=":$(cat "$work/display")" "$@" || status=$?
exit "$status"
