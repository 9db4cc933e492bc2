#!/usr/bin/env bash
# The program in a real Xfce 4.18 session, whose panel hosts tray icons as
# StatusNotifierItems: the icon registers with the panel's watcher and
# exports the tray menu (same items, same order) for the panel to show on a
# right click; its "Add Note" adds a note, "Show/Hide Notes" hides and shows
# them, and "Exit" ends the program with status 0 and takes the icon away.
# Notes show on every workspace, also after being hidden and shown again.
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

# -- The icon: a StatusNotifierItem of the program's own connection.
# Prints the program's item as the watcher lists it ("NAME/PATH").
our_item() {
    local items item name pid
    items="$(xfce_property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems)" || return 1
    for item in $(grep -o "'[^']*'" <<<"$items" | tr -d "'"); do
        name=${item%%/*}
        pid="$(xfce_gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
            grep -o '[0-9]\+' | tail -n 1)"
        [ "$pid" = "$tb_pid" ] && { echo "$item"; return 0; }
    done
    return 1
}
_desktop_poll 20 our_item >/dev/null || e2e_abort "the icon did not register with org.kde.StatusNotifierWatcher"
item="$(our_item)"
service=${item%%/*}
path=/${item#*/}
[ "$path" = "/$item" ] && path=/StatusNotifierItem

menu="$(xfce_property "$service" "$path" org.kde.StatusNotifierItem Menu)"
menu_path="$(grep -o "objectpath '[^']*'" <<<"$menu" | cut -d"'" -f2)"
[ -n "$menu_path" ] && [ "$menu_path" != /NO_DBUSMENU ] ||
    e2e_abort "the item exports no menu for the panel (Menu is $menu)"

# The menu's items as "ID LABEL", a separator as "ID -", in order.
menu_items() {
    xfce_gdbus call --session --dest "$service" --object-path "$menu_path" \
        --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' |
        perl -ne 'while (/<\((\d+), \{([^}]*)\}, (?:\@av )?\[\]\)>/g) {
            my ($id, $p) = ($1, $2);
            next if $p =~ /'\''visible'\'': <false>/;
            if ($p =~ /'\''type'\'': <'\''separator'\''>/) { print "$id -\n" }
            elsif ($p =~ /'\''label'\'': <'\''([^'\'']*)'\''>/) { print "$id $1\n" }
        }'
}
layout="$(menu_items)"
# The mnemonic is an underscore on the bus.
e2e_check_eq "the exported tray menu" "_Roll Up/Down Notes|_Show/Hide Notes|_Add Note|-|_Exit" \
    "$(cut -d' ' -f2- <<<"$layout" | paste -sd'|')"
id_of() { awk -v want="$1" '{ id = $1; $1 = ""; if (substr($0, 2) == want) print id }' <<<"$layout"; }
add_id="$(id_of _Add\ Note)"
showhide_id="$(id_of _Show/Hide\ Notes)"
exit_id="$(id_of _Exit)"

# Chooses an item as the panel does when it is clicked.
choose() {
    xfce_gdbus call --session --dest "$service" --object-path "$menu_path" \
        --method com.canonical.dbusmenu.Event "$1" clicked '<int32 0>' 0 >/dev/null ||
        e2e_fail "the menu refused the click on item $1"
}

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
    org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems | grep -qF "$service"' ||
    e2e_fail "the icon is still registered after Exit"
saved=()
for f in "$notes"/*.txt; do [ -e "$f" ] && saved+=("${f##*/}"); done
e2e_check_eq "notes saved at Exit (the welcome note and the added one)" 2 "${#saved[@]}"

e2e_finish
