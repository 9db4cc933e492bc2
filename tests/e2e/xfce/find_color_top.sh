#!/usr/bin/env bash
# Find Note, note colours and Keep on Top in a real Xfce 4.18 session, under
# xfwm4, with the session's screen reader switch on:
# - the Find Note window opened by --find (starting the program, and handed
#   to the running copy), by the exported tray menu's "Find Note..." and by
#   Ctrl+F in a note, with the keyboard in it; the list, as a screen reader
#   reads it, narrowing on each key typed (accents and case ignored);
# - Enter bringing a rolled note and a hidden one forward: shown, unrolled,
#   active, the match selected;
# - colours chosen with the note menu's access keys painting the note's
#   ground, its '?' and its text box, saved as the record's item; Yellow
#   gives back today's nine items byte for byte;
# - Keep on Top: xfwm4's above state on that note only, another program's
#   window raised over it stacked below it, all kept across a restart;
# - an untouched note's file byte for byte as it was, after the notes were
#   hidden and the program ended from the tray menu.
#   find_color_top.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
# shellcheck source=../interact.sh
source "$(dirname "${BASH_SOURCE[0]}")/../interact.sh"
xfce_setup "$@"
command -v xmessage >/dev/null || e2e_abort "missing tool: xmessage (scripts/setup.sh --tests installs it)"

xfce_login
xfce_screen_reader_on
e2e_app_with_notes
# Notes of 240 x 150 px, two rows: the first (tb_colour_notes) at y 100, the
# second at y 300.
tb_colour_notes
printf '%s' $'4500,1500,2250,3600,"Caf\xc3\xa9 au lait",10,0,#FALSE#,3600\r\n' >"$notes/cafe.txt"
printf '%s' $'4500,6750,2250,3600,"Rolled\r\nthe secret word",10,0,#TRUE#,3600\r\n' >"$notes/rolled.txt"

# The Find window's rows as a screen reader reads them: each row's name
# (its first line, the text around the match, its states), sorted.
find_list() {
    local tree
    tree="$(xfce_atspi)" || return 1
    awk -F'\t' '$1 == "list item" { print $2 }' <<<"$tree" | LC_ALL=C sort
}

# Waits up to 5 s for the list to hold ROWS (";" between rows, in byte
# order).
#   expect_list WHAT ROWS
expect_list() {
    local want=${2//;/$'\n'} got
    _desktop_poll 5 eval '[ "$(find_list 2>/dev/null)" = "$want" ]' && return 0
    got="$(find_list)"
    e2e_fail "$1: the list is
$(sed 's/^/     /' <<<"$got")
   expected
$(sed 's/^/     /' <<<"$want")"
}

# Closes the Find window with Escape.
close_find() {
    xdotool key Escape
    _desktop_poll 5 eval '[ -z "$(tb_find_window "$tb_pid")" ]' || e2e_fail "$1: Escape left the Find Note window shown"
}

# The notes shown (the Find window aside).
shown_notes() {
    local wid
    for wid in $(tb_note_windows "$tb_pid" | awk '{ print $1 }'); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Find Note" ] || echo "$wid"
    done
}

# The note window at X Y.
note_at() { tb_note_windows "$tb_pid" | awk -v x="$1" -v y="$2" '$2 == x && $3 == y { print $1 }'; }

# -- --find with no copy running: the program starts with the window open.
e2e_note "--find starts the program"
xfce_tb_start "$app" --find cafe
tb_park_pointer
tb_notes_when_steady 6 30 || e2e_fail "expected five notes and the Find Note window: $tb_notes"
tb_expect_find_active "--find at start"
expect_list "--find cafe at start" "Café au lait, Café au lait"
close_find "--find at start"

# -- Colours by the note menu's access keys.
yellow="srgb(255,255,128) srgb(255,255,192)"
e2e_note "Note Color"
tb_expect_colors "a.txt yellow at start" 100 100 $yellow
while read -r key name ground box; do
    tb_note_menu "Note Color $name" 100 100 n +submenu "$key"
    tb_expect_colors "Note Color $name" 100 100 "$ground" "$box"
    tb_expect_file "a.txt in $name" "$notes/a.txt" "$a_rec,\"color=$name\""$'\r\n'
done <<'EOF'
g green srgb(198,239,168) srgb(228,247,214)
d dark srgb(59,61,64) srgb(42,43,45)
EOF
tb_expect_colors "b.txt, never coloured" 450 100 $yellow

# -- Keep on Top on c.txt, then another program's window raised over b.txt
# and c.txt: xfwm4 stacks it over b.txt and under c.txt.
other_pid=
stop_other() { [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null; other_pid=; }
e2e_at_exit stop_other
#   check_kept_on_top WHEN
check_kept_on_top() {
    local b_wid c_wid other_wid
    b_wid="$(note_at 450 100)"
    c_wid="$(note_at 800 100)"
    if [ -z "$b_wid" ] || [ -z "$c_wid" ]; then
        e2e_fail "$1: no window for b.txt or c.txt: $(tb_note_windows "$tb_pid")"
        return 1
    fi
    _desktop_poll 5 tb_is_above "$c_wid" || e2e_fail "$1: c.txt's window has no _NET_WM_STATE_ABOVE"
    tb_is_above "$b_wid" && e2e_fail "$1: b.txt's window is kept above too"
    LC_ALL=C xmessage -geometry 700x120+400+80 -name over "a window over the notes" &
    other_pid=$!
    if ! _desktop_poll 10 eval '[ -n "$(xdotool search --onlyvisible --classname "^over$" 2>/dev/null)" ]'; then
        e2e_fail "$1: xmessage showed no window"
        stop_other
        return 1
    fi
    other_wid="$(xdotool search --onlyvisible --classname "^over$" | head -n1)"
    xdotool windowactivate --sync "$other_wid" 2>/dev/null
    xdotool windowraise "$other_wid"
    _desktop_poll 5 tb_stacked_above "$b_wid" "$other_wid" ||
        e2e_fail "$1: the other window is not over b.txt after being raised: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    tb_stacked_above "$other_wid" "$c_wid" ||
        e2e_fail "$1: the other window raised went over c.txt, kept on top: $(xprop -root _NET_CLIENT_LIST_STACKING)"
    # On the screen: c.txt's ground where the other window would be, and
    # the other window's grey over b.txt's text box.
    tb_expect_colors "$1: c.txt over the other window" 800 100 $yellow
    [ "$(tb_pixel 600 180 "$e2e_tmp/over.png")" != "srgb(255,255,192)" ] ||
        e2e_fail "$1: b.txt's text box shows through the other window"
    stop_other
}

e2e_note "Keep on Top"
c_wid="$(note_at 800 100)"
[ -n "$c_wid" ] && tb_is_above "$c_wid" && e2e_fail "c.txt is kept above before Keep on Top"
tb_note_menu "Keep on Top" 800 100 t
tb_expect_file "c.txt kept on top" "$notes/c.txt" "$c_rec,\"ontop=1\""$'\r\n'
check_kept_on_top "Keep on Top"

e2e_note "restart"
tb_stop 10
xfce_tb_start "$app"
tb_park_pointer
tb_notes_when_steady 5 30 || e2e_fail "after the restart: expected five note windows: $tb_notes"
tb_expect_colors "a.txt dark after the restart" 100 100 "srgb(59,61,64)" "srgb(42,43,45)"
check_kept_on_top "after the restart"
tb_note_menu "Note Color yellow" 100 100 n +submenu y
tb_expect_colors "Note Color yellow" 100 100 $yellow
tb_expect_file "a.txt yellow again: today's nine items" "$notes/a.txt" "$a_rec"$'\r\n'

# -- The exported tray menu's "Find Note...", then narrowing on each key.
e2e_note "the tray menu's Find Note..., typing"
xfce_find_tray_menu
layout="$(xfce_menu_items)"
xfce_menu_click "$(xfce_menu_id "$layout" "_Find Note...")"
tb_expect_find_active "the tray menu's Find Note..."
expect_list "Find Note... from the tray" \
    "Café au lait;Rolled, the secret word, rolled up;colour me;kept on top;left yellow"
while IFS='|' read -r keys rows; do
    # shellcheck disable=SC2086 # several key names
    xdotool key --delay 60 $keys
    expect_list "after the keys $keys" "$rows"
done <<'EOF'
l|Café au lait, Café au lait;Rolled, Rolled the secret word, rolled up;colour me, colour me;left yellow, left yellow
a|Café au lait, Café au lait
BackSpace BackSpace S E C|Rolled, Rolled the secret word, rolled up
BackSpace BackSpace BackSpace c a f e|Café au lait, Café au lait
EOF
close_find "Find Note... from the tray"

# -- Enter on the rolled note: unrolled, in front, the match selected (the
# key typed next takes its place, seen in the file at the end).
e2e_note "Enter on the rolled note"
tb_start_again "$app" --find secret || e2e_fail "--find secret ended with status $?"
tb_expect_find_active "--find secret"
expect_list "--find secret" "Rolled, Rolled the secret word, rolled up"
xdotool key Return
tb_expect_forward "Enter on the rolled note" "240 150"
[ "$tb_forward" = "$(note_at 450 300)" ] || e2e_fail "Enter on the rolled note: the active note is not the rolled one"
xdotool type --delay 60 'Q'

# -- Ctrl+F in a note, its whole text selected.
e2e_note "Ctrl+F"
a_wid="$(note_at 100 100)"
[ -n "$a_wid" ] && xdotool windowactivate --sync "$a_wid" 2>/dev/null
tb_click 1 220 180
tb_park_pointer
xdotool key ctrl+a ctrl+f
tb_expect_find_active "Ctrl+F"
e2e_check_eq "Ctrl+F: the field" "colour me" "$(xfce_atspi text "Find text")"
expect_list "Ctrl+F with the whole text selected" "colour me, colour me"
close_find "Ctrl+F"

# -- Enter on a hidden note: only that one shown.
e2e_note "Enter on a hidden note"
tb_start_again "$app" --show-hide || e2e_fail "--show-hide ended with status $?"
_desktop_poll 5 eval '[ -z "$(shown_notes)" ]' || e2e_fail "--show-hide: notes still shown"
tb_start_again "$app" --find "AU LAIT" || e2e_fail "--find 'AU LAIT' ended with status $?"
tb_expect_find_active "--find 'AU LAIT'"
expect_list "--find 'AU LAIT', notes hidden" "Café au lait, Café au lait, hidden"
xdotool key Return
tb_expect_forward "Enter on the hidden note" "240 150"
xdotool type --delay 60 'Q'
e2e_check_eq "notes shown after Enter on one of the hidden notes" "$(note_at 100 300)" "$(shown_notes)"

# -- Exit from the exported menu: every note as it should be.
e2e_note "Exit from the tray menu"
xfce_menu_click "$(xfce_menu_id "$layout" _Exit)"
tb_wait_exit 10 "Exit from the exported menu"
tb_check_bytes "a.txt at the end" "$notes/a.txt" "$a_rec"$'\r\n'
tb_check_bytes "b.txt, never changed" "$notes/b.txt" "$b_rec"
tb_check_bytes "c.txt at the end" "$notes/c.txt" "$c_rec,\"ontop=1\""$'\r\n'
tb_check_bytes "rolled.txt: 'secret' replaced, unrolled" "$notes/rolled.txt" \
    $'4500,6750,2250,3600,"Rolled\r\nthe Q word",10,0,#FALSE#,3600\r\n'
tb_check_bytes "cafe.txt: 'au lait' replaced" "$notes/cafe.txt" \
    $'4500,1500,2250,3600,"Caf\xc3\xa9 Q",10,0,#FALSE#,3600\r\n'

e2e_finish
