#!/usr/bin/env bash
# How fast Tackbloom takes in what other programs do to its notes folder, on
# a private virtual desktop (Xvfb + openbox, no tray host).
#
#   bench/live.sh
#
# For each number of notes N, each run starts a copy of the program in a
# fresh program folder holding N notes, waits until all N note windows are
# shown, waits a few seconds more, and then, one at a time:
#   changed  K times a note file is replaced as a sync tool delivers it: the
#            new record is written to a hidden temporary file in the folder
#            and renamed over the note; timed until the program logs
#            "took in: NAME"
#   opened   K times a new note file arrives the same way; timed until
#            "opened: NAME"
#   closed   the K new files are removed again; timed until "closed: NAME"
# (so N stays between N and N + K). A pause follows each event, so that every
# one is taken in on its own.
#
# The clock: a small helper (built here from the C below) reads the
# wall-clock time (gettimeofday, microseconds) just before its rename() or
# unlink(), and
# the program stamps each line of its tackbloom.folder log with the same
# clock (QT_MESSAGE_PATTERN, milliseconds, TZ=UTC). The latency is the log
# line's time minus the helper's; the log's times are cut to whole
# milliseconds, so a figure may read up to 1 ms short.
#
# It prints a table (per N and event: how many, median, p90, max in ms) and
# leaves it with the raw numbers in build/bench/results/ (live-table.md,
# live-raw.txt, live-load.txt).
#
# Settings (environment):
#   BENCH_SIZES    numbers of notes                     (default "1 100 500")
#   BENCH_RUNS     runs per size, each a fresh start    (default 5)
#   BENCH_CHANGES  events of each kind per run (K)      (default 20)
#   BENCH_SETTLE   seconds after the windows appear before the first event
#                  (default 3)
#   BENCH_GAP      seconds between one event being taken in and the next
#                  (default 0.5; the program waits 0.1 s for a burst of
#                  changes to end before it looks)
#   BENCH_TIMEOUT  seconds to wait for one event's log line  (default 10)
#   BENCH_OUT      where results go           (default build/bench/results)
#   BENCH_NICE     nice level of the desktop and the program when run as
#                  root (default -10, as bench/run.sh; 0 leaves it alone)
#   BENCH_WAIT_CTEST  1 (default): wait until no ctest process is running
#                  before each size, so that test runs do not share the cores
#   TMPDIR         where the program folders are made
# The program measured is the existing build/tackbloom; it is built (that
# target only) when missing. A default run takes about 10 minutes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# shellcheck disable=SC2206 # the list is split on spaces on purpose
sizes=(${BENCH_SIZES:-1 100 500})
runs=${BENCH_RUNS:-5}
changes=${BENCH_CHANGES:-20}
settle=${BENCH_SETTLE:-3}
gap=${BENCH_GAP:-0.5}
event_timeout=${BENCH_TIMEOUT:-10}
out="${BENCH_OUT:-$root/build/bench/results}"
build="$root/build"

# ---- what it needs ----------------------------------------------------------

# shellcheck source=lib.sh
source "$root/bench/lib.sh"
bench_need_tools Xvfb openbox xdotool xprop xdpyinfo xwininfo cc
if [ ! -x "$build/tackbloom" ]; then
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TACKBLOOM_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
    cmake --build "$build" --target tackbloom
fi
mkdir -p "$out"

bench_start_work tackbloom-live
app_pid=
# shellcheck disable=SC2329 # run by bench_start_work's exit trap
bench_on_exit() {
    if [ -n "$app_pid" ]; then
        kill -KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
}

mkdir -p "$work/bin"
cp "$build/tackbloom" "$work/bin/tackbloom"
# The e2e tests' window lister: the program's managed, viewable windows.
cc -O2 -o "$work/bin/pid-windows" "$root/tests/e2e/pid-windows.c" -lX11
# The stamp helper: prints the wall-clock time taken just before the
# rename or the removal, once that has been done.
cat >"$work/stamp.c" <<'EOF'
#include <stdio.h>
#include <string.h>
#include <sys/time.h>
#include <unistd.h>
int main(int argc, char **argv) {
    struct timeval t;
    int r;
    if (argc == 4 && !strcmp(argv[1], "rename")) {
        gettimeofday(&t, NULL);
        r = rename(argv[2], argv[3]);
    } else if (argc == 3 && !strcmp(argv[1], "remove")) {
        gettimeofday(&t, NULL);
        r = unlink(argv[2]);
    } else {
        fprintf(stderr, "usage: stamp rename FROM TO | stamp remove FILE\n");
        return 2;
    }
    if (r != 0) {
        perror("stamp");
        return 1;
    }
    printf("%lld.%06ld\n", (long long)t.tv_sec, (long)t.tv_usec);
    return 0;
}
EOF
cc -O2 -o "$work/bin/stamp" "$work/stamp.c"

raw="$out/live-raw.txt"
load="$out/live-load.txt"
: >"$raw"
: >"$load"

# ---- waiting ----------------------------------------------------------------

wait_for_tests() {
    [ "${BENCH_WAIT_CTEST:-1}" = 1 ] || return 0
    if pgrep -x ctest >/dev/null; then
        echo "  waiting until no ctest process is running ..."
        while pgrep -x ctest >/dev/null; do sleep 5; done
    fi
}

alive() { [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; }

# Waits until the program shows COUNT note windows; prints the seconds taken.
wait_windows() {
    local count=$1 limit=$2 start=$SECONDS n
    while :; do
        alive || { echo "the program ended" >&2; return 1; }
        n=$("$work/bin/pid-windows" "$app_pid" note | grep -c . || true)
        ((n == count)) && { echo $((SECONDS - start)); return 0; }
        ((SECONDS - start < limit)) || { echo "$n of $count windows after ${limit} s" >&2; return 1; }
        sleep 0.2
    done
}

# The wall-clock time (s since 1970, UTC) of the first line after line FROM
# of LOG that ends in "tackbloom.folder: WHAT"; nothing when there is none.
#   log_time LOG FROM WHAT
log_time() {
    TZ=UTC awk -v from="$2" -v want="tackbloom.folder: $3" '
        NR > from && length($0) > length(want) &&
        substr($0, length($0) - length(want) + 1) == want {
            # 2026-01-31T12:34:56.789 tackbloom.folder: ...
            split($1, dt, "T"); split(dt[1], d, "-"); split(dt[2], t, ":")
            printf("%d%s\n", mktime(d[1] " " d[2] " " d[3] " " t[1] " " t[2] " " int(t[3])),
                   substr(t[3], index(t[3], ".")))
            exit
        }' "$1"
}

# Waits for the log line and records its latency after the stamp T0.
#   await N RUN KIND K LOG FROM WHAT T0
await() {
    local n=$1 r=$2 kind=$3 k=$4 log=$5 from=$6 what=$7 t0=$8 t1="" end=$((SECONDS + event_timeout))
    while :; do
        t1=$(log_time "$log" "$from" "$what")
        [ -n "$t1" ] && break
        if ! alive || ((SECONDS > end)); then
            echo "  N=$n run $r: no \"$what\" in the log" >&2
            echo "$n $r $kind $k missed" >>"$raw"
            return 0
        fi
        sleep 0.05
    done
    awk -v a="$t0" -v b="$t1" -v n="$n" -v r="$r" -v kind="$kind" -v k="$k" \
        'BEGIN { printf("%s %s %s %s %.1f\n", n, r, kind, k, (b - a) * 1000) }' >>"$raw"
}

lines() { wc -l <"$1"; }

# ---- one run ----------------------------------------------------------------

run_one() {
    local n=$1 r=$2
    local dir="$work/live-$n-$r"
    local notes="$dir/Notes" log="$dir/output.log" k i name from t0 shown
    local px=0 py=0 # set by bench_place
    rm -rf "$dir"
    mkdir -p "$dir/home"
    cp "$work/bin/tackbloom" "$dir/"
    bench_make_records "$notes" "$n"
    sync
    (cd "$dir" && HOME="$dir/home" TZ=UTC QT_FORCE_STDERR_LOGGING=1 \
        QT_LOGGING_RULES="tackbloom.folder.info=true" \
        QT_MESSAGE_PATTERN='%{time yyyy-MM-ddTHH:mm:ss.zzz} %{category}: %{message}' \
        exec "$dir/tackbloom" </dev/null >"$log" 2>&1) &
    app_pid=$!
    if ! shown=$(wait_windows "$n" $((60 + n / 4))); then
        echo "  N=$n run $r FAILED: the windows did not appear" >&2
        tail -n 5 "$log" | sed 's/^/    /' >&2
        echo "$n $r failed 0 1" >>"$raw"
        kill -KILL "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
        app_pid=
        return 0
    fi
    sleep "$settle"

    # Changed notes, spread over the folder.
    for ((k = 1; k <= changes; k++)); do
        i=$(((k * 97) % n))
        name="note$(printf %04d "$i").txt"
        bench_place "$i"
        printf '%d,%d,2505,3060,"Note %d\r\nChanged elsewhere (%d, %d).",10,-2147483640,#FALSE#,0\r\n' \
            $((py * 15)) $((px * 15)) "$i" "$r" "$k" >"$notes/.$name.incoming"
        from=$(lines "$log")
        t0=$("$work/bin/stamp" rename "$notes/.$name.incoming" "$notes/$name")
        await "$n" "$r" changed "$k" "$log" "$from" "took in: $name" "$t0"
        sleep "$gap"
    done
    # New notes, at places of their own.
    for ((k = 1; k <= changes; k++)); do
        i=$((n + k - 1))
        name="new$(printf %04d "$k").txt"
        bench_place "$i"
        printf '%d,%d,2505,3060,"New note %d\r\nDropped in.",10,-2147483640,#FALSE#,0\r\n' \
            $((py * 15)) $((px * 15)) "$k" >"$notes/.$name.incoming"
        from=$(lines "$log")
        t0=$("$work/bin/stamp" rename "$notes/.$name.incoming" "$notes/$name")
        await "$n" "$r" opened "$k" "$log" "$from" "opened: $name" "$t0"
        sleep "$gap"
    done
    # The same files removed again.
    for ((k = 1; k <= changes; k++)); do
        name="new$(printf %04d "$k").txt"
        from=$(lines "$log")
        t0=$("$work/bin/stamp" remove "$notes/$name")
        await "$n" "$r" closed "$k" "$log" "$from" "closed: $name" "$t0"
        sleep "$gap"
    done

    local windows
    windows=$("$work/bin/pid-windows" "$app_pid" note | grep -c . || true)
    kill -TERM "$app_pid" 2>/dev/null || true
    local end=$((SECONDS + 60 + n / 10))
    while alive && ((SECONDS < end)); do sleep 0.1; done
    alive && { kill -KILL "$app_pid" 2>/dev/null || true; }
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    local summary
    summary=$(awk -v n="$n" -v r="$r" '$1 == n && $2 == r && $5 != "missed" {
            c[$3]++; if ($5 > m[$3]) m[$3] = $5 }
        END { for (x in c) printf("%s%s %d (max %.0f ms)", s++ ? ", " : "", x, c[x], m[x]) }' "$raw")
    echo "  N=$n run $r: windows after ${shown} s; $summary; $windows windows at the end"
    ((windows == n)) || echo "  N=$n run $r: expected $n windows at the end, saw $windows" >&2
    rm -rf "$dir"
}

# ---- the runs ---------------------------------------------------------------

started=$SECONDS
for n in "${sizes[@]}"; do
    wait_for_tests
    echo "== N = $n ($runs runs, $changes events of each kind per run)"
    echo "N=$n load average before: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$load"
    desktop_start --no-tray
    for ((r = 1; r <= runs; r++)); do
        pgrep -x ctest >/dev/null && echo "N=$n run $r: a ctest process was running" | tee -a "$load"
        run_one "$n" "$r"
    done
    desktop_stop
    echo "N=$n load average after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$load"
done
echo "== runs took $((SECONDS - started)) s"

# ---- the table --------------------------------------------------------------

table="$out/live-table.md"
{
    echo "Latency from just before the rename (removal) until the program's log line saying"
    echo "it took the file in, in ms; $runs runs per N, $changes events of each kind per run."
    echo
    echo "| N | event | taken in | median (ms) | p90 (ms) | max (ms) |"
    echo "|---:|---|---:|---:|---:|---:|"
    for n in "${sizes[@]}"; do
        for kind in "changed:changed file → took in" "opened:new file → opened" "closed:removed file → closed"; do
            label=${kind#*:} kind=${kind%%:*}
            awk -v n="$n" -v k="$kind" '$1 == n && $3 == k { print $5 }' "$raw" |
                awk -v n="$n" -v label="$label" '
                    $1 == "missed" { missed++; next }
                    { v[++c] = $1 }
                    END {
                        if (c == 0) { printf("| %s | %s | 0 of %d | – | – | – |\n", n, label, missed); exit }
                        # sort (insertion; a few hundred values at most)
                        for (i = 2; i <= c; i++) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]; v[j + 1] = x }
                        m = (c % 2) ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2
                        p = int(0.9 * c); if (p < 0.9 * c) p++
                        printf("| %s | %s | %d of %d | %.0f | %.0f | %.0f |\n", n, label, c, c + missed, m, v[p], v[c])
                    }'
        done
    done
} >"$table"
echo
cat "$table"
echo
echo "Results: $out (live-table.md, live-raw.txt, live-load.txt); total $((SECONDS - started)) s"
