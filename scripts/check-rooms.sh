#!/bin/sh
# check-rooms.sh [ROOT]: fails, naming each file and include, where a source file of the tree
# at ROOT (default: this checkout) includes a header its room may not, by the table of
# scripts/rooms.txt under ROOT; also where a room has no line in that table.
set -eu
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
table=scripts/rooms.txt
[ -f "$table" ] || { echo "check-rooms.sh: no $table under $root" >&2; exit 2; }
find . -path ./.git -prune -o -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print |
    sed 's|^\./||' | sort | while read -r file; do
    # Every include of the file with its line number, quoted ones and system ones alike.
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" | sed "s|^|$file:|" || true
done | awk -v table="$table" '
function room_of(path,    p) {
    split(path, p, "/")
    if (p[1] == "platform" && p[2] == "outputs") return p[1] "/" p[2] "/" p[3]
    if (p[1] == "platform") return p[1] "/" p[2]
    return p[1]
}
BEGIN {
    while ((getline line < table) > 0) {
        if (line ~ /^[[:space:]]*(#|$)/) continue
        colon = index(line, ":")
        name = substr(line, 1, colon - 1)
        n = split(substr(line, colon + 1), items, " ")
        if (name ~ /^!/) { forbidden[substr(name, 2)] = substr(line, colon + 1); continue }
        known[name] = 1
        for (i = 1; i <= n; i++) allowed[name, items[i]] = 1
    }
    failures = 0
}
{
    # file:line:text
    split($0, f, ":")
    file = f[1]; at = f[2]
    text = substr($0, length(file) + length(at) + 3)
    room = room_of(file)
    if (!(room in known)) {
        if (!(room in told)) { print "check-rooms.sh: the room " room " (" file ") has no line in " table; told[room] = 1; failures++ }
        next
    }
    if (match(text, /<[^>]*>/)) {
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (room in forbidden) {
            n = split(forbidden[room], banned, " ")
            for (i = 1; i <= n; i++)
                if (index(header, banned[i]) == 1) { print file ":" at ": " room " may not include <" header ">"; failures++ }
        }
        next
    }
    if (!match(text, /"[^"]*"/)) next
    header = substr(text, RSTART + 1, RLENGTH - 2)
    # A header beside the file, or one named from the root of the tree.
    if (index(header, "/") == 0 || (getline probe < header) < 0) next
    close(header)
    target = room_of(header)
    if (target == room || allowed[room, "*"] || allowed[room, target] || allowed[room, header]) next
    print file ":" at ": " room " may not include " header " (" table ")"
    failures++
}
END { exit failures > 0 }
'
