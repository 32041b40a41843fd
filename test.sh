#!/bin/sh
# Builds the project and runs every test, in stages: plain (the default preset's build and
# tests), asan (AddressSanitizer and UndefinedBehaviorSanitizer), tsan (ThreadSanitizer: the
# music clock, the sound outputs, the show in real time and captured), windows (the Windows
# build, its programs under Wine), fuzz (a bounded run of the PCX loader's fuzzer), web (the
# browser page in headless Chromium and Firefox) and release (two releases of the commit, in
# different folders, give the same bytes). Every stage must run and pass; SKIP names those you
# choose to leave out (SKIP="windows web" ./test.sh), and the last line counts them.
set -eu
cd "$(dirname "$0")"
. scripts/steps.sh
stages="plain asan tsan windows fuzz web release"
for stage in ${SKIP:-}; do
    case " $stages " in *" $stage "*) ;; *) echo "test.sh: SKIP names no stage $stage (the stages: $stages)" >&2; exit 2 ;; esac
done

# The packages the stages to run need, in one install.
groups="watch record test"
skipped() { case " ${SKIP:-} " in *" $1 "*) return 0 ;; *) return 1 ;; esac; }
skipped windows || groups="$groups windows wine"
skipped web || groups="$groups web browser"
skipped release || groups="$groups windows web release"
# shellcheck disable=SC2086
scripts/install-packages.sh $groups || {
    echo "test.sh: the packages the stages need cannot be installed (above), so no stage ran"
    exit 1
}

plain() {
    configure default
    build default 1000 "build/: the programs, the tools, the tests and the benchmarks"
    ctest --preset default -j "$jobs"
}
asan() {
    configure asan
    build asan 1000 "build-asan/: the same with AddressSanitizer and UndefinedBehaviorSanitizer"
    ctest --preset asan -j "$jobs"
}
tsan() {
    configure tsan
    build tsan 500 "build-tsan/: what runs threads, with ThreadSanitizer"
    ctest --preset tsan -j "$jobs"
}
windows() {
    ./windows.sh
    # Its tests run the native capture tool beside the Windows one.
    configure default
    build default 300 "the Windows build's tests" wine_tests
    WINEPREFIX="$PWD/build-windows/wine" DEMO_WINDOWS_ZIP="$PWD/build-windows/quobind-windows.zip" \
        DEMO_MESSAGE_BOX_READER="$PWD/build-windows/tests/windows/read-message-box.exe" \
        DEMO_LIBRETRO_RUNNER="$PWD/build-windows/tests/windows/run-libretro-core.exe" \
        DEMO_LIBRETRO_DLL="$PWD/build-windows/programs/quobind_libretro.dll" build/tests/wine_tests
}
fuzz() {
    tests/fuzz-pcx.sh 20
}
web() {
    ./web.sh --test
}
release() {
    tests/release-test.sh
}

passed=0 skipped_count=0
for stage in $stages; do
    if skipped "$stage"; then
        echo "== $stage: skipped, as SKIP asks"
        skipped_count=$((skipped_count + 1))
        continue
    fi
    echo "== $stage"
    started=$(date +%s)
    set +e
    ( set -e; "$stage" )
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
        echo "test.sh: the $stage stage failed"
        echo "stages: $passed passed, 1 failed, $skipped_count skipped"
        exit 1
    fi
    echo "== $stage passed in $(( $(date +%s) - started )) s"
    passed=$((passed + 1))
done
[ "$skipped_count" -eq 0 ] || echo "Skipped at your asking: $SKIP"
echo "stages: $passed passed, 0 failed, $skipped_count skipped"
