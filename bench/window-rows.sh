# The window's rows of the speed table, read by bench/speed-table.sh (with its run, median,
# middle, ratio, row, percent and start_display): window_rows CPUS CPUS2.
#  - the show's first 30 s in real time in a window of each size beside the window's floor
#    drawing as many pictures, 60 a second (Xvfb reports no refresh rate, and the window then
#    presents at 60), in a window of the same size, on the CPUs of CPUS;
#  - at 3840x2160 fullscreen (a 2880x2160 picture) on the two CPUs of CPUS2, the presents'
#    median and 95th percentile (DEMO_STATS), plain and with the CRT look, drawn in one part
#    and in one a CPU (DEMO_DRAW_PARTS);
#  - the same, the refreshes missed in 60 s with the window's display taken for one at 60 Hz
#    and at 120 Hz (DEMO_REFRESH_HZ), by the window's own count.
window_seconds=30
window_sizes="640x480 960x720 1280x960 1920x1440 2880x2160 3840x2880"

# presents OUT SECONDS DISPLAY CPUS [ENV...] -- ARGS...: runs the show-without-title with ARGS
# for SECONDS, ended by SIGTERM, and appends to OUT the presents' median and 95th percentile
# in ms and the refreshes and those missed, as DEMO_STATS gives them.
presents() {
    out="$1" seconds="$2" on="$3" cores="$4"
    shift 4
    vars=""
    while [ "$1" != -- ]; do vars="$vars $1"; shift; done
    shift
    # shellcheck disable=SC2086
    env DISPLAY="$on" SDL_AUDIODRIVER=none DEMO_STATS=1 $vars timeout -s TERM --preserve-status "$seconds" \
        taskset -c "$cores" "$bin/programs/demo-vga" --no-settings "$@" > /dev/null 2> "$work/stats.txt" || :
    p50=$(sed -n 's/.*(half within \([0-9.]*\) ms, 95% within \([0-9.]*\) ms).*/\1/p' "$work/stats.txt")
    p95=$(sed -n 's/.*(half within \([0-9.]*\) ms, 95% within \([0-9.]*\) ms).*/\2/p' "$work/stats.txt")
    refreshes=$(sed -n 's/.* \([0-9]*\) display refreshes, \([0-9]*\) of them missed.*/\1 \2/p' "$work/stats.txt")
    echo "${p50:-0} ${p95:-0} ${refreshes:-0 0}" >> "$out"
}

window_rows() {
    start_display sizes 3840x2880
    sizes_display="$display"
    start_display uhd 3840x2160
    uhd_display="$display"
    mkdir -p "$work/window"
    cd "$work/window"
    for size in $window_sizes; do
        : > "$work/size-$size.a"
        : > "$work/size-$size.b"
        i=0
        while [ "$i" -lt "$rounds" ]; do
            set -- "run \"\$work/size-$size.a\" '' -- env DISPLAY=$sizes_display SDL_AUDIODRIVER=none timeout -s TERM --preserve-status $window_seconds taskset -c $1 $bin/programs/demo --no-settings --window $size" \
                "run \"\$work/size-$size.b\" '' -- env DISPLAY=$sizes_display taskset -c $1 $bin/bench/window_floor rows $window_seconds $((window_seconds * 60)) $size" "$1" "$2"
            if [ $((i % 2)) -eq 0 ]; then eval "$1"; eval "$2"; else eval "$2"; eval "$1"; fi
            shift 2
            i=$((i + 1))
        done
        row "the show's first $window_seconds s in real time in a $size window, the process" \
            "$(percent "$(median "$work/size-$size.a" cpu)" "$(median "$work/size-$size.a" 1)")" \
            "$(percent "$(median "$work/size-$size.b" cpu)" "$(median "$work/size-$size.b" 1)")" "$(ratio "size-$size" cpu)" \
            "\`build-bench/programs/demo --no-settings --window $size\`, ended by SIGTERM after $window_seconds s, beside \`build-bench/bench/window_floor rows $window_seconds $((window_seconds * 60)) $size\`, each under \`taskset -c\` on a 3840x2880 Xvfb"
    done
    for look in plain crt; do
        flag=""
        [ "$look" = crt ] && flag=--crt
        for parts in 1 2; do
            : > "$work/uhd-$look-$parts"
            i=0
            while [ "$i" -lt "$rounds" ]; do
                presents "$work/uhd-$look-$parts" "$window_seconds" "$uhd_display" "$2" DEMO_DRAW_PARTS=$parts -- --fullscreen $flag
                i=$((i + 1))
            done
            what="one thread"
            [ "$parts" = 1 ] || what="$parts threads"
            row "presenting at 3840x2160 fullscreen (a 2880x2160 picture) on 2 cores, $look, $what" \
                "p50 $(awk '{ print $1 }' "$work/uhd-$look-$parts" | middle range) ms, p95 $(awk '{ print $2 }' "$work/uhd-$look-$parts" | middle range) ms" \
                "" "" \
                "\`DEMO_STATS=1 DEMO_DRAW_PARTS=$parts build-bench/programs/demo-vga --no-settings --fullscreen $flag\` under \`taskset -c\` on a 3840x2160 Xvfb, the show's first $window_seconds s, each round's median and 95th percentile"
        done
        for hz in 60 120; do
            : > "$work/missed-$look-$hz"
            presents "$work/missed-$look-$hz" 60 "$uhd_display" "$2" DEMO_REFRESH_HZ=$hz -- --fullscreen $flag
            row "refreshes missed at 3840x2160 fullscreen at $hz Hz on 2 cores, $look" \
                "$(awk '{ printf "%d of %d", $4, $3 }' "$work/missed-$look-$hz")" "" "" \
                "\`DEMO_STATS=1 DEMO_REFRESH_HZ=$hz build-bench/programs/demo-vga --no-settings --fullscreen $flag\` under \`taskset -c\` on a 3840x2160 Xvfb, the show's first 60 s, the window's count (a refresh that went by while the show held the window, or whose picture was drawn after its scan-out)"
        done
    done
    cd "$work"
}
