#!/usr/bin/env bash
# The Find Note window on a real desktop: opened by --find (starting the
# program, and handed to a running copy), by the tray menu's "&Find Note..."
# and by Ctrl+F in a note; the list narrowing over a folder of every kind of
# note; Enter bringing a rolled, an out-of-reach and a hidden note forward
# with the match selected; the list following files added and removed.
# The list is read from the program's own account of it (the tackbloom.find
# logging category, off unless asked for).
#   find_note.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"
# The text file that is no record is said to be one (62).
e2e_expect_skipped 62
tb_extra_env=(QT_LOGGING_RULES="tackbloom.skipped.info=true;tackbloom.find.info=true")

e2e_app_with_notes
# Notes of 240 x 150 px: accents and case, a text file that is no record,
# one in Windows-1252, a rolled one and one saved far off this screen.
printf '%s' $'1500,15000,2250,3600,"Caf\xc3\xa9 au lait",10,0,#FALSE#,3600\r\n' >"$notes/cafe.txt"
printf '%s' $'1500,6750,2250,3600,"SHOPPING list\r\nbread",10,0,#FALSE#,3600\r\n' >"$notes/shop.txt"
printf '%s' $'plain foreign text\r\nabout green tea\r\n' >"$notes/foreign.txt"
printf '%s' $'Na\xefve cr\xe8me br\xfbl\xe9e' >"$notes/cp1252.txt"
printf '%s' $'6000,1500,2250,3600,"Rolled\r\nthe secret word",10,0,#TRUE#,3600\r\n' >"$notes/rolled.txt"
printf '%s' $'60000,60000,2250,3600,"Far away note",10,0,#FALSE#,3600\r\n' >"$notes/far.txt"
all_rows="Café au lait
Far away note | out of reach
Naïve crème brûlée
Rolled | rolled up
SHOPPING list
plain foreign text"

# The notes among the program's managed windows (the Find window aside).
shown_notes() {
    local wid
    for wid in $(tb_note_windows "$tb_pid" | awk '{ print $1 }'); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Find Note" ] || echo "$wid"
    done
}

# The list as the program last showed it: the count's text, then each row
# ("FIRST LINE | STATES"), sorted; nothing while no complete listing came.
# A file with no place cascades from the note that loaded before it, which
# may be the far one: whether the two foreign files are out of reach depends
# on the order they load in, so that state is left out for them.
find_list() {
    perl -CSD -ne '
        if (/^tackbloom\.find: list: (.*) \| query:/) { @b = ($1); $open = 1; next }
        if ($open && /^tackbloom\.find: row: (.*?) \| ?(.*)$/) {
            my ($t, $s) = ($1, $2);
            if ($t =~ /^(plain foreign|Na\x{ef}ve)/) { $s =~ s/(, )?out of reach//; $s =~ s/^, // }
            push @b, $s eq "" ? $t : "$t | $s"; next
        }
        if ($open && /^tackbloom\.find: end/) { $open = 0; @last = @b }
        END { print join("\n", shift(@last) // (), sort @last), "\n" if @last }
    ' "$tb_log"
}

# Waits up to 5 s for the list to be COUNT_TEXT and ROWS (sorted lines).
#   expect_list WHAT COUNT_TEXT ROWS
expect_list() {
    local want got
    want="$(printf '%s\n%s' "$2" "$3" | sed '/^$/d')"
    _desktop_poll 5 eval '[ "$(find_list)" = "$want" ]' && return 0
    got="$(find_list)"
    e2e_fail "$1: the list is
$(sed 's/^/     /' <<<"$got")
   expected
$(sed 's/^/     /' <<<"$want")"
}

# -- --find with no copy running starts the program with the window open.
e2e_note "--find starts the program"
tb_start "$app" --find shop
tb_park_pointer
tb_expect_find_active "--find at start"
expect_list "--find shop at start" "1 of 6 notes" "SHOPPING list"
xdotool key Escape
_desktop_poll 5 eval '[ -z "$(tb_find_window "$tb_pid")" ]' || e2e_fail "Escape: the Find Note window is still shown"

# -- The tray's second item: all notes, then narrowing on each key typed.
e2e_note "tray command, typing"
if middle="$(tb_tray_icon_middle "$tb_pid")"; then
    read -r mx my <<<"$middle"
    tb_click 1 "$mx" "$my"
    tb_menus_when_steady 1 && xdotool key f
    tb_park_pointer
    tb_expect_find_active "tray Find Note"
    expect_list "tray Find Note" "6 notes" "$all_rows"
    xdotool type --delay 60 'r'
    expect_list "typed 'r'" "5 of 6 notes" "Far away note | out of reach
Naïve crème brûlée
Rolled | rolled up
SHOPPING list
plain foreign text"
    xdotool type --delay 60 'ol'
    expect_list "typed 'rol'" "1 of 6 notes" "Rolled | rolled up"
    xdotool key Escape
else
    e2e_fail "no tray icon"
fi

# -- Queries handed to the running copy: accents, case, the whole text.
e2e_note "queries"
while IFS='|' read -r query count rows; do
    tb_start_again "$app" --find "$query" || e2e_fail "--find '$query' ended with status $?"
    expect_list "--find '$query'" "$count" "${rows//;/$'\n'}"
done <<'EOF'
cafe|1 of 6 notes|Café au lait
CAFÉ AU|1 of 6 notes|Café au lait
shopping LIST|1 of 6 notes|SHOPPING list
bread|1 of 6 notes|SHOPPING list
GREEN TEA|1 of 6 notes|plain foreign text
naive creme|1 of 6 notes|Naïve crème brûlée
BRÛLÉE|1 of 6 notes|Naïve crème brûlée
secret|1 of 6 notes|Rolled | rolled up
far away|1 of 6 notes|Far away note | out of reach
a|5 of 6 notes|Café au lait;Far away note | out of reach;Naïve crème brûlée;SHOPPING list;plain foreign text
nowhere|No note holds this text|
EOF

# -- Enter brings the note forward, the match selected: a key typed then
# replaces it (checked in the files at the end). On this one screen the far
# note already opened in reach (still listed out of reach: its file keeps
# its place); a note on another monitor is not tried here.
e2e_note "Enter on a rolled and an out-of-reach note"
tb_start_again "$app" --find secret
tb_expect_find_active "--find secret"
xdotool key Return
tb_expect_forward "Enter on the rolled note" "240 150"
xdotool type --delay 60 'Q'
tb_start_again "$app" --find "far away"
tb_expect_find_active "--find far away"
xdotool key Return
tb_expect_forward "Enter on the out-of-reach note" "240 150"
xdotool type --delay 60 'Q'

# -- A file added and one removed while the window is open.
e2e_note "live folder"
tb_start_again "$app" --find ""
tb_expect_find_active "--find ''"
printf '%s' $'1500,12000,2250,3600,"Just arrived",10,0,#FALSE#,3600\r\n' >"$notes/new.txt"
rm "$notes/shop.txt"
expect_list "new.txt added, shop.txt removed" "6 notes" "Café au lait
Just arrived
Naïve crème brûlée
Q note | out of reach
Rolled
plain foreign text"

# -- Ctrl+F in a note: the window opens with the note's selection.
e2e_note "Ctrl+F"
xdotool key Escape
# The note at 1000,100, in front first: a file with no place may open over it.
cafe_wid="$(tb_note_windows "$tb_pid" | awk '$2 == 1000 && $3 == 100 { print $1 }')"
[ -n "$cafe_wid" ] && xdotool windowactivate --sync "$cafe_wid" 2>/dev/null
tb_click 1 1120 180
tb_park_pointer
xdotool key ctrl+a ctrl+f
tb_expect_find_active "Ctrl+F"
expect_list "Ctrl+F with the whole text selected" "1 of 6 notes" "Café au lait"
xdotool key Escape

e2e_note "Enter on a hidden note"
tb_start_again "$app" --show-hide || e2e_fail "--show-hide ended with status $?"
_desktop_poll 5 eval '[ -z "$(shown_notes)" ]' || e2e_fail "--show-hide: notes still shown"
tb_start_again "$app" --find creme
tb_expect_find_active "--find creme"
expect_list "--find creme, notes hidden" "1 of 6 notes" "Naïve crème brûlée | hidden"
xdotool key Return
tb_expect_forward "Enter on the hidden note" "204 167"
xdotool type --delay 60 'Q'
shown="$(shown_notes | grep -c .)"
e2e_check_eq "notes shown after Enter on one of the hidden notes" 1 "$shown"
tb_stop 10
# The match was selected: the Q typed took its place.
tb_check_bytes "rolled.txt: 'secret' replaced, unrolled" "$notes/rolled.txt" \
    $'6000,1500,2250,3600,"Rolled\r\nthe Q word",10,0,#FALSE#,3600\r\n'
grep -q '"Q note",' "$notes/far.txt" || e2e_fail "far.txt: 'Far away' not replaced: $(tb_show "$notes/far.txt")"
grep -q '"Na.ve Q br' "$notes/cp1252.txt" || e2e_fail "cp1252.txt: 'crème' not replaced: $(tb_show "$notes/cp1252.txt")"

e2e_finish
