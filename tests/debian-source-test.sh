#!/bin/sh
# Which revision scripts/debian-source.sh fetches, against stand-ins for dpkg-query, apt-cache,
# apt-get and dpkg-source (dpkg itself compares the versions):
#     tests/debian-source-test.sh SOURCE-DIR
# The installed revision when the archive serves it, else the newest later revision of the same
# upstream version (the next newest when the archive lists one it does not deliver), never an
# older one or another upstream version; a folder unpacked before is
# taken only at the installed revision or a later one.
set -u
script="$1/scripts/debian-source.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
failures=0

# The stand-ins read the case from INSTALLED (the source's version) and SERVED (the versions
# the archive serves), and note each download in $work/fetched.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
case "$2" in *Package*) echo libexample ;; *) echo "$INSTALLED" ;; esac
STUB
cat > "$work/bin/apt-cache" <<'STUB'
#!/bin/sh
for v in $SERVED; do printf 'Package: libexample\nVersion: %s\n\n' "$v"; done
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
for a in "$@"; do last="$a"; done
case " $* " in
    *" update "*) exit 0 ;;
    *" source "*) version=${last#*=}
        case " ${UNDELIVERED:-} " in *" $version "*) echo "404  Not Found"; exit 100 ;; esac
        echo "$version" >> "$WORK/fetched"; echo "$version" > "x_${version#*:}.dsc" ;;
esac
STUB
cat > "$work/bin/dpkg-source" <<'STUB'
#!/bin/sh
mkdir "$3" && cat ./*.dsc > "$3/version"
STUB
chmod +x "$work/bin"/*

# check WHAT INSTALLED SERVED UNPACKED-BEFORE EXPECTED: EXPECTED is the folder printed (its
# version), or "fails" with the words the failure must say.
check() {
    what="$1" installed="$2" served="$3" before="$4" expected="$5"
    out="$work/out"
    rm -rf "$out" "$work/fetched"
    mkdir -p "$out/src"
    for v in $before; do mkdir "$out/src/libexample-$v"; done
    printed=$(PATH="$work/bin:$PATH" WORK="$work" INSTALLED="$installed" SERVED="$served" \
        sh "$script" "$out" libexample-dev 2> "$work/errors")
    status=$?
    case "$expected" in
        fails*)
            if [ "$status" -eq 0 ] || ! grep -q "${expected#fails }" "$work/errors"; then
                echo "FAIL: $what: expected a failure that says \"${expected#fails }\"; status $status, printed $printed:"
                cat "$work/errors"
                failures=$((failures + 1))
            fi ;;
        *)
            if [ "$status" -ne 0 ] || [ "$printed" != "$out/src/libexample-$expected" ]; then
                echo "FAIL: $what: expected libexample-$expected; status $status, printed $printed:"
                cat "$work/errors"
                failures=$((failures + 1))
            fi ;;
    esac
}

check "the installed revision, served" 1.6-2+deb12u4 "1.6-2+deb12u3 1.6-2+deb12u4 1.6-2+deb12u5" "" 1.6-2+deb12u4
check "the installed revision gone, newer ones served" 1.6-2+deb12u4 "1.6-2+deb12u3 1.6-2+deb12u6 1.6-2+deb12u5" "" \
    1.6-2+deb12u6
UNDELIVERED="1.6-2+deb12u6" check "the newest listed but not delivered" 1.6-2+deb12u4 \
    "1.6-2+deb12u3 1.6-2+deb12u6 1.6-2+deb12u5" "" 1.6-2+deb12u5
UNDELIVERED="1.6-2+deb12u5 1.6-2+deb12u6" check "no later revision delivered" 1.6-2+deb12u4 \
    "1.6-2+deb12u6 1.6-2+deb12u5" "" "fails nor a later revision of 1.6"
check "only older revisions served" 1.6-2+deb12u6 "1.6-2+deb12u5 1.6-2+deb12u4" "" \
    "fails nor a later revision of 1.6 (it serves: 1.6-2+deb12u4 1.6-2+deb12u5)"
check "only another upstream version served" 1.6-2 "1.7-1" "" "fails the archive does not serve the source"
check "an epoch" 1:2.0-1 "1:2.0-2 1:1.9-5" "" 2.0-2
check "unpacked before at the installed revision" 1.6-2+deb12u4 "" "1.6-2+deb12u4 1.6-2+deb12u5" 1.6-2+deb12u4
check "unpacked before at a later revision" 1.6-2+deb12u4 "" "1.6-2+deb12u3 1.6-2+deb12u5" 1.6-2+deb12u5
check "unpacked before at an older revision only" 1.6-2+deb12u5 "1.6-2+deb12u5" "1.6-2+deb12u4" 1.6-2+deb12u5

[ "$failures" -eq 0 ] || exit 1
echo "debian-source.sh chooses its revisions as it should"
