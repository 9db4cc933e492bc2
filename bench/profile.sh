#!/usr/bin/env bash
# Profiles Tackbloom's start-up with N notes (default 500) on a private
# virtual desktop (Xvfb + openbox, no tray host):
#   - perf record (DWARF call graphs) of the program from exec until every
#     note window is mapped; then the program is killed, so nothing of the
#     shutdown is in the profile;
#   - at the same time a system-wide perf record, read for the desktop's own
#     X server and window manager only, and the same for the floor
#     (bench/floor.c) with as many windows: what the program makes the X
#     server and the window manager do beyond what plain windows cost;
#   - perf record of the shutdown: the probe sends SIGTERM a few seconds
#     after the windows appear and perf, attached to the running program by
#     then, samples until it has ended with every note saved;
#   - heaptrack of the same start-up, for where the memory goes (when
#     heaptrack is installed; PROFILE_HEAPTRACK=0 skips it).
#
#   bench/profile.sh [N]
#
# Writes build/bench/profile/: perf.data, perf-self.txt (functions by their
# own samples), perf-children.txt (functions with what they call),
# perf-threads.txt (threads and libraries), shutdown-children.txt and
# shutdown-self.txt (the same for the shutdown), xserver-tackbloom.txt and
# xserver-floor.txt (Xvfb's and openbox's functions), heaptrack.txt (peak
# memory by allocation site), and the probe's figures for each run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/bench"
n=${1:-500}
out="${PROFILE_OUT:-$root/build/bench/profile}"

# shellcheck source=lib.sh
source "$here/lib.sh"
bench_prepare linux-perf heaptrack
mkdir -p "$out"

work="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-profile.XXXXXX")"
# shellcheck source=../tests/e2e/desktop.sh
source "$root/tests/e2e/desktop.sh"
cleanup() {
    desktop_stop
    rm -rf "$work"
}
trap cleanup EXIT

# A program folder with n notes, as bench/run.sh makes them.
fresh_folder() {
    rm -rf "$work/app"
    mkdir -p "$work/app/home"
    cp "$bench_build/tackbloom" "$work/app/"
    bench_make_records "$work/app/Notes" "$n"
}

desktop_start --no-tray

# System-wide samples (no call graphs) while a command runs, kept for the
# desktop's X server and window manager.
#   desktop_profile NAME -- PROBE ARGS...
desktop_profile() {
    local name=$1
    shift 2
    perf record -q -a -F 999 -o "$out/xserver-$name.data" >"$out/xserver-$name.log" 2>&1 &
    local perf_pid=$!
    sleep 2 # perf is sampling by now
    "$@"
    kill -INT "$perf_pid"
    wait "$perf_pid" || true
    perf report -i "$out/xserver-$name.data" --pid "$_desktop_xvfb_pid,$_desktop_wm_pid" --percentage relative \
        --no-children --sort comm,dso,symbol --stdio --percent-limit 0.5 2>/dev/null |
        grep -v '^$' >"$out/xserver-$name.txt" || true
}

echo "== perf record: start-up with $n notes"
fresh_folder
# The probe kills the program once all windows are mapped; perf then writes
# its data and ends.
desktop_profile tackbloom -- bash -c '
    cd "$1" && HOME="$1/home" "$2" --count "$3" --timeout $((120 + $3)) --idle 0 --kill \
        --watch "xvfb=$4" --watch "openbox=$5" --log "$6/perf-record.log" \
        -- perf record -F 1999 --call-graph dwarf,16384 -o "$6/perf.data" "$1/tackbloom"' \
    _ "$work/app" "$bench_bin/probe" "$n" "$_desktop_xvfb_pid" "$_desktop_wm_pid" "$out" |
    tee "$out/perf-probe.txt"
perf report -i "$out/perf.data" --no-children --sort dso,symbol --stdio --percent-limit 0.4 \
    2>/dev/null | grep -v '^$' >"$out/perf-self.txt" || true
perf report -i "$out/perf.data" --children --sort symbol --stdio -g none --percent-limit 1.5 \
    2>/dev/null | grep -v '^$' >"$out/perf-children.txt" || true
perf report -i "$out/perf.data" --no-children --sort comm,dso --stdio -g none --percent-limit 0.5 \
    2>/dev/null | grep -v '^$' >"$out/perf-threads.txt" || true
echo "-- functions by their own samples (top 40):"
grep -E '^ +[0-9]' "$out/perf-self.txt" | head -40
echo "-- functions with what they call (top 60):"
grep -E '^ +[0-9]' "$out/perf-children.txt" | head -60

echo "== the floor with $n windows, for the X server's and window manager's share"
rm -rf "$work/floor"
bench_make_records "$work/floor/Notes" "$n"
desktop_profile floor -- "$bench_bin/probe" --count "$n" --timeout $((120 + n)) --idle 0 --kill \
    --watch "xvfb=$_desktop_xvfb_pid" --watch "openbox=$_desktop_wm_pid" \
    -- "$bench_bin/floor" "$work/floor/Notes" | tee "$out/floor-probe.txt"
for name in tackbloom floor; do
    echo "-- Xvfb and openbox while $name starts (top 25):"
    grep -E '^ +[0-9]' "$out/xserver-$name.txt" | head -25
done

echo "== perf record: shutdown with $n notes"
fresh_folder
(cd "$work/app" && HOME="$work/app/home" "$bench_bin/probe" --count "$n" --timeout $((120 + n)) \
    --settle 4 --idle 0 -- "$work/app/tackbloom" >"$out/shutdown-probe.txt") &
probe_pid=$!
# Attach once every window is drawn; the program is idle until SIGTERM, so
# the samples are the shutdown's.
for ((i = 0; i < 10 * (120 + n); i++)); do
    grep -q '^drawn_ms=' "$out/shutdown-probe.txt" 2>/dev/null && break
    sleep 0.1
done
program_pid="$(pgrep -f "^$work/app/tackbloom" | head -1 || true)"
if [ -n "$program_pid" ]; then
    perf record -F 4999 --call-graph dwarf,16384 -p "$program_pid" -o "$out/shutdown.data" \
        >"$out/shutdown-record.log" 2>&1 &
    perf_pid=$!
fi
wait "$probe_pid" || true
[ -z "${perf_pid:-}" ] || wait "$perf_pid" || true
grep -E '^(shutdown_ms|exit)=' "$out/shutdown-probe.txt" || true
if [ -s "$out/shutdown.data" ]; then
    perf report -i "$out/shutdown.data" --no-children --sort dso,symbol --stdio --percent-limit 0.5 \
        2>/dev/null | grep -v '^$' >"$out/shutdown-self.txt" || true
    perf report -i "$out/shutdown.data" --children --sort symbol --stdio -g none --percent-limit 1.5 \
        2>/dev/null | grep -v '^$' >"$out/shutdown-children.txt" || true
    echo "-- shutdown: functions with what they call (top 40):"
    grep -E '^ +[0-9]' "$out/shutdown-children.txt" | head -40
fi

if [ "${PROFILE_HEAPTRACK:-1}" = 1 ] && command -v heaptrack >/dev/null; then
    echo "== heaptrack: start-up with $n notes"
    fresh_folder
    rm -f "$out"/heaptrack.*
    (cd "$work/app" && HOME="$work/app/home" "$bench_bin/probe" --count "$n" --timeout $((300 + 2 * n)) \
        --idle 0 --settle 3 --kill --log "$out/heaptrack-record.log" \
        -- heaptrack -o "$out/heaptrack.tackbloom" "$work/app/tackbloom") |
        tee "$out/heaptrack-probe.txt"
    data="$(ls "$out"/heaptrack.tackbloom*.zst "$out"/heaptrack.tackbloom*.gz 2>/dev/null | head -1 || true)"
    if [ -n "$data" ]; then
        heaptrack_print -f "$data" --print-peaks 1 --print-allocators 0 --print-temporary 0 \
            --print-leaks 0 --peak-limit 25 --merge-backtraces 1 >"$out/heaptrack.txt" 2>&1 || true
        sed -n '/^PEAK MEMORY CONSUMERS/,$p' "$out/heaptrack.txt" | grep -E '^[0-9]|peak|^ *[0-9.]+[KMG]?B? ' | head -40
        tail -n 12 "$out/heaptrack.txt"
    fi
fi
echo "Profiles: $out"
