#!/bin/sh
# The Windows zip's README.txt (tools/readme makes it from docs/windows.md) as its reader meets
# it in Notepad: plain text with no Markdown left in it, no link to a page the zip does not
# hold, lines of at most 78 characters, and every option and key the programs' --help names.
#     tests/windows-readme-test.sh README.TXT DEMO-PROGRAM
set -eu
readme="$1" demo="$2"
fail() { echo "Windows README test: $*" >&2; exit 1; }
[ -s "$readme" ] || fail "$readme is missing"
for mark in '`' '**' '](' '<!--' '.md' 'docs/'; do
    ! grep -qF -- "$mark" "$readme" || fail "it still has \"$mark\": $(grep -F -- "$mark" "$readme" | head -n 1)"
done
long=$(awk 'length($0) > 78' "$readme" | head -n 1)
[ -z "$long" ] || fail "a line is longer than 78 characters: $long"
# Each option and key as --help lists them, indented by two.
missing=$("$demo" --help | sed -n '/^Options:/,/^PART/p' | grep '^  [^ ]' | sed 's/^  //; s/  .*//' |
    while read -r entry; do grep -qF -- "  $entry" "$readme" || echo "$entry"; done)
[ -z "$missing" ] || fail "it does not name: $(echo $missing)"
echo "Windows README test: passed"
