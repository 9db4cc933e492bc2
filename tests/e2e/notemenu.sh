#!/usr/bin/env bash
# The note menu behind each note's '?' (client 0,0 to 16,16 px), used with
# the real pointer and keyboard: "&Delete" closes the note and deletes its
# file at once, for good; "Font &Size" and "Font &Color" set the size and
# colour that the note saves; "&Roll Up/Down" rolls the note into a strip;
# "E&xit this menu" does nothing. Then what users do most: add a note from
# the tray, type into it and exit from the tray; the file holds the text.
#   notemenu.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52

e2e_app_with_notes
# Three notes of 240 x 150 px in a row, the text black (a system colour).
declare -A record=(
    [a.txt]=$'1500,1500,2250,3600,"to be deleted",10,-2147483640,#FALSE#,3600\r\n'
    [b.txt]=$'1500,6750,2250,3600,"bigger and red",10,-2147483640,#FALSE#,3600\r\n'
    [c.txt]=$'1500,12000,2250,3600,"rolled up",10,-2147483640,#FALSE#,3600\r\n'
)
for name in a.txt b.txt c.txt; do printf '%s' "${record[$name]}" >"$notes/$name"; done

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 3 || e2e_fail "expected three note windows"
tb_check_windows "$tb_notes" "a.txt 100 100 240 150
b.txt 450 100 240 150
c.txt 800 100 240 150"
a_wid="$(awk '$2 == 100 && $3 == 100 { print $1 }' <<<"$tb_notes")"
b_line="$(grep '^[0-9]* 450 100 ' <<<"$tb_notes")"


# -- Delete: the window and the file go at once, before any exit.
e2e_note "Delete"
tb_note_menu "Delete" 100 100 d
tb_notes_when_steady 2 || e2e_fail "Delete: the note's window did not close"
[ -n "$a_wid" ] && [ -n "$(tb_line_of "$tb_notes" "$a_wid")" ] && e2e_fail "Delete: a.txt's window is still open"
[ ! -e "$notes/a.txt" ] || e2e_fail "Delete: Notes/a.txt is still there while the program runs"

# -- Font size 14 (the fourth size) and colour Red (the second colour): the
# menus open with their first item chosen. The note is not laid out again.
e2e_note "Font Size, Font Color"
tb_note_menu "Font Size 14" 450 100 s +submenu "Down Down Down Return"
tb_note_menu "Font Color Red" 450 100 c +submenu "Down Return"
tb_note_menu "Exit this menu" 450 100 x
tb_notes_when_steady 2 || true
e2e_check_eq "b.txt's window after the size and colour" "$b_line" \
    "$(grep '^[0-9]* 450 100 ' <<<"$tb_notes")"

# -- Roll Up/Down: a strip at the same place, as wide as the strip width
# (3600 twips) and 240 twips (16 px) high.
e2e_note "Roll Up/Down"
tb_note_menu "Roll Up/Down" 800 100 r
tb_notes_when_steady 2 || e2e_fail "Roll Up/Down: expected two windows"
tb_check_windows "$tb_notes" "b.txt 450 100 240 150
c.txt 800 100 240 16"

# -- Add a note from the tray, type into it, exit from the tray. The new
# note opens 100 twips right of and 240 below the note loaded last, c.txt.
e2e_note "add a note, type into it, exit"
if middle="$(tb_tray_icon_middle "$tb_pid")"; then
    read -r mx my <<<"$middle"
    tb_click 1 "$mx" "$my"
    tb_menus_when_steady 1 && xdotool key a
    tb_menus_when_steady 0 || e2e_fail "Add Note: the tray menu did not close"
    tb_park_pointer
    tb_notes_when_steady 3 || e2e_fail "Add Note: expected a third window"
    # 12100 twips are 806.67 px.
    added="$(awk '($2 == 806 || $2 == 807) && $3 == 116 && $4 == 204 && $5 == 167 { print $2, $3 }' <<<"$tb_notes")"
    [ -n "$added" ] || e2e_fail "Add Note: no new window at x=806-807 y=116 size 204x167; windows: $(tr '\n' ';' <<<"$tb_notes")"
    if [ -n "$added" ]; then
        read -r nx ny <<<"$added"
        # Into the text area, replacing the "..." a new note starts with.
        tb_click 1 $((nx + 100)) $((ny + 80))
        sleep 0.3
        xdotool key ctrl+a
        xdotool type --delay 30 'Buy milk'
        xdotool key Return
        xdotool type --delay 30 'and eggs'
        sleep 0.3
    fi
    tb_park_pointer
    tb_click 1 "$mx" "$my"
    tb_menus_when_steady 1 && xdotool key e
    tb_wait_exit 10 "Exit from the tray menu"
else
    e2e_fail "no tray icon to add a note with"
fi
tb_stop

# -- What was saved.
[ ! -e "$notes/a.txt" ] || e2e_fail "a.txt came back after the exit: $(tb_show "$notes/a.txt")"
tb_check_bytes "b.txt: font size 14, colour red (255)" "$notes/b.txt" \
    $'1500,6750,2250,3600,"bigger and red",14,255,#FALSE#,3600\r\n'
tb_check_bytes "c.txt: rolled up" "$notes/c.txt" \
    $'1500,12000,2250,3600,"rolled up",10,-2147483640,#TRUE#,3600\r\n'
added=()
for f in "$notes"/* "$notes"/.[!.]*; do
    case "${f##*/}" in b.txt | c.txt) ;; *) [ -e "$f" ] && added+=("${f##*/}") ;; esac
done
if [ "${#added[@]}" = 1 ] && [[ "${added[0]}" =~ ^[0-9]+(\.[0-9]+)?\.txt$ ]]; then
    # The line break typed becomes CR LF in the file.
    tb_check_bytes "the added note, ${added[0]}" "$notes/${added[0]}" \
        $'1740,12100,2505,3060,"Buy milk\r\nand eggs",10,-2147483640,#FALSE#,3060\r\n'
else
    e2e_fail "expected b.txt, c.txt and one added note in Notes; it holds: $(cd "$notes" && echo * .[!.]*)"
fi

e2e_finish
