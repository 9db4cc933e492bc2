#!/usr/bin/env bash
# At a fractional scale (QT_SCALE_FACTOR 1.25, 1.5, 1.75) the window system
# sizes windows in whole device pixels; a note's saved place and size must
# still come back the same at every start when nobody changed them.
#   scaled.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

e2e_app_with_notes
record=$'3000,3000,2505,3060,"scaled",10,0,#FALSE#,3060\r\n'
for scale in 1.25 1.5 1.75; do
    printf '%s' "$record" >"$notes/a.txt"
    tb_extra_env=(QT_SCALE_FACTOR="$scale")
    for run in 1 2 3; do
        tb_start "$app"
        tb_wait_window_count 1 20 || e2e_fail "scale $scale, run $run: no note window"
        tb_stop 10
        tb_check_bytes "scale $scale, after run $run" "$notes/a.txt" "$record"
    done
done

e2e_finish
