#!/usr/bin/env bash
# How much of Tackbloom's start-up CPU per note is Qt's own: the program
# against bench/bench_qtwindows.cpp (N note-sized Qt windows holding nothing,
# three plain child widgets, or those and a QPlainTextEdit) and the floor
# (bench/floor.c, plain Xlib), on a private virtual desktop (Xvfb + openbox,
# no tray host). Each is started with 1 and with N notes (default 100), the
# kinds taking turns, and the probe reads its CPU time (all threads, 10 ms
# ticks) from exec until every window is drawn. Prints per kind the median
# CPU at 1 and at N and the CPU per added window: (at N - at 1) / (N - 1).
#
#   bench/qtwindows.sh [N]
#
# QTWINDOWS_RUNS sets the runs per kind and size (default 5). Leaves the raw
# figures in build/bench/qtwindows/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/bench"
runs=${QTWINDOWS_RUNS:-5}
out="${QTWINDOWS_OUT:-$root/build/bench/qtwindows}"
kinds=(tackbloom text children bare floor)

# shellcheck source=lib.sh
source "$here/lib.sh"
bench_notes_arg 100 "$@"
bench_prepare
cmake --build "$bench_build" --target bench_qtwindows
bench_start_work tackbloom-qtwindows
mkdir -p "$out"
: >"$out/raw.txt"
desktop_start --no-tray

# Prints the CPU until drawn (ms) of one start of KIND with COUNT windows.
#   run_one KIND COUNT
run_one() {
    local kind=$1 count=$2 cmd
    rm -rf "$work/app"
    mkdir -p "$work/app/home"
    case $kind in
    tackbloom)
        bench_make_records "$work/app/Notes" "$count"
        cp "$bench_build/tackbloom" "$work/app/"
        cmd=(./tackbloom)
        ;;
    floor)
        bench_make_records "$work/app/Notes" "$count"
        cmd=("$bench_bin/floor" "$work/app/Notes")
        ;;
    *) cmd=("$bench_bin/bench_qtwindows" "$kind" "$count") ;;
    esac
    (cd "$work/app" && HOME="$work/app/home" "$bench_bin/probe" --count "$count" \
        --timeout $((60 + count)) --draw-timeout 60 --settle 0 --idle 0 --kill -- "${cmd[@]}") |
        awk -F= '$1 == "drawn_cpu_ms" { print $2 }'
}

for ((r = 1; r <= runs; r++)); do
    for count in 1 "$n"; do
        for kind in "${kinds[@]}"; do
            echo "$kind $count $(run_one "$kind" "$count")" >>"$out/raw.txt"
        done
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "CPU until every window is drawn (ms, median of $runs), and per added window:"
echo
echo "| kind | 1 window | $n windows | per added window (ms) |"
echo "|---|---:|---:|---:|"
for kind in "${kinds[@]}"; do
    one=$(awk -v k="$kind" '$1 == k && $2 == 1 { print $3 }' "$out/raw.txt" | median)
    many=$(awk -v k="$kind" -v n="$n" '$1 == k && $2 == n { print $3 }' "$out/raw.txt" | median)
    per=$(awk -v a="$one" -v b="$many" -v n="$n" 'BEGIN { printf "%.2f", (b - a) / (n - 1) }')
    echo "| $kind | $one | $many | $per |"
done
