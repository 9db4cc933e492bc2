#!/usr/bin/env bash
# Notes saved where this screen cannot show them (a bigger monitor's place,
# a top above the screen) open where the user can reach them, and their
# files keep the places they were saved with.
#   out_of_reach.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
far=$'16200,28800,2000,3000,"saved on a 1920 x 1080 monitor",10,0,#FALSE#,3000\r\n'
above=$'-600,4500,2000,3000,"top above the screen",10,0,#FALSE#,3000\r\n'
printf '%s' "$far" >"$notes/far.txt"
printf '%s' "$above" >"$notes/above.txt"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 2 || e2e_fail "expected both notes' windows"
# The desktop is 1280 x 800 with a panel at the bottom.
while read -r _ x y w h; do
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + 24 <= 800)) ||
        e2e_fail "a note is out of reach at $x $y (${w}x$h)"
done <<<"$tb_notes"
tb_stop 10
tb_check_bytes "far.txt after exit" "$notes/far.txt" "$far"
tb_check_bytes "above.txt after exit" "$notes/above.txt" "$above"

e2e_finish
