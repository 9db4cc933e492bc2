#!/usr/bin/env bash
# The program in a real Xfce 4.18 session, whose panel hosts tray icons as
# StatusNotifierItems: the icon registers with the panel's watcher and
# exports the tray menu (same items, same order) for the panel to show on a
# right click; its "Add Note" adds a note, "Show/Hide Notes" hides and shows
# them, and "Exit" ends the program with status 0 and takes the icon away.
# Notes show on every workspace, also after being hidden and shown again. A
# drag on a note's background moves it through xfwm4, and it is saved there.
#   tray_menu.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
xfce_setup "$@"
# Skipped steps: the welcome note and an added note have no file until they
# are first saved (62 reading the empty record, 52 an absent file).
e2e_expect_skipped 52 62

xfce_login
app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
notes="$app/Notes"
xfce_tb_start "$app"
tb_windows_when_steady 1 30 || e2e_fail "expected the welcome note's window: $tb_seen"

# -- The icon: a StatusNotifierItem of the program's own connection, with the
# tray menu exported.
xfce_find_tray_menu
layout="$(xfce_menu_items)"
# The mnemonic is an underscore on the bus.
e2e_check_eq "the exported tray menu" "_Roll Up/Down Notes|_Show/Hide Notes|_Add Note|_Find Note...|-|_Exit" \
    "$(cut -d' ' -f2- <<<"$layout" | paste -sd'|')"
add_id="$(xfce_menu_id "$layout" _Add\ Note)"
showhide_id="$(xfce_menu_id "$layout" _Show/Hide\ Notes)"
exit_id="$(xfce_menu_id "$layout" _Exit)"
choose() { xfce_menu_click "$1"; }

# -- A click through the panel: the host calls Activate(x, y) with the place
# of the click, and the menu opens there, not at the X pointer (which under
# Wayland is not where the user's pointer is). The pointer is far away
# first, so a menu opened at it cannot pass.
e2e_note "Activate(x, y) opens the menu at that place"
item_path=/StatusNotifierItem
for place in "700 500" "150 120"; do
    read -r ax ay <<<"$place"
    xdotool mousemove 1200 40
    xfce_gdbus call --session --dest "$xfce_item_service" --object-path "$item_path" \
        --method org.kde.StatusNotifierItem.Activate "$ax" "$ay" >/dev/null ||
        e2e_fail "the item refused Activate($ax, $ay)"
    if ! _desktop_poll 5 eval '[ -n "$(_tb_windows_of "$tb_pid" menu)" ]'; then
        e2e_fail "Activate($ax, $ay) opened no menu"
        continue
    fi
    read -r _ mx my mw mh <<<"$(_tb_windows_of "$tb_pid" menu | head -n 1)"
    # Centred on x, its top at y (or its bottom, where the screen ends).
    if ((mx + mw / 2 < ax - 3 || mx + mw / 2 > ax + 3 || (my != ay && my + mh != ay))); then
        e2e_fail "Activate($ax, $ay): the menu is at $mx $my (${mw}x$mh), not at the place given"
    fi
    xdotool key Escape
    _desktop_poll 5 eval '[ -z "$(_tb_windows_of "$tb_pid" menu)" ]' ||
        e2e_fail "the menu stayed open after Escape"
done

# -- A drag on the welcome note's bare background (the band at its top): the
# window manager's own move carries it out, and the place it ends at is
# saved.
e2e_note "a drag on the note's background"
read -r drag_id dx0 dy0 _ <<<"$(head -n 1 <<<"$tb_seen")"
xdotool mousemove $((dx0 + 30)) $((dy0 + 8)) mousedown 1 sleep 0.3 \
    mousemove $((dx0 + 130)) $((dy0 + 58)) sleep 0.6 mouseup 1
sleep 0.5
xdotool mousemove 1200 40
dragged_to="$((dx0 + 100)) $((dy0 + 50))"
dragged_note_place() { tb_client_windows "$tb_pid" | awk -v id="$drag_id" '$1 == id { print $2, $3 }'; }
_desktop_poll 5 eval '[ "$(dragged_note_place)" = "$dragged_to" ]' ||
    e2e_fail "the drag did not move the note to $dragged_to: $(tb_client_windows "$tb_pid")"

# -- "Add Note": a second note window; its file is there once it is saved.
e2e_note "Add Note through the exported menu"
[ -n "$add_id" ] && choose "$add_id"
tb_windows_when_steady 2 15 || e2e_fail "Add Note: expected a second note window: $tb_seen"

# -- Every workspace, also after the notes were hidden and shown again (a
# window manager forgets the state of a hidden window).
e2e_note "Show/Hide Notes twice, then another workspace"
[ -n "$showhide_id" ] && choose "$showhide_id"
tb_windows_when_steady 0 15 || e2e_fail "Show/Hide Notes did not hide the notes: $tb_seen"
[ -n "$showhide_id" ] && choose "$showhide_id"
tb_windows_when_steady 2 15 || e2e_fail "Show/Hide Notes did not show the notes again: $tb_seen"
desktops="$(xdotool get_num_desktops)"
((desktops >= 2)) || e2e_abort "xfwm4 has $desktops workspace(s); the test needs two"
xdotool set_desktop 1
_desktop_poll 5 eval '[ "$(xdotool get_desktop)" = 1 ]' || e2e_fail "could not switch to workspace 1"
tb_windows_when_steady 2 15 || e2e_fail "the notes are not shown on workspace 1: $tb_seen"
while read -r wid _; do
    [ -n "$wid" ] || continue
    e2e_check_eq "_NET_WM_DESKTOP of note window $wid" "_NET_WM_DESKTOP(CARDINAL) = 4294967295" \
        "$(xprop -id "$wid" _NET_WM_DESKTOP)"
done <<<"$tb_seen"
xdotool set_desktop 0

# -- "Exit": status 0, the icon gone from the watcher, every note saved.
e2e_note "Exit through the exported menu"
[ -n "$exit_id" ] && choose "$exit_id"
tb_wait_exit 10 "Exit from the exported menu"
_desktop_poll 10 eval '! xfce_property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems | grep -qF "$xfce_item_service"' ||
    e2e_fail "the icon is still registered after Exit"
saved=()
for f in "$notes"/*.txt; do [ -e "$f" ] && saved+=("${f##*/}"); done
e2e_check_eq "notes saved at Exit (the welcome note and the added one)" 2 "${#saved[@]}"
read -r dx dy <<<"$dragged_to"
grep -q "^$((dy * 15)),$((dx * 15))," "$notes/Hello.txt" ||
    e2e_fail "the dragged note not saved at $dragged_to: $(head -c 40 "$notes/Hello.txt")"

e2e_finish
