#!/usr/bin/env bash
# Notes moved and sized through the desktop once they are shown are saved
# where they stand, and a running copy killed afterwards has saved them
# already: a move another program asks of the window manager (xdotool
# windowmove), openbox's own Alt-drag and its keyboard move (the window
# menu's Move, then arrow keys), and a size change asked through the window
# manager and openbox's Alt+right drag by a corner (which moves the note as
# well). A note left alone keeps its place, size, text and file.
#   desktop_moves.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
# Twips at 15 a pixel, each note 200 x 200 px: 'moved' at (300, 200) px,
# 'sized' at (300, 500), 'still' at (800, 200), 'dragged' at (600, 450),
# 'keyed' at (1000, 450), 'stretched' at (1050, 100).
printf '%s' $'3000,4500,3000,3000,"moved",10,0,#FALSE#,3000\r\n' >"$notes/moved.txt"
printf '%s' $'7500,4500,3000,3000,"sized",10,0,#FALSE#,3000\r\n' >"$notes/sized.txt"
printf '%s' $'6750,9000,3000,3000,"dragged",10,0,#FALSE#,3000\r\n' >"$notes/dragged.txt"
printf '%s' $'6750,15000,3000,3000,"keyed",10,0,#FALSE#,3000\r\n' >"$notes/keyed.txt"
printf '%s' $'1500,15750,3000,3000,"stretched",10,0,#FALSE#,3000\r\n' >"$notes/stretched.txt"
still=$'3000,12000,3000,3000,"still",10,0,#FALSE#,3000\r\n'
printf '%s' "$still" >"$notes/still.txt"
still_inode="$(stat -c %i "$notes/still.txt")"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 6 || e2e_abort "expected six note windows"
tb_check_windows "$tb_notes" "moved 300 200 200 200
sized 300 500 200 200
still 800 200 200 200
dragged 600 450 200 200
keyed 1000 450 200 200
stretched 1050 100 200 200"
window_at() { awk -v x="$1" -v y="$2" '$2 == x && $3 == y { print $1 }' <<<"$tb_notes"; }
moved_id="$(window_at 300 200)"
sized_id="$(window_at 300 500)"
keyed_id="$(window_at 1000 450)"

xdotool windowmove "$moved_id" 520 330
xdotool windowsize "$sized_id" 260 180
# Alt and a left drag on the note's text: openbox moves the window, the
# program sees no press.
xdotool mousemove 700 550 keydown alt sleep 0.1 mousedown 1 sleep 0.1 mousemove 750 560 \
    sleep 0.1 mousemove 780 570 sleep 0.1 mouseup 1 sleep 0.1 keyup alt
tb_park_pointer
# Alt and a right drag near the top left corner: openbox sizes the window
# from that corner, 30 px up and left.
xdotool mousemove 1060 110 keydown alt sleep 0.1 mousedown 3 sleep 0.1 mousemove 1045 95 \
    sleep 0.1 mousemove 1030 80 sleep 0.1 mouseup 3 sleep 0.1 keyup alt
tb_park_pointer
# The window menu (Alt+Space) on the focused note, its Move ("m"), arrow
# keys (openbox's step, a few pixels), Return to end.
xdotool windowactivate --sync "$keyed_id" 2>/dev/null || xdotool windowfocus --sync "$keyed_id"
xdotool key --delay 150 alt+space m Left Left Left Down Down Return
tb_notes_when_steady 6 || e2e_fail "expected six note windows after the moves"
read -r _ kx ky _ <<<"$(tb_line_of "$tb_notes" "$keyed_id")"
{ ((kx < 1000 && ky > 450)) 2>/dev/null; } ||
    e2e_fail "the keyboard move did not take the note left and down: it is at ${kx:-?} ${ky:-?}"
kx=${kx:-0} ky=${ky:-0}
after="moved 520 330 200 200
sized 300 500 260 180
still 800 200 200 200
dragged 680 470 200 200
keyed $kx $ky 200 200
stretched 1020 70 230 230"
tb_check_windows "$tb_notes" "$after"

# Saved while running: killed now, the files hold the new places and size.
moved=$'4950,7800,3000,3000,"moved",10,0,#FALSE#,3000\r\n'
dragged=$'7050,10200,3000,3000,"dragged",10,0,#FALSE#,3000\r\n'
keyed="$((ky * 15)),$((kx * 15)),3000,3000,\"keyed\",10,0,#FALSE#,3000"$'\r\n'
_desktop_poll 10 grep -q '^4950,7800,' "$notes/moved.txt" ||
    e2e_fail "the moved note was not saved while the program ran: $(tb_show "$notes/moved.txt")"
_desktop_poll 10 grep -q '^7050,10200,' "$notes/dragged.txt" ||
    e2e_fail "the note dragged with Alt was not saved while the program ran: $(tb_show "$notes/dragged.txt")"
_desktop_poll 10 grep -q "^$((ky * 15)),$((kx * 15))," "$notes/keyed.txt" ||
    e2e_fail "the note moved by keys was not saved while the program ran: $(tb_show "$notes/keyed.txt")"
_desktop_poll 10 grep -q '^7500,4500,2700,3900,' "$notes/sized.txt" ||
    e2e_fail "the sized note was not saved while the program ran: $(tb_show "$notes/sized.txt")"
_desktop_poll 10 grep -q '^1050,15300,3450,3450,' "$notes/stretched.txt" ||
    e2e_fail "the note sized by its corner was not saved while the program ran: $(tb_show "$notes/stretched.txt")"
kill -KILL "$tb_pid"
wait "$tb_pid" 2>/dev/null
tb_pid=
tb_check_bytes "moved.txt after a kill" "$notes/moved.txt" "$moved"
tb_check_bytes "dragged.txt after a kill" "$notes/dragged.txt" "$dragged"
tb_check_bytes "keyed.txt after a kill" "$notes/keyed.txt" "$keyed"
tb_check_bytes "still.txt after a kill" "$notes/still.txt" "$still"
[ "$(stat -c %i "$notes/still.txt")" = "$still_inode" ] ||
    e2e_fail "still.txt, neither edited nor moved, was written again"

# Reopened where they were left; then Exit writes the same.
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 6 || e2e_abort "expected six note windows after the restart"
tb_check_windows "$tb_notes" "$after"
tb_stop 10
tb_check_bytes "moved.txt after exit" "$notes/moved.txt" "$moved"
tb_check_bytes "dragged.txt after exit" "$notes/dragged.txt" "$dragged"
tb_check_bytes "keyed.txt after exit" "$notes/keyed.txt" "$keyed"
# Exit takes the strip width from the note's width, as it always has.
tb_check_bytes "sized.txt after exit" "$notes/sized.txt" $'7500,4500,2700,3900,"sized",10,0,#FALSE#,3900\r\n'
tb_check_bytes "stretched.txt after exit" "$notes/stretched.txt" $'1050,15300,3450,3450,"stretched",10,0,#FALSE#,3450\r\n'
tb_check_bytes "still.txt after exit" "$notes/still.txt" "$still"

e2e_finish
