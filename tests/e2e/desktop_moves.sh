#!/usr/bin/env bash
# Notes moved and sized through the desktop (the window manager carrying out
# another program's request, as xdotool makes it; the same path as the
# window manager's own moves) once they are shown are saved where they
# stand, and a running copy killed afterwards has saved them already. A note
# left alone keeps its place, size and text.
#   desktop_moves.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
# Twips at 15 a pixel: 'moved' at (300, 200) px, 'sized' at (300, 500),
# 'still' at (800, 200), each 200 x 200 px.
printf '%s' $'3000,4500,3000,3000,"moved",10,0,#FALSE#,3000\r\n' >"$notes/moved.txt"
printf '%s' $'7500,4500,3000,3000,"sized",10,0,#FALSE#,3000\r\n' >"$notes/sized.txt"
still=$'3000,12000,3000,3000,"still",10,0,#FALSE#,3000\r\n'
printf '%s' "$still" >"$notes/still.txt"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 3 || e2e_abort "expected three note windows"
tb_check_windows "$tb_notes" "moved 300 200 200 200
sized 300 500 200 200
still 800 200 200 200"
window_at() { awk -v x="$1" -v y="$2" '$2 == x && $3 == y { print $1 }' <<<"$tb_notes"; }
moved_id="$(window_at 300 200)"
sized_id="$(window_at 300 500)"
# The window manager's placement of the notes as they map is over.
sleep 2

xdotool windowmove "$moved_id" 520 330
xdotool windowsize "$sized_id" 260 180
tb_notes_when_steady 3 || e2e_fail "expected three note windows after the moves"
tb_check_windows "$tb_notes" "moved 520 330 200 200
sized 300 500 260 180
still 800 200 200 200"

# Saved while running: killed now, the files hold the new place and size.
moved=$'4950,7800,3000,3000,"moved",10,0,#FALSE#,3000\r\n'
_desktop_poll 10 grep -q '^4950,7800,' "$notes/moved.txt" ||
    e2e_fail "the moved note was not saved while the program ran: $(tb_show "$notes/moved.txt")"
_desktop_poll 10 grep -q '^7500,4500,2700,3900,' "$notes/sized.txt" ||
    e2e_fail "the sized note was not saved while the program ran: $(tb_show "$notes/sized.txt")"
kill -KILL "$tb_pid"
wait "$tb_pid" 2>/dev/null
tb_pid=
tb_check_bytes "moved.txt after a kill" "$notes/moved.txt" "$moved"
tb_check_bytes "still.txt after a kill" "$notes/still.txt" "$still"

# Reopened where they were left; then Exit writes the same.
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 3 || e2e_abort "expected three note windows after the restart"
tb_check_windows "$tb_notes" "moved 520 330 200 200
sized 300 500 260 180
still 800 200 200 200"
tb_stop 10
tb_check_bytes "moved.txt after exit" "$notes/moved.txt" "$moved"
# Exit takes the strip width from the note's width, as it always has.
tb_check_bytes "sized.txt after exit" "$notes/sized.txt" $'7500,4500,2700,3900,"sized",10,0,#FALSE#,3900\r\n'
tb_check_bytes "still.txt after exit" "$notes/still.txt" "$still"

e2e_finish
