#!/usr/bin/env bash
# Benchmarks Tackbloom against xpad (a peer notes program) and against the
# floor (bench/floor.c: plain Xlib windows and plain file reads and writes),
# on a private virtual desktop: Xvfb + openbox, no tray host.
#
#   bench/run.sh
#
# For each number of notes N it makes a fresh program folder per run with N
# notes at distinct places and measures, with bench/probe.c:
#   start-up   exec until all N note windows can be seen (X MapNotify events)
#   peak RSS   VmHWM just before shutdown
#   shutdown   SIGTERM until the process has ended, every note saved
#   idle       CPU time and context switches (all threads) over an idle
#              period that starts a few seconds after the windows appear
# and then the record reader and writer micro-benchmark (MB/s next to
# memcpy). It prints a table (median, min-max) and which targets are met,
# and leaves them with the raw numbers in build/bench/results/.
#
# Settings (environment):
#   BENCH_SIZES      numbers of notes               (default "1 100 500 1000")
#   BENCH_RUNS       runs per program and size      (default 5)
#   BENCH_RUNS_LARGE runs when N >= 1000            (default 3)
#   BENCH_IDLE_RUNS  how many of the runs measure the idle period (default 2;
#                    the others go straight from the settling to shutdown)
#   BENCH_PROGRAMS   which to run     (default "tackbloom xpad floor")
#   BENCH_XPAD_MAX   largest N xpad is run with (default 500: at 1000 notes
#                    xpad needs over a minute to start and minutes to quit)
#   BENCH_SETTLE     seconds after start-up before the idle period (default 3;
#                    Tackbloom saves a changed note 2 s after the change)
#   BENCH_IDLE       length of the idle period in seconds           (default 10)
#   BENCH_MICRO      0 skips the micro-benchmark                     (default 1)
#   BENCH_OUT        where results go               (default build/bench/results)
#   BENCH_NICE       nice level of the desktop and the programs when run as
#                    root (default -10; 0 leaves it alone)
#   TMPDIR           where the program folders are made; the disk there
#                    decides what a durable save costs
# A default run takes about 15 minutes on 2 cores (longer on a busy machine).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/bench"

# shellcheck disable=SC2206 # the list is split on spaces on purpose
sizes=(${BENCH_SIZES:-1 100 500 1000})
runs=${BENCH_RUNS:-5}
runs_large=${BENCH_RUNS_LARGE:-3}
idle_runs=${BENCH_IDLE_RUNS:-2}
# shellcheck disable=SC2206 # the list is split on spaces on purpose
programs=(${BENCH_PROGRAMS:-tackbloom xpad floor})
xpad_max=${BENCH_XPAD_MAX:-500}
settle=${BENCH_SETTLE:-3}
idle=${BENCH_IDLE:-10}
out="${BENCH_OUT:-$root/build/bench/results}"

# ---- what the benchmarks need ----------------------------------------------

# shellcheck source=lib.sh
source "$here/lib.sh"
bench_prepare
bin="$bench_bin"
mkdir -p "$out"

# The desktop and the programs run at a raised priority; all three programs
# get the same.
bench_start_work tackbloom-bench
# One copy of the program for every run, so that a rebuild during the runs
# changes nothing.
mkdir -p "$work/bin"
cp "$bench_build/tackbloom" "$work/bin/tackbloom"

raw="$out/raw.txt"
: >"$raw"

# ---- one run ----------------------------------------------------------------

record() { echo "$1 $2 $3 $4 $5" >>"$raw"; } # N program run key value

# Runs one program once with n notes and records what the probe says.
run_one() {
    local prog=$1 n=$2 r=$3
    local dir="$work/$prog-$n-$r" files pattern
    rm -rf "$dir"
    mkdir -p "$dir/home"
    local cmd=() draw_timeout=30
    case $prog in
    tackbloom)
        cp "$work/bin/tackbloom" "$dir/"
        bench_make_records "$dir/Notes" "$n"
        cmd=("$dir/tackbloom")
        files="$dir/Notes" pattern='*.txt'
        ;;
    xpad)
        bench_make_xpad_home "$dir/home" "$n"
        cmd=(xpad)
        # Most of xpad's drawing does not show as DAMAGE on its top-level
        # windows: only its mapping is timed.
        draw_timeout=0
        files="$dir/home/.config/xpad" pattern='info-*'
        ;;
    floor)
        bench_make_records "$dir/Notes" "$n"
        cmd=("$bin/floor" "$dir/Notes")
        files="$dir/Notes" pattern='*.txt'
        ;;
    esac
    sync
    touch "$dir/start-mark"
    local result status=0 idle_s=$idle
    ((r <= idle_runs)) || idle_s=0
    result="$(cd "$dir" && HOME="$dir/home" "$bin/probe" --count "$n" \
        --timeout $((60 + n / 4)) --draw-timeout "$draw_timeout" --settle "$settle" --idle "$idle_s" \
        --watch "xvfb=$_desktop_xvfb_pid" --watch "openbox=$_desktop_wm_pid" \
        --term-timeout $((60 + n / 10)) --mark "$dir/term-mark" --log "$dir/output.log" \
        -- "${cmd[@]}")" || status=$?
    if ((status != 0)); then
        echo "  $prog N=$n run $r FAILED:" >&2
        echo "$result" | sed 's/^/    /' >&2
        tail -n 5 "$dir/output.log" | sed 's/^/    /' >&2
        record "$n" "$prog" "$r" failed 1
        return 0
    fi
    local key value
    while IFS='=' read -r key value; do
        # -1: not measured (xpad's drawing)
        [ -n "$key" ] && [ "$value" != -1 ] && [ "$value" != -1.0 ] && record "$n" "$prog" "$r" "$key" "$value"
    done <<<"$result"
    # Which note files were written during the run, and which by the shutdown.
    local at_exit during
    at_exit=$(find "$files" -maxdepth 1 -name "$pattern" -newer "$dir/term-mark" | wc -l)
    during=$(find "$files" -maxdepth 1 -name "$pattern" -newer "$dir/start-mark" ! -newer "$dir/term-mark" | wc -l)
    record "$n" "$prog" "$r" written_at_exit "$at_exit"
    record "$n" "$prog" "$r" written_before "$during"
    if [ "$prog" = tackbloom ]; then
        # Every record must now carry its width as strip width.
        local unsaved
        unsaved=$(grep -L -e $',3060\r$' "$files"/*.txt 2>/dev/null | wc -l)
        record "$n" "$prog" "$r" unsaved "$unsaved"
        ((unsaved == 0)) || echo "  tackbloom N=$n run $r: $unsaved notes not saved" >&2
    fi
    echo "  $prog N=$n run $r: $(tr '\n' ' ' <<<"$result")written at exit $at_exit, before $during"
    rm -rf "$dir"
}

# ---- the runs ---------------------------------------------------------------

started=$SECONDS
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$out/load.txt"
for n in "${sizes[@]}"; do
    k=$runs
    ((n >= 1000)) && k=$runs_large
    echo "== N = $n ($k runs each)"
    # A fresh desktop for each size; the programs take turns in each round,
    # so that drift of the machine spreads over all of them.
    desktop_start --no-tray
    for ((r = 1; r <= k; r++)); do
        for prog in "${programs[@]}"; do
            [ "$prog" = xpad ] && ((n > xpad_max)) && continue
            run_one "$prog" "$n" "$r"
        done
    done
    desktop_stop
done
echo "== desktop runs took $((SECONDS - started)) s"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$out/load.txt"

# ---- the table --------------------------------------------------------------

# stat N PROG KEY -> "median min max" (empty when no value)
stat() {
    awk -v n="$1" -v p="$2" -v k="$3" '$1 == n && $2 == p && $4 == k { print $5 }' "$raw" |
        sort -g | awk '{ v[NR] = $1 } END {
            if (NR == 0) exit
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            print m, v[1], v[NR] }'
}
median() { stat "$@" | awk '{ print $1 }'; }

# cell N PROG KEY SCALE FORMAT: "median (min-max)" scaled
cell() {
    local v
    v="$(stat "$1" "$2" "$3")"
    [ -n "$v" ] || { echo "–"; return; }
    awk -v s="$4" -v f="$5" '{
        printf(f " (" f "–" f ")", $1 * s, $2 * s, $3 * s) }' <<<"$v"
}
ratio() { # a b -> a/b
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "–"; else printf("%.3g", a / b) }'
}
has() { local p; for p in "${programs[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }

table="$out/table.md"
{
    echo "Start-up: exec until every note window is mapped (MapNotify), and until each has"
    echo "also been drawn into (first DAMAGE report; not measurable for xpad). Xvfb and openbox"
    echo "CPU: from exec until drawn (xpad: mapped). Peak RSS: VmHWM before shutdown."
    echo "Shutdown: SIGTERM until the process has ended (notes saved). Idle: ${idle} s starting"
    echo "${settle} s after start-up, all threads (measured in the first ${idle_runs} runs)."
    echo "Median (min–max) of the runs. – : not run."
    echo
    echo "| N | measure | Tackbloom | xpad | floor | Tackbloom / xpad | Tackbloom / floor |"
    echo "|---:|---|---:|---:|---:|---:|---:|"
    for n in "${sizes[@]}"; do
        for m in "startup_ms 1 %.0f start-up: all mapped (ms)" "startup_cpu_ms 1 %.0f its CPU time by then (ms)" \
            "drawn_ms 1 %.0f start-up: all drawn (ms)" "drawn_cpu_ms 1 %.0f its CPU time by then (ms)" \
            "drawn_cpu_ms_xvfb 1 %.0f Xvfb CPU in start-up (ms)" \
            "drawn_cpu_ms_openbox 1 %.0f openbox CPU in start-up (ms)" \
            "settle_cpu_ms 1 %.0f its CPU in the ${settle} s after (ms)" "vmhwm_kb 0.0009765625 %.1f peak RSS (MiB)" \
            "shutdown_ms 1 %.0f shutdown (ms)" "written_at_exit 1 %.0f notes written by the shutdown" \
            "written_before 1 %.0f notes written before it (no change made)" \
            "idle_cpu_ms 1 %.0f idle CPU (ms per ${idle} s)" \
            "idle_wakeups $(awk -v i="$idle" 'BEGIN { print 1 / i }') %.1f idle wake-ups (per s)"; do
            read -r key scale fmt label <<<"$m"
            row="| $n | $label |"
            for prog in tackbloom xpad floor; do
                has "$prog" && row+=" $(cell "$n" "$prog" "$key" "$scale" "$fmt") |" || row+=" – |"
            done
            t=$(median "$n" tackbloom "$key")
            row+=" $(ratio "$t" "$(median "$n" xpad "$key")") | $(ratio "$t" "$(median "$n" floor "$key")") |"
            echo "$row"
        done
    done
} >"$table"

# ---- the targets --------------------------------------------------------------

verdict() { # VALUE OP LIMIT
    awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
        if (v == "" || v == "–") { print "not measured"; exit }
        ok = (op == "<=") ? (v + 0 <= l + 0) : (v + 0 == l + 0)
        print ok ? "met" : "MISSED" }'
}
per_note() { # N PROG -> ms per note (start-up / N)
    awk -v t="$(median "$1" "$2" startup_ms)" -v n="$1" 'BEGIN { if (t != "") printf("%.3f", t / n) }'
}
slope() { # PROG KEY N1 N2 -> (value(N2) - value(N1)) / (N2 - N1)
    awk -v a="$(median "$3" "$1" "$2")" -v b="$(median "$4" "$1" "$2")" -v n1="$3" -v n2="$4" \
        'BEGIN { if (a != "" && b != "") printf("%.2f", (b - a) / (n2 - n1)) }'
}
targets_md="$out/targets.md"
{
    echo "| target | value | verdict |"
    echo "|---|---:|---|"
    v=$(ratio "$(median 100 tackbloom startup_ms)" "$(median 100 xpad startup_ms)")
    echo "| start-up N=100 ≤ 0.1 × xpad | $v | $(verdict "$v" '<=' 0.1) |"
    v=$(ratio "$(median 500 tackbloom startup_ms)" "$(median 500 xpad startup_ms)")
    echo "| start-up N=500 ≤ 0.05 × xpad | $v | $(verdict "$v" '<=' 0.05) |"
    a=$(slope tackbloom startup_ms 100 500) b=$(slope tackbloom startup_ms 500 1000)
    v=$(ratio "$b" "$a")
    echo "| time per note flat 100→1000 (ms per added note 500→1000 ÷ 100→500 ≤ 1.25; per note: $(per_note 100 tackbloom), $(per_note 500 tackbloom), $(per_note 1000 tackbloom) ms at 100, 500, 1000; added: $a, $b ms) | $v | $(verdict "$v" '<=' 1.25) |"
    a=$(slope tackbloom drawn_ms 100 500) b=$(slope tackbloom drawn_ms 500 1000)
    v=$(ratio "$b" "$a")
    echo "| the same until drawn (added: $a, $b ms per note) | $v | $(verdict "$v" '<=' 1.25) |"
    v=$(slope tackbloom vmhwm_kb 100 1000)
    echo "| peak RSS per added note 100→1000 ≤ 150 KiB | $v | $(verdict "$v" '<=' 150) |"
    v=$(ratio "$(median 500 tackbloom shutdown_ms)" "$(median 500 xpad shutdown_ms)")
    echo "| shutdown N=500 ≤ 0.05 × xpad | $v | $(verdict "$v" '<=' 0.05) |"
    for n in 100 500 1000; do
        v=$(ratio "$(median "$n" tackbloom startup_ms)" "$(median "$n" floor startup_ms)")
        echo "| start-up N=$n ≤ 2 × floor | $v | $(verdict "$v" '<=' 2) |"
        v=$(ratio "$(median "$n" tackbloom drawn_ms)" "$(median "$n" floor drawn_ms)")
        echo "| the same until drawn | $v | $(verdict "$v" '<=' 2) |"
    done
    v=$(ratio "$(slope tackbloom vmhwm_kb 100 1000)" "$(slope floor vmhwm_kb 100 1000)")
    echo "| peak RSS per added note ≤ 2 × floor's | $v | $(verdict "$v" '<=' 2) |"
    for n in 100 500 1000; do
        v=$(ratio "$(median "$n" tackbloom shutdown_ms)" "$(median "$n" floor shutdown_ms)")
        echo "| shutdown N=$n ≤ 2 × floor | $v | $(verdict "$v" '<=' 2) |"
    done
    for n in "${sizes[@]}"; do
        v=$(stat "$n" tackbloom idle_wakeups | awk '{ print $3 }')
        echo "| idle N=$n: 0 wake-ups per second (most in one run, per ${idle} s) | $v | $(verdict "$v" '==' 0) |"
    done
} >"$targets_md"

echo
cat "$table"
echo
cat "$targets_md"

# ---- micro-benchmark ----------------------------------------------------------

if [ "${BENCH_MICRO:-1}" = 1 ]; then
    micro="$bench_bin/bench_record"
    if [ -x "$micro" ]; then
        echo
        "$micro" --benchmark_format=csv --benchmark_min_time=0.3 2>/dev/null >"$out/micro.csv"
        {
            echo "| case | MB/s | ns per call |"
            echo "|---|---:|---:|"
            # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...
            awk -F, 'NR > 1 && $6 != "" {
                gsub(/"/, "", $1)
                printf("| %s | %.0f | %.0f |\n", $1, $6 / 1e6, $4) }' "$out/micro.csv"
        } >"$out/micro.md"
        cat "$out/micro.md"
    else
        echo "(no micro-benchmark: build/bench/bench_record was not built; is libbenchmark-dev installed?)"
    fi
fi
echo
echo "Results: $out (raw.txt, table.md, targets.md, micro.md); total $((SECONDS - started)) s"
