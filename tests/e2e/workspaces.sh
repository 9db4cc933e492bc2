#!/usr/bin/env bash
# Notes show on every workspace (EWMH sticky), off the taskbar and the
# pager and in a window group of their own, also after "Show/Hide Notes"
# has hidden and shown them again: a window manager forgets the state of a
# hidden window, so the program asks again before each showing.
#   workspaces.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
printf '%s' $'3000,4500,3000,4500,"first",10,-2147483640,#FALSE#,3000\r\n' >"$notes/first.txt"
printf '%s' $'6000,9000,3000,4500,"second",10,-2147483640,#FALSE#,3000\r\n' >"$notes/second.txt"

# Each note window is on every desktop (openbox says so only there: it
# lists no sticky state of its own in _NET_WM_STATE), kept off the taskbar
# and the pager, and the leader of a window group of its own.
#   check_sticky WHEN
check_sticky() {
    local wid states hints
    while read -r wid _; do
        [ -n "$wid" ] || continue
        e2e_check_eq "$1: _NET_WM_DESKTOP of note window $wid" \
            "_NET_WM_DESKTOP(CARDINAL) = 4294967295" "$(xprop -id "$wid" _NET_WM_DESKTOP)"
        states="$(xprop -id "$wid" _NET_WM_STATE)"
        for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
            grep -q "$state" <<<"$states" || e2e_fail "$1: note window $wid lacks $state: $states"
        done
        hints="$(xprop -id "$wid" WM_HINTS)"
        grep -qi "group leader: $(printf '0x%x' "$wid")\$" <<<"$hints" ||
            e2e_fail "$1: note window $wid does not lead its own window group: $hints"
    done <<<"$tb_notes"
}

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 2 || e2e_fail "expected two note windows"
check_sticky "at start"

# openbox keeps the number of desktops its configuration asks for.
if (($(xdotool get_num_desktops) < 2)); then
    xdotool set_num_desktops 2
    _desktop_poll 5 eval '(($(xdotool get_num_desktops) >= 2))' || e2e_abort "could not make a second desktop"
fi

_desktop_poll 10 tb_tray_icon_middle "$tb_pid" >/dev/null 2>&1
read -r mx my <<<"$(tb_tray_icon_middle "$tb_pid")" || e2e_abort "no tray icon"
# "&Show/Hide Notes" from the tray menu.
show_hide() {
    tb_click 1 "$mx" "$my"
    tb_menus_when_steady 1 || { e2e_fail "no tray menu"; return 1; }
    xdotool key s
    tb_menus_when_steady 0 || e2e_fail "the tray menu stayed open"
    tb_park_pointer
}

e2e_note "hide, show, then desktop 1"
show_hide
tb_notes_when_steady 0 || e2e_fail "Show/Hide Notes did not hide the notes"
show_hide
tb_notes_when_steady 2 || e2e_fail "Show/Hide Notes did not show the notes again"
check_sticky "shown again"
xdotool set_desktop 1
_desktop_poll 5 eval '[ "$(xdotool get_desktop)" = 1 ]' || e2e_fail "could not switch to desktop 1"
tb_notes_when_steady 2 || e2e_fail "the notes are not shown on desktop 1"
check_sticky "on desktop 1"

e2e_note "back to desktop 0"
xdotool set_desktop 0
_desktop_poll 5 eval '[ "$(xdotool get_desktop)" = 0 ]' || e2e_fail "could not switch back to desktop 0"
tb_notes_when_steady 2 || e2e_fail "the notes are not shown on desktop 0 again"
check_sticky "back on desktop 0"

tb_stop
e2e_finish
