#!/usr/bin/env bash
# What one more note costs the program at start-up in system calls, X round
# trips and events it posts to itself, counted rather than timed, so that
# the figures do not depend on how busy the machine is. On a private
# virtual desktop (Xvfb + openbox, no tray host), from exec until every note
# is drawn (the probe then kills the program), a start with N notes
# (default 100) and one with a single note:
#   - system calls of every thread, by name (strace -f -c);
#   - waits for an X reply and request checks (bench/xcbcount.c; these
#     until the program has ended, as it is sent SIGTERM once all are drawn);
#   - events posted with QCoreApplication::postEvent, by type, and wake-ups
#     of the event loop, by thread (uprobes; only as root with perf).
# Each is printed per added note: (count at N - count at 1) / (N - 1).
#
#   bench/wakeups.sh [N]
#
# WAKEUPS_ENV="NAME=VALUE ..." runs the program with those variables set (to
# compare, say, QT_NO_GLIB=1). Leaves the raw counts in
# build/bench/wakeups/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/bench"
out="${WAKEUPS_OUT:-$root/build/bench/wakeups}"
read -r -a extra_env <<<"${WAKEUPS_ENV:-}"

# shellcheck source=lib.sh
source "$here/lib.sh"
bench_notes_arg 100 "$@"
bench_prepare strace linux-perf
cc -O2 -Wall -shared -fPIC -o "$bench_bin/xcbcount.so" "$here/xcbcount.c" -ldl
bench_start_work tackbloom-wakeups
mkdir -p "$out"
desktop_start --no-tray

# Runs the program with COUNT notes under a command (the words after the
# ending) until every note is drawn; then kills it (--kill), or ends it with
# SIGTERM (--term) for counts it reports as it exits.
#   run_counted COUNT --kill|--term WRAPPER...
run_counted() {
    local count=$1 ending=()
    [ "$2" = --term ] || ending=(--kill)
    shift 2
    rm -rf "$work/app"
    mkdir -p "$work/app/home"
    cp "$bench_build/tackbloom" "$work/app/"
    bench_make_records "$work/app/Notes" "$count"
    (cd "$work/app" && env HOME="$work/app/home" "${extra_env[@]}" "$bench_bin/probe" \
        --count "$count" --timeout $((60 + count)) --draw-timeout 60 --settle 0 --idle 0 \
        "${ending[@]}" -- "$@" ./tackbloom >"$out/probe-$count.txt")
}

# Prints "NAME per-note" for NAME COUNT lines in two files, largest first.
per_note() {
    awk -v n="$n" 'NR == FNR { one[$1] = $2; next }
        { d = ($2 - one[$1]) / (n - 1); if (d >= 0.05) printf "%s %.1f\n", $1, d }' "$1" "$2" |
        sort -k2,2 -g -r
}

echo "Per added note, $n notes against 1${WAKEUPS_ENV:+ (with $WAKEUPS_ENV)}:"

# System calls.
for count in 1 "$n"; do
    run_counted "$count" --kill strace -f -c -o "$out/strace-$count.txt"
    # "% time, seconds, usecs/call, calls, [errors,] name", and a total.
    awk '$1 ~ /^[0-9.]+$/ { print $NF, $4 }' "$out/strace-$count.txt" >"$out/syscalls-$count.txt"
done
echo
echo "System calls (strace -f -c):"
per_note "$out/syscalls-1.txt" "$out/syscalls-$n.txt" | head -n 12 | sed 's/^/  /'

# X round trips.
for count in 1 "$n"; do
    rm -f "$out/xcb-$count.txt"
    run_counted "$count" --term env XCBCOUNT_OUT="$out/xcb-$count.txt" LD_PRELOAD="$bench_bin/xcbcount.so"
    grep '^tackbloom ' "$out/xcb-$count.txt" | tr ' =' '\n ' | sed 1d >"$out/roundtrips-$count.txt"
done
echo
echo "X round trips:"
per_note "$out/roundtrips-1.txt" "$out/roundtrips-$n.txt" | sed 's/^/  /'

# Posted events and wake-ups of the event loop: uprobes on Qt's own functions.
echo
if [ "$(id -u)" -ne 0 ] || ! command -v perf >/dev/null; then
    echo "Posted events: skipped (uprobes need root and perf)"
    exit 0
fi
core="$(readlink -f "$(ldd "$bench_build/tackbloom" | awk '/libQt6Core\.so/ { print $3 }')")"
addr_of() { nm -D --defined-only "$core" | awk -v s="$1" '!found && $3 ~ "^" s "(@|$)" { print "0x" $1; found = 1 }'; }
post="$(addr_of _ZN16QCoreApplication9postEventEP7QObjectP6QEventi)"
wake_glib="$(addr_of _ZN20QEventDispatcherGlib6wakeUpEv)"
wake_unix="$(addr_of _ZN20QEventDispatcherUNIX6wakeUpEv)"
bench_on_exit() { perf probe -q -d 'tb_wakeups:*' 2>/dev/null || true; }
bench_on_exit
# The event's type is the 16 bits after its virtual table pointer.
perf probe -q -x "$core" -a "tb_wakeups:post=$post type=+8(%si):u16"
perf probe -q -x "$core" -a "tb_wakeups:wake_glib=$wake_glib"
perf probe -q -x "$core" -a "tb_wakeups:wake_unix=$wake_unix"
for count in 1 "$n"; do
    run_counted "$count" --kill perf record -q -e 'tb_wakeups:*' -o "$out/posts-$count.data" --
    perf script -i "$out/posts-$count.data" -F comm,event,trace 2>/dev/null |
        awk '/:post:/ { sub(/.*type=/, ""); c["event-type-" $1]++; next }
             /:wake_/ { c["wake-up-by-" ($1 == "tackbloom" ? "main" : $1) "-thread"]++ }
             END { for (k in c) print k, c[k] }' >"$out/posts-$count.txt"
done
echo "Posted events by type (QEvent::Type) and wake-ups of the event loop:"
per_note "$out/posts-1.txt" "$out/posts-$n.txt" | sed 's/^/  /'
