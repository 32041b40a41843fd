#!/bin/sh
# The rooms' include rules: the tree keeps them, and a planted include that breaks them fails
# the check with the file, the line and the header named.
#     tests/rooms-test.sh
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
fail() { echo "rooms test: $*" >&2; exit 1; }
"$here/scripts/check-rooms.sh" "$here" || fail "the tree includes across its rooms' rules (above)"

fixture="$(mktemp -d)"
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/scripts" "$fixture/core" "$fixture/platform/outputs/window" "$fixture/platform/machine"
cp "$here/scripts/rooms.txt" "$fixture/scripts/"
: > "$fixture/platform/outputs/window/window.h"
: > "$fixture/platform/machine/pc.h"
printf '#include "platform/machine/pc.h"\n#include <cstdint>\n' > "$fixture/core/fine.cpp"
"$here/scripts/check-rooms.sh" "$fixture" > "$fixture/out.txt" || fail "a fixture within the rules fails: $(cat "$fixture/out.txt")"
printf '#include "platform/machine/pc.h"\n#include "platform/outputs/window/window.h"\n#include <SDL.h>\n' > "$fixture/core/planted.cpp"
mkdir -p "$fixture/newroom"
echo "#include <cstdint>" > "$fixture/newroom/a.h"
if "$here/scripts/check-rooms.sh" "$fixture" > "$fixture/out.txt"; then fail "a planted include passed the check"; fi
for expected in "core/planted.cpp:2: core may not include platform/outputs/window/window.h" \
    "core/planted.cpp:3: core may not include <SDL.h>" "the room newroom (newroom/a.h) has no line"; do
    grep -qF "$expected" "$fixture/out.txt" || fail "the check did not say \"$expected\": $(cat "$fixture/out.txt")"
done
[ "$(wc -l < "$fixture/out.txt")" -eq 3 ] || fail "the check said more than it should: $(cat "$fixture/out.txt")"
echo "rooms test: passed"
