#!/usr/bin/env bash
# "Show the desktop" (EWMH _NET_SHOWING_DESKTOP, as the panel's Show Desktop
# button asks it) in a real Xfce session: xfwm4 iconifies only ordinary
# windows on the taskbar, and a note is neither (a utility window kept off
# the taskbar: either alone exempts it), so the notes, one of them kept on
# top, stay shown on the desktop while another program's window is
# iconified; once it ends, the notes are where they were.
#   show_desktop.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
xfce_setup "$@"

cc -O -o "$e2e_tmp/show-desktop" "$e2e_here/show-desktop.c" -lX11 2>"$e2e_tmp/cc.log" ||
    e2e_abort "cannot build the show-desktop helper (needs cc and libx11-dev): $(cat "$e2e_tmp/cc.log")"

xfce_login
app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
notes="$app/Notes"
mkdir "$notes" || e2e_abort "cannot make the notes folder"
printf '%s' $'1500,1500,2250,3600,"a note",10,0,#FALSE#,3600\r\n' >"$notes/a.txt"
printf '%s' $'1500,6750,2250,3600,"kept on top",10,0,#FALSE#,3600,"ontop=1"\r\n' >"$notes/b.txt"
xfce_tb_start "$app"
tb_windows_when_steady 2 30 || e2e_fail "expected both notes' windows: $tb_seen"
before="$tb_seen"

other_pid=
stop_other() { [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null; }
e2e_at_exit stop_other
LC_ALL=C xmessage -geometry 300x80+700+300 -name other "another program" &
other_pid=$!
_desktop_poll 10 eval '[ -n "$(xdotool search --onlyvisible --classname "^other$" 2>/dev/null)" ]' ||
    e2e_abort "xmessage showed no window"
other_wid="$(xdotool search --onlyvisible --classname '^other$' | head -n1)"

# WM_STATE's first value: 1 normal, 3 iconic.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }'; }

e2e_note "show the desktop"
e2e_check_eq "_NET_SHOWING_DESKTOP after asking to show the desktop" 1 "$("$e2e_tmp/show-desktop" 1)"
_desktop_poll 5 eval '[ "$(wm_state "$other_wid")" = Iconic ]' ||
    e2e_fail "the other program's window was not iconified (state: $(wm_state "$other_wid"))"
sleep 0.5
while read -r wid _; do
    [ -n "$wid" ] || continue
    e2e_check_eq "note window $wid while the desktop is shown" "Normal IsViewable" \
        "$(wm_state "$wid") $(xwininfo -id "$wid" | awk '/Map State:/ { print $3 }')"
done <<<"$before"

e2e_note "end showing the desktop"
e2e_check_eq "_NET_SHOWING_DESKTOP after asking to end it" 0 "$("$e2e_tmp/show-desktop" 0)"
tb_windows_when_steady 2 15 || true
e2e_check_eq "the notes after showing the desktop" "$before" "$tb_seen"
stop_other
other_pid=
tb_stop 10

e2e_finish
