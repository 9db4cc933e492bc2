#!/usr/bin/env bash
# The note menu's "&Note Color" and "Keep on &Top" on a real desktop: each
# colour, chosen with the pointer and the access keys, paints the note's
# ground, its '?' and its text box and is saved as the record's extra item;
# Yellow gives back today's nine items; a note kept on top has the window
# manager's above state and stays over a window raised on it; both survive
# a restart, and an untouched note's file is not written; an item a later
# version wrote after the ninth is kept through an edit and Exit.
#   note_colors.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
tb_colour_notes
# Below a.txt: green, and an item a later version wrote.
d_rec=$'4500,1500,2250,3600,"later",10,-2147483640,#FALSE#,3600,"color=green","later=7"\r\n'
printf '%s' "$d_rec" >"$notes/d.txt"

yellow="srgb(255,255,128) srgb(255,255,192)"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 4 || e2e_fail "expected four note windows"
tb_expect_colors "a yellow note at start" 100 100 $yellow

# -- Each colour by its access key; Yellow last but one gives back exactly
# the nine items, and the note ends dark for the restart.
e2e_note "Note Color"
while read -r key name ground box; do
    tb_note_menu "Note Color $name" 100 100 n +submenu "$key"
    tb_expect_colors "Note Color $name" 100 100 "$ground" "$box"
    if [ "$name" = yellow ]; then
        tb_expect_file "a.txt in yellow: today's nine items" "$notes/a.txt" "$a_rec"$'\r\n'
    else
        tb_expect_file "a.txt in $name" "$notes/a.txt" "$a_rec,\"color=$name\""$'\r\n'
    fi
done <<'EOF'
g green srgb(198,239,168) srgb(228,247,214)
b blue srgb(180,220,255) srgb(221,238,255)
p pink srgb(255,196,225) srgb(255,227,241)
u purple srgb(220,203,255) srgb(239,230,255)
r gray srgb(214,214,214) srgb(237,237,237)
y yellow srgb(255,255,128) srgb(255,255,192)
d dark srgb(59,61,64) srgb(42,43,45)
EOF
tb_expect_colors "b.txt, never coloured" 450 100 $yellow
tb_expect_colors "d.txt, green in its file" 100 300 "srgb(198,239,168)" "srgb(228,247,214)"

# -- Keep on Top on c.txt: the above state, the record's item.
e2e_note "Keep on Top"
c_wid="$(tb_note_windows "$tb_pid" | awk '$2 == 800 && $3 == 100 { print $1 }')"
b_wid="$(tb_note_windows "$tb_pid" | awk '$2 == 450 && $3 == 100 { print $1 }')"
tb_is_above "$c_wid" && e2e_fail "c.txt is above other windows before Keep on Top"
tb_note_menu "Keep on Top" 800 100 t
_desktop_poll 5 tb_is_above "$c_wid" || e2e_fail "Keep on Top: c.txt's window has no _NET_WM_STATE_ABOVE"
tb_is_above "$b_wid" && e2e_fail "Keep on Top: b.txt's window is above too"
tb_expect_file "c.txt kept on top" "$notes/c.txt" "$c_rec,\"ontop=1\""$'\r\n'

# Another program's window raised over b.txt and c.txt: it covers b.txt,
# not c.txt (stacking bottom to top).
other_pid=
stop_other() { [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null; }
e2e_at_exit stop_other
LC_ALL=C xmessage -geometry 700x120+400+80 -name over "a window over the notes" &
other_pid=$!
if _desktop_poll 10 eval '[ -n "$(xdotool search --onlyvisible --classname "^over$" 2>/dev/null)" ]'; then
    other_wid="$(xdotool search --onlyvisible --classname "^over$" | head -n1)"
    xdotool windowactivate --sync "$other_wid" 2>/dev/null
    xdotool windowraise "$other_wid"
    sleep 0.5
    tb_stacked_above "$b_wid" "$other_wid" || e2e_fail "the other window is not above b.txt after being raised"
    tb_stacked_above "$other_wid" "$c_wid" || e2e_fail "the other window raised went over c.txt, kept on top"
    tb_expect_colors "c.txt over the other window" 800 100 $yellow
else
    e2e_fail "xmessage showed no window"
fi
stop_other
other_pid=

tb_stop 10
e2e_note "restart"
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 4 || e2e_fail "after the restart: expected four note windows"
tb_expect_colors "a.txt dark after the restart" 100 100 "srgb(59,61,64)" "srgb(42,43,45)"
c_wid="$(tb_note_windows "$tb_pid" | awk '$2 == 800 && $3 == 100 { print $1 }')"
[ -n "$c_wid" ] && { _desktop_poll 5 tb_is_above "$c_wid" || e2e_fail "after the restart: c.txt's window has no _NET_WM_STATE_ABOVE"; }

# -- d.txt edited, then Exit from the tray: the unknown item is kept.
e2e_note "an unknown item through an edit and Exit"
tb_type_into_note 100 300 "X"
tb_park_pointer
if middle="$(tb_tray_icon_middle "$tb_pid")"; then
    read -r mx my <<<"$middle"
    tb_click 1 "$mx" "$my"
    tb_menus_when_steady 1 && xdotool key e
    tb_park_pointer
    tb_wait_exit 10 "Exit from the tray menu"
else
    e2e_fail "no tray icon to exit with"
    tb_stop 10
fi

tb_check_bytes "a.txt at the end" "$notes/a.txt" "$a_rec,\"color=dark\""$'\r\n'
tb_check_bytes "b.txt, never changed" "$notes/b.txt" "$b_rec"
tb_check_bytes "c.txt at the end" "$notes/c.txt" "$c_rec,\"ontop=1\""$'\r\n'
# The X typed lands at the end of the text (the click was below it).
tb_check_bytes "d.txt edited" "$notes/d.txt" "${d_rec/\"later\",/\"laterX\",}"

e2e_finish
