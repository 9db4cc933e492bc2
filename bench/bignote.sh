#!/usr/bin/env bash
# Big notes: how long a note of about 1 MiB takes to open and how long a key
# takes to show in it, for each shape of text, beside a note of ordinary size,
# on a private virtual desktop (Xvfb + openbox, no tray host).
#
#   bench/bignote.sh
#
# Shapes (bench/bench_bignote.cpp makes the text):
#   ordinary  a few words on a few lines
#   oneline   1 MiB of letters on one line, with no space at all
#   lines     1 MiB of short lines of words
#   words     1 MiB of long words (8 to 80 letters) with spaces, on one line
# A shape may name its own size as SHAPE:BYTES (lines:10485760: 10 MiB of
# short lines).
#
# For each shape and run:
#   start-up  the program (build/tackbloom) starts in a fresh folder holding
#             the note of that shape and an ordinary note listed after it;
#             timed by bench/probe.c from exec until both windows are mapped
#             and drawn into, and (a second start) until the first of them is
#             drawn: a slow note that held up the other shows in both
#   in-process  bench_bignote opens the note as the program does and types
#             KEYS letters at the start of the text, KEYS in the middle and
#             KEYS at the end: load to first paint, and per key from the
#             press until the text box
#             has repainted (median and max), then the save
#
# Settings (environment):
#   BENCH_SHAPES     which shapes  (default "ordinary oneline lines words lines:10485760")
#   BENCH_RUNS       runs per shape         (default 3)
#   BENCH_KEYS       keys typed at each end (default 50)
#   BENCH_BYTES      size of the big notes  (default 1048576)
#   BENCH_TIMEOUT    seconds one run may take before it counts as failed
#                    (default 300)
#   BENCH_PLATFORMS  Qt platforms for the in-process part (default "xcb";
#                    "offscreen" needs no X server)
#   BENCH_OUT        where results go       (default build/bench/results)
#   BENCH_BIN        another build folder whose tackbloom and
#                    bench/bench_bignote are measured as they are, instead of
#                    building them here (to compare two builds)
#   BENCH_PAUSE_MS   how long the in-process part lets the program run
#                    after the note shows before it types (default 0: at
#                    once)
#   BENCH_NICE       nice level of the desktop and the programs when run as
#                    root (default -10, as bench/run.sh; 0 leaves it alone)
# Results: build/bench/results/bignote-table.md and bignote-raw.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# shellcheck disable=SC2206 # the lists are split on spaces on purpose
shapes=(${BENCH_SHAPES:-ordinary oneline lines words lines:10485760})
runs=${BENCH_RUNS:-3}
keys=${BENCH_KEYS:-50}
bytes=${BENCH_BYTES:-1048576}
limit=${BENCH_TIMEOUT:-300}
# shellcheck disable=SC2206
platforms=(${BENCH_PLATFORMS:-xcb})
out="${BENCH_OUT:-$root/build/bench/results}"
build="$root/build"

# shellcheck source=lib.sh
source "$root/bench/lib.sh"
bench_need_tools Xvfb openbox xdotool xprop xdpyinfo xwininfo cc
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TACKBLOOM_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
if [ -z "${BENCH_BIN:-}" ]; then
    cmake --build "$build" --target tackbloom bench_bignote
fi
mkdir -p "$out" "$build/bench"
cc -O2 -Wall -o "$build/bench/probe" "$root/bench/probe.c" -lX11 -lXdamage

bench_start_work tackbloom-bignote
mkdir -p "$work/bin"
cp "${BENCH_BIN:-$build}/tackbloom" "${BENCH_BIN:-$build}/bench/bench_bignote" "$build/bench/probe" "$work/bin/"
bin="$work/bin"

raw="$out/bignote-raw.txt"
: >"$raw"
record() { echo "$1 $2 $3 $4" >>"$raw"; } # shape run key value

desktop_start --no-tray

# The program from exec until the note of this shape and the ordinary note
# after it are both shown, and until the first of them is.
startup_run() {
    local shape=${1%%:*} size=$bytes r=$2 count key value
    [[ $1 == *:* ]] && size=${1#*:}
    for count in 2 1; do
        local dir="$work/$shape-$r-$count" result status=0
        rm -rf "$dir"
        mkdir -p "$dir/Notes" "$dir/home"
        cp "$bin/tackbloom" "$dir/"
        "$bin/bench_bignote" "$shape" --write "$dir/Notes/a-$shape.txt" "$size"
        printf '%d,%d,2505,3060,"Note\r\nA few words to remember.",10,-2147483640,#FALSE#,3060\r\n' \
            3000 6000 >"$dir/Notes/b-ordinary.txt"
        sync
        result="$(cd "$dir" && HOME="$dir/home" "$bin/probe" --count "$count" --timeout "$limit" \
            --draw-timeout "$limit" --settle 0 --idle 0 --kill --log "$dir/output.log" \
            -- "$dir/tackbloom")" || status=$?
        if ((status != 0)); then
            echo "  $shape run $r start-up ($count windows) FAILED (over ${limit}s?):" >&2
            echo "$result" | sed 's/^/    /' >&2
            record "$1" "$r" "startup_failed_$count" 1
        fi
        while IFS='=' read -r key value; do
            case $key in
            startup_ms | drawn_ms) [ "$value" != -1 ] && record "$1" "$r" "${key}_$count" "$value" ;;
            esac
        done <<<"$result"
        rm -rf "$dir"
    done
}

# Opening and typing in-process, on one platform.
inprocess_run() {
    local shape=$1 size=$bytes r=$2 platform=$3 result status=0 key value
    [[ $shape == *:* ]] && size=${shape#*:}
    result="$(QT_QPA_PLATFORM=$platform timeout "$limit" "$bin/bench_bignote" "${shape%%:*}" "$keys" "$size")" ||
        status=$?
    if ((status != 0)); then
        echo "  $shape run $r in-process ($platform) FAILED (status $status)" >&2
        record "$shape" "$r" "${platform}_failed" 1
    fi
    while IFS='=' read -r key value; do
        case $key in
        *_ms | saved_ok) record "$shape" "$r" "${platform}_$key" "$value" ;;
        esac
    done <<<"$result"
}

for shape in "${shapes[@]}"; do
    for ((r = 1; r <= runs; r++)); do
        echo "$shape: run $r of $runs (load average $(cut -d' ' -f1 /proc/loadavg))" >&2
        startup_run "$shape" "$r"
        for platform in "${platforms[@]}"; do
            inprocess_run "$shape" "$r" "$platform"
        done
    done
done

# ---- the table --------------------------------------------------------------

# Median (min-max) of one measure for one shape.
cell() {
    awk -v s="$1" -v k="$2" '$1 == s && $3 == k { print $4 }' "$raw" | sort -g |
        awk '{ v[++n] = $1 }
            function f(x) { return x >= 100 ? sprintf("%.0f", x) : sprintf("%.3g", x) }
            END {
                if (!n) { printf "–"; exit }
                m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
                printf "%s (%s–%s)", f(m), f(v[1]), f(v[n])
            }'
}

table="$out/bignote-table.md"
{
    echo "Median (min–max) of $runs runs, ${bytes}-byte notes unless a shape says (SHAPE:BYTES); times in ms."
    echo
    printf '| measure |'
    for shape in "${shapes[@]}"; do printf ' %s |' "$shape"; done
    printf '\n|---|'
    for shape in "${shapes[@]}"; do printf -- '---:|'; done
    printf '\n'
    rows=("startup_ms_2:start-up, both notes mapped" "drawn_ms_2:start-up, both notes drawn"
        "drawn_ms_1:start-up, first note drawn")
    for platform in "${platforms[@]}"; do
        rows+=("${platform}_load_ms:$platform: load (read, decode, set text)"
            "${platform}_open_ms:$platform: load to first paint"
            "${platform}_key_start_median_ms:$platform: key at start, median"
            "${platform}_key_start_max_ms:$platform: key at start, max"
            "${platform}_key_middle_median_ms:$platform: key in the middle, median"
            "${platform}_key_middle_max_ms:$platform: key in the middle, max"
            "${platform}_key_end_median_ms:$platform: key at end, median"
            "${platform}_key_end_max_ms:$platform: key at end, max"
            "${platform}_save_ms:$platform: save after typing"
            "${platform}_saved_ok:$platform: saved text as typed (1)")
    done
    for row in "${rows[@]}"; do
        printf '| %s |' "${row#*:}"
        for shape in "${shapes[@]}"; do printf ' %s |' "$(cell "$shape" "${row%%:*}")"; done
        printf '\n'
    done
} >"$table"
cat "$table"
echo "(raw numbers: $raw)" >&2
