#!/usr/bin/env bash
# The screen shrinks while the program runs (a resolution changed, a bigger
# monitor swapped for a smaller one): a note that would leave the user's
# reach moves inside the screen, a note still in reach stays put, and when
# the screen grows back the moved note returns to its own place. No file is
# written: the places the notes were saved with are theirs.
#   screen_shrinks.sh [PROGRAM]
set -uo pipefail
export DESKTOP_NESTED=1 DESKTOP_NO_TRAY=1
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
# Twips at 15 a pixel: 'far' at (1100, 600) px, 'near' at (100, 100) px,
# both 204 x 167 px of client area.
far=$'9000,16500,2505,3060,"far corner",10,0,#FALSE#,3060\r\n'
near=$'1500,1500,2505,3060,"near corner",10,0,#FALSE#,3060\r\n'
printf '%s' "$far" >"$notes/far.txt"
printf '%s' "$near" >"$notes/near.txt"

tb_start "$app"
tb_notes_when_steady 2 || e2e_fail "expected both notes' windows"
before="$tb_notes"
# Which window is which: the far one is the one further right.
far_id="$(sort -k2,2n <<<"$before" | tail -n 1 | cut -d' ' -f1)"
near_id="$(sort -k2,2n <<<"$before" | head -n 1 | cut -d' ' -f1)"
read -r _ fx fy _ _ <<<"$(tb_line_of "$before" "$far_id")"
((fx == 1100 && fy == 600)) || e2e_fail "the far note opened at $fx $fy, not 1100 600"

# Polls until the note's window stands where the check says, or 10 s pass.
#   wait_note WINDOW_ID CHECK   (CHECK sees x y w h)
wait_note() {
    local id=$1 check=$2 end=$((SECONDS + 10)) line x y w h
    while :; do
        line="$(tb_line_of "$(tb_note_windows "$tb_pid")" "$id")"
        read -r _ x y w h <<<"$line"
        [ -n "$line" ] && eval "$check" && return 0
        ((SECONDS < end)) || { e2e_fail "note $id at ${x:-?} ${y:-?}: not ($check)"; return 1; }
        sleep 0.1
    done
}

desktop_resize 1024x768 || e2e_abort "xrandr could not shrink the screen"
# The far note's '?' and drag strip are back on the screen, the whole note
# with them; the near one has not moved.
wait_note "$far_id" '((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768))'
wait_note "$near_id" '((x == 100 && y == 100))'
read -r _ sx sy _ _ <<<"$(tb_line_of "$(tb_note_windows "$tb_pid")" "$far_id")"
tb_check_bytes "far.txt while shown in reach" "$notes/far.txt" "$far"

desktop_resize 1280x800 || e2e_abort "xrandr could not grow the screen"
wait_note "$far_id" '((x == 1100 && y == 600))'
e2e_note "shown at $sx $sy on 1024 x 768, back at 1100 600 on 1280 x 800"

tb_stop 10
tb_check_bytes "far.txt after exit" "$notes/far.txt" "$far"
tb_check_bytes "near.txt after exit" "$notes/near.txt" "$near"

e2e_finish
