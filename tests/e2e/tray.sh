#!/usr/bin/env bash
# The tray icon and its menu, used with the real pointer and keyboard. The
# icon sits in the tray and shows a tooltip; a left or a right press pops up
# the tray menu; Escape closes it with no effect; "&Add Note" opens a note
# at the cascade place, saved under the date and time it was made with the
# text "..."; "&Roll Up/Down Notes" rolls every note up; "&Exit" ends the
# program with status 0 after saving every note.
#   tray.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52

e2e_app_with_notes
printf '%s' $'3000,4500,3000,4500,"the first note",10,-2147483640,#FALSE#,4500\r\n' >"$notes/first.txt"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 1 || e2e_fail "expected the note's window"
tb_check_windows "$tb_notes" "first.txt 300 200 300 200"
notes_before=$tb_notes

# -- The icon: one window of the program docked in the panel, 32 x 32.
_desktop_poll 10 tb_tray_icon_middle "$tb_pid" >/dev/null 2>&1
middle="$(tb_tray_icon_middle "$tb_pid")" || e2e_abort "no tray icon: $(tb_tray_icons "$tb_pid")"
read -r mx my <<<"$middle"
read -r _ ix iy iw ih <<<"$(tb_tray_icons "$tb_pid")"
e2e_check_eq "tray icon size" "32 32" "$iw $ih"
panel="$(xdotool search --onlyvisible --class tint2 2>/dev/null | head -n 1)"
read -r px py pw ph <<<"$(_tb_geometry "$panel")"
((ix >= px && iy >= py && ix + iw <= px + pw && iy + ih <= py + ph)) ||
    e2e_fail "the tray icon ($ix $iy ${iw}x$ih) is not inside the tray panel ($px $py ${pw}x$ph)"

# -- Its tooltip. The text of a tooltip window is not readable from outside;
# that one opens over the icon shows that the icon has a tip at all.
xdotool mousemove "$mx" "$my"
if tips="$(tb_wait_steady 1 6 "$tb_pid" tb_tooltips "$tb_pid")"; then
    read -r _ tx ty tw th <<<"$tips"
    # Qt puts a tooltip just below and right of the pointer, moved up to fit
    # above the panel: within a few dozen pixels of the icon either way.
    ((tx <= mx + 40 && tx + tw >= mx - 40 && ty <= my + 40 && ty + th >= my - 60)) ||
        e2e_fail "the tooltip ($tx $ty ${tw}x$th) is not near the tray icon at $mx $my"
else
    e2e_fail "no tooltip within 6 s of resting the pointer on the tray icon"
fi

# The tray menu must pop up at the pointer: its width spans the pointer's x.
#   open_tray_menu BUTTON WHAT
open_tray_menu() {
    local mxx myy mw mh
    tb_click "$1" "$mx" "$my"
    if ! tb_menus_when_steady 1; then
        e2e_fail "$2: no popup menu after the press on the tray icon (menus: ${tb_menus:-none})"
        return 1
    fi
    read -r _ mxx myy mw mh <<<"$tb_menus"
    ((mxx <= mx && mx <= mxx + mw)) ||
        e2e_fail "$2: the menu ($mxx $myy ${mw}x$mh) is not at the pointer ($mx $my)"
    menu_size="${mw}x$mh"
}

# -- A right press pops up the menu; Escape closes it and nothing changes.
e2e_note "right press, then Escape"
open_tray_menu 3 "right press" && right_size=$menu_size
xdotool key Escape
tb_menus_when_steady 0 || e2e_fail "Escape did not close the tray menu"
tb_park_pointer
tb_notes_when_steady 1 || e2e_fail "a note appeared or went after Escape"
e2e_check_eq "notes after Escape" "$notes_before" "$tb_notes"

# -- A left press pops up the same menu; "&Add Note" twice. Each new note
# opens 100 twips right of and 240 below the note loaded before it, at the
# note window's design size 3060 x 2505 twips (204 x 167 px).
e2e_note "left press, Add Note twice"
day_before="$(tb_day_count_now)"
open_tray_menu 1 "left press" && e2e_check_eq "size of the menu, left press against right press" \
    "${right_size:-}" "$menu_size"
xdotool key a
tb_menus_when_steady 0 || e2e_fail "the tray menu stayed open after Add Note"
tb_park_pointer
tb_notes_when_steady 2 || e2e_fail "Add Note: expected a second note window"
open_tray_menu 1 "second Add Note" && xdotool key a
tb_menus_when_steady 0 || e2e_fail "the tray menu stayed open after the second Add Note"
tb_park_pointer
tb_notes_when_steady 3 || e2e_fail "Add Note again: expected a third note window"
day_after="$(tb_day_count_now)"
# 4600 and 4700 twips are 306.67 and 313.33 px.
tb_check_windows "$tb_notes" "first.txt 300 200 300 200
added-1 306-307 216 204 167
added-2 313-314 232 204 167"

# -- "&Roll Up/Down Notes": the first registered note is unrolled, so every
# note rolls up into a strip 16 px high (240 and 234 twips), at its place.
e2e_note "Roll Up/Down Notes"
open_tray_menu 1 "roll up" && xdotool key r
tb_menus_when_steady 0 || e2e_fail "the tray menu stayed open after Roll Up/Down Notes"
tb_park_pointer
tb_notes_when_steady 3 || e2e_fail "Roll Up/Down Notes: expected three windows"
tb_check_windows "$tb_notes" "first.txt 300 200 300 16
added-1 306-307 216 204 16
added-2 313-314 232 204 16"

# -- "&Exit": the program saves every note and ends with status 0.
e2e_note "Exit"
open_tray_menu 1 "exit" && xdotool key e
tb_wait_exit 10 "Exit from the tray menu"

tb_check_bytes "first.txt after Exit" "$notes/first.txt" \
    $'3000,4500,3000,4500,"the first note",10,-2147483640,#TRUE#,4500\r\n'
# The added notes, oldest first: their names are day counts.
added=()
for f in "$notes"/* "$notes"/.[!.]*; do
    [ -e "$f" ] && [ "${f##*/}" != first.txt ] && added+=("${f##*/}")
done
mapfile -t added < <(printf '%s\n' ${added[@]+"${added[@]}"} | sort -n | grep .)
e2e_check_eq "number of files added to Notes" 2 "${#added[@]}"
places=("3240,4600" "3480,4700")
for i in "${!added[@]}"; do
    name=${added[$i]}
    if [[ ! "$name" =~ ^[0-9]+(\.[0-9]+)?\.txt$ ]]; then
        e2e_fail "added note $((i + 1)): the name $name is not a day count followed by .txt"
        continue
    fi
    # Made between the two clock readings around the adds; a second later
    # only when two notes were added within one second.
    perl -e 'exit !($ARGV[0] >= $ARGV[1] - 1/86400 && $ARGV[0] <= $ARGV[2] + 2/86400)' \
        "${name%.txt}" "$day_before" "$day_after" ||
        e2e_fail "added note $((i + 1)): $name is not the date and time it was added (between $day_before and $day_after)"
    ((i < 2)) && tb_check_bytes "added note $((i + 1)), $name, after Exit" "$notes/$name" \
        "${places[$i]},2505,3060,\"...\",10,-2147483640,#TRUE#,3060"$'\r\n'
done

# -- A request to end the program while its menu is open (the menu runs its
# own event loop) saves every note and ends with status 0 all the same.
e2e_note "SIGTERM while the tray menu is open"
printf '%s' $'3000,4500,3000,4500,"the first note",10,-2147483640,#FALSE#,3000\r\n' >"$notes/first.txt"
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 3 || e2e_fail "the second start: expected three note windows"
_desktop_poll 10 tb_tray_icon_middle "$tb_pid" >/dev/null 2>&1
if middle="$(tb_tray_icon_middle "$tb_pid")"; then
    read -r mx my <<<"$middle"
    open_tray_menu 1 "menu open at SIGTERM"
else
    e2e_fail "the second start: no tray icon"
fi
tb_stop 10
tb_check_bytes "first.txt after SIGTERM with the menu open" "$notes/first.txt" \
    $'3000,4500,3000,4500,"the first note",10,-2147483640,#FALSE#,4500\r\n'

e2e_finish
