#!/usr/bin/env bash
# The program in a headless GNOME Shell or KDE Plasma session on Wayland,
# through XWayland (see session.sh):
# - the notes open at their saved places, and stay on the screen while
#   another program is active;
# - showing the desktop (as Plasma's Show Desktop asks it; GNOME binds no
#   key to it by default, a program may still ask): KWin covers the notes with the desktop, except
#   one kept on top, which stays shown; GNOME iconifies every note, kept on
#   top or not; once it ends, every note is back in its place and state;
# - the icon registers as a StatusNotifierItem and exports the tray menu;
# - the host's left click, Activate(x, y), opens the menu at (x, y) (the X
#   pointer is far away first), as the compositor's screenshot shows;
# - a note moved by the desktop is saved where it stands, while running;
# - Add Note and Exit through the exported menu: status 0, every note
#   saved, an untouched note byte for byte as it was;
# - GNOME only: with the AppIndicator extension switched off there is no
#   tray; every tray command then works by option and by the desktop
#   entry's actions, run as a launcher runs them (their Exec lines);
#   then, the extension switched on after the program started, its XEmbed
#   icon shown through the shell: a left and a right click as the shell
#   passes them on open the menu at the icon (the X pointer far away).
#   desktop_session.sh gnome|plasma [PROGRAM]
set -uo pipefail
# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
wl_session "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52
# shellcheck source=../interact.sh
source "$(dirname "${BASH_SOURCE[0]}")/../interact.sh"

entry="$e2e_root/packaging/tackbloom.desktop"
[ -f "$entry" ] || e2e_abort "no desktop entry at $entry"

e2e_app_with_notes
# Twips at 15 a pixel: 'moved' at (300, 200) px, 'still' at (800, 200),
# 'on top' (kept on top) at (1000, 200), each 200 x 200 px; clear of GNOME's
# top bar and Plasma's bottom panel.
printf '%s' $'3000,4500,3000,3000,"moved",10,0,#FALSE#,3000\r\n' >"$notes/moved.txt"
still=$'3000,12000,3000,3000,"still",10,0,#FALSE#,3000\r\n'
printf '%s' "$still" >"$notes/still.txt"
printf '%s' $'3000,15000,3000,3000,"on top",10,0,#FALSE#,3000,"ontop=1"\r\n' >"$notes/top.txt"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 3 20 || e2e_abort "expected three note windows: $tb_notes"
e2e_note "notes at their places"
tb_check_windows "$tb_notes" "moved 300 200 200 200
still 800 200 200 200
top 1000 200 200 200"
moved_id="$(awk '$2 == 300 && $3 == 200 { print $1 }' <<<"$tb_notes")"

# -- Another program active: the notes stay on the screen (KWin hides the
# tool windows of an inactive program unless each stands alone).
e2e_note "the notes stay shown while another program is active"
xmessage -geometry +500+520 "another program" 2>"$e2e_tmp/xmessage.log" &
other=$!
other_window=
_desktop_poll 10 eval 'other_window="$(xdotool search --limit 1 --onlyvisible --class "^Xmessage$" 2>/dev/null)" && [ -n "$other_window" ]' ||
    e2e_abort "the other program showed no window"
xdotool windowactivate --sync "$other_window" >/dev/null 2>&1
_desktop_poll 5 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$other_window" ]' ||
    e2e_abort "the other program's window could not be made active"
# KWin looks again at its tool windows 200 ms after the active one changes.
sleep 1
tb_notes_when_steady 3 5 || e2e_fail "a note left the screen while another program is active: $tb_notes"
for wid in $(cut -d' ' -f1 <<<"$tb_notes"); do
    ! xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN ||
        e2e_fail "note window $wid is hidden while another program is active"
done
# And the compositor draws them: the note's pale yellow (255, 255, 192)
# near a corner of each, where the wallpaper has none.
# The colour at X Y of a screenshot as "R G B".
#   pixel_of SHOT X Y
pixel_of() {
    convert "$1" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$2+$3" info:
}
# Whether the screenshot shows a note's pale yellow at X Y.
#   note_drawn SHOT X Y
note_drawn() {
    local red green blue
    read -r red green blue <<<"$(pixel_of "$@")"
    ((red >= 245 && green >= 245 && blue >= 170 && blue <= 215))
}
# Whether the screenshot shows the other program's white at 600 560.
#   other_drawn SHOT
other_drawn() { [ "$(pixel_of "$1" 600 560)" = "255 255 255" ]; }
# Near the bottom left corner of each note: moved, still, on top.
corners="310 390
810 390
1010 390"
if wl_screenshot "$e2e_tmp/other-active.png"; then
    while read -r px py; do
        note_drawn "$e2e_tmp/other-active.png" "$px" "$py" ||
            e2e_fail "no note on the screen at $px $py while another program is active (colour $(pixel_of "$e2e_tmp/other-active.png" "$px" "$py"))"
    done <<<"$corners"
    other_drawn "$e2e_tmp/other-active.png" || e2e_fail "the other program's window is not drawn at 600 560"
else
    e2e_fail "no screenshot from the $wl_kind shell with another program active"
fi

# -- Showing the desktop, as EWMH asks it of the window manager (Plasma's
# Show Desktop does the same through KWin; GNOME binds no key to it by
# default, but a program such as a dock may ask): the
# other program's window leaves the screen, and so do the notes, except on
# Plasma the one kept on top. KWin only covers the windows with the desktop
# (they stay mapped, in the normal state); GNOME iconifies them.
e2e_note "show the desktop"
cc -O -o "$e2e_tmp/show-desktop" "$e2e_here/show-desktop.c" -lX11 2>"$e2e_tmp/cc.log" ||
    e2e_abort "cannot build the show-desktop helper (needs cc and libx11-dev): $(cat "$e2e_tmp/cc.log")"
# WM_STATE's first value: Normal or Iconic.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ { print $3 }'; }
# What the screen shows at each note's corner: "note" or "-", in order.
drawn_notes() {
    local px py
    wl_screenshot "$e2e_tmp/desktop-shown.png" || return 1
    while read -r px py; do
        if note_drawn "$e2e_tmp/desktop-shown.png" "$px" "$py"; then echo note; else echo -; fi
    done <<<"$corners" | paste -sd' '
}
if [ "$wl_kind" = plasma ]; then
    drawn_while_shown="- - note"
    state_while_shown=Normal
else
    drawn_while_shown="- - -"
    state_while_shown=Iconic
fi
e2e_check_eq "_NET_SHOWING_DESKTOP after asking to show the desktop" 1 "$("$e2e_tmp/show-desktop" 1)"
# The desktop's effect takes a moment.
_desktop_poll 5 eval '[ "$(drawn_notes)" = "$drawn_while_shown" ]' ||
    e2e_fail "showing the desktop: the notes drawn are '$(drawn_notes)', expected '$drawn_while_shown'"
other_drawn "$e2e_tmp/desktop-shown.png" && e2e_fail "showing the desktop: the other program's window is still drawn"
for wid in $(cut -d' ' -f1 <<<"$tb_notes"); do
    e2e_check_eq "showing the desktop: WM_STATE of note window $wid" "$state_while_shown" "$(wm_state "$wid")"
done

e2e_note "end showing the desktop"
e2e_check_eq "_NET_SHOWING_DESKTOP after asking to end it" 0 "$("$e2e_tmp/show-desktop" 0)"
_desktop_poll 5 eval '[ "$(drawn_notes)" = "note note note" ]' ||
    e2e_fail "after showing the desktop: the notes drawn are '$(drawn_notes)'"
before_shown=$tb_notes
tb_notes_when_steady 3 5 || e2e_fail "after showing the desktop: expected three note windows: $tb_notes"
e2e_check_eq "the notes' places after showing the desktop" "$before_shown" "$tb_notes"
for wid in $(cut -d' ' -f1 <<<"$tb_notes"); do
    e2e_check_eq "after showing the desktop: WM_STATE of note window $wid" Normal "$(wm_state "$wid")"
done
top_id="$(awk '$2 == 1000 && $3 == 200 { print $1 }' <<<"$tb_notes")"
[ -n "$top_id" ] && ! xprop -id "$top_id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE &&
    e2e_fail "after showing the desktop: the note kept on top lost _NET_WM_STATE_ABOVE"
kill "$other" 2>/dev/null
wait "$other" 2>/dev/null

# -- The icon and its exported menu.
xfce_find_tray_menu
layout="$(xfce_menu_items)"
e2e_check_eq "the exported tray menu" "_Roll Up/Down Notes|_Show/Hide Notes|_Add Note|_Find Note...|-|_Exit" \
    "$(cut -d' ' -f2- <<<"$layout" | paste -sd'|')"

# -- A left click as the host sends it: the menu at the place given, far
# from the X pointer, and on the screen the compositor shows.
e2e_note "Activate(x, y) opens the menu at (x, y)"
for place in "700 500" "150 120"; do
    read -r ax ay <<<"$place"
    xdotool mousemove 1250 780
    wl_screenshot "$e2e_tmp/before-$ax.png" || e2e_fail "no screenshot from the $wl_kind shell"
    xfce_gdbus call --session --dest "$xfce_item_service" --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate "$ax" "$ay" >/dev/null ||
        e2e_fail "the item refused Activate($ax, $ay)"
    if ! tb_menus_when_steady 1; then
        e2e_fail "Activate($ax, $ay) opened no menu"
        continue
    fi
    read -r _ mx my mw mh <<<"$tb_menus"
    # Centred on x, its top at y (or its bottom, where the screen ends).
    if ((mx + mw / 2 < ax - 3 || mx + mw / 2 > ax + 3 || (my != ay && my + mh != ay))); then
        e2e_fail "Activate($ax, $ay): the menu is at $mx $my (${mw}x$mh), not at the place given"
    fi
    # The compositor shows it there: the menu's rectangle changed on screen.
    if wl_screenshot "$e2e_tmp/menu-$ax.png"; then
        crop="$((mw - 4))x$((mh - 4))+$((mx + 2))+$((my + 2))"
        diff="$(compare -metric AE "$e2e_tmp/before-$ax.png[$crop]" "$e2e_tmp/menu-$ax.png[$crop]" null: 2>&1)"
        ((${diff%%.*} * 2 > (mw - 4) * (mh - 4))) ||
            e2e_fail "Activate($ax, $ay): the screenshot shows no menu at $mx $my (${diff} pixels changed)"
    else
        e2e_fail "no screenshot from the $wl_kind shell with the menu open"
    fi
    xdotool key Escape
    _desktop_poll 5 eval '[ -z "$(tb_popups "$tb_pid")" ]' || e2e_fail "the menu stayed open after Escape"
done

# -- Moved by the desktop: saved while the program runs.
e2e_note "a move made by the desktop"
xdotool windowmove "$moved_id" 520 330
tb_notes_when_steady 3 || e2e_fail "expected three note windows after the move"
tb_check_windows "$tb_notes" "moved 520 330 200 200
still 800 200 200 200
top 1000 200 200 200"
moved=$'4950,7800,3000,3000,"moved",10,0,#FALSE#,3000\r\n'
_desktop_poll 10 eval 'printf "%s" "$moved" | cmp -s - "$notes/moved.txt"' ||
    e2e_fail "the moved note was not saved while the program ran: $(tb_show "$notes/moved.txt")"

# -- Add Note and Exit through the exported menu.
e2e_note "Add Note and Exit through the exported menu"
xfce_menu_click "$(xfce_menu_id "$layout" "_Add Note")"
tb_notes_when_steady 4 || e2e_fail "Add Note: expected a fourth note window: $tb_notes"
xfce_menu_click "$(xfce_menu_id "$layout" _Exit)"
tb_wait_exit 10 "Exit from the exported menu"
tb_check_bytes "the moved note after Exit" "$notes/moved.txt" "$moved"
tb_check_bytes "the untouched note after Exit" "$notes/still.txt" "$still"
saved=("$notes"/*.txt)
e2e_check_eq "notes saved at Exit (three and the added one)" 4 "${#saved[@]}"

[ "$wl_kind" = gnome ] || e2e_finish

# -- GNOME without the AppIndicator extension: no tray at all.
e2e_note "GNOME without the AppIndicator extension"
gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Extensions.DisableExtension ubuntu-appindicators@ubuntu.com >/dev/null ||
    e2e_abort "the shell refused to switch the AppIndicator extension off"
_desktop_poll 10 eval '! xfce_gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher | grep -q true' ||
    e2e_abort "the tray's watcher is still there with the extension off"

# The Exec line of the desktop entry's action ID.
action_exec() {
    awk -v group="[Desktop Action $1]" '
        /^\[/ { inside = ($0 == group); next }
        inside && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$entry"
}
# Runs a command by option (HOW "option") or by the action of that name,
# its Exec line as a launcher runs it, the program found on the path; the
# status is returned, the output left in tb_again_out.
#   run_command HOW NAME
run_command() {
    local line words
    if [ "$1" = option ]; then
        tb_start_again "$app" "--$2"
        return
    fi
    line="$(action_exec "$2")"
    if [ -z "$line" ] || [[ "$line" == *[%\"\'\\]* ]]; then
        e2e_fail "action $2: an Exec line this test cannot run: '$line'"
        return 99
    fi
    read -ra words <<<"$line"
    [ "${words[0]}" = tackbloom ] || { e2e_fail "action $2: Exec runs ${words[0]}"; return 99; }
    tb_start_again "$app" "${words[@]:1}"
}
# Runs one command, which must end with status 0 and say nothing, then waits
# for COUNT note windows, all HEIGHT pixels high unless HEIGHT is "-".
#   command_then HOW NAME COUNT HEIGHT
command_then() {
    run_command "$1" "$2"
    e2e_check_eq "$1 $2: status" 0 "$?"
    [ ! -s "$tb_again_out" ] || e2e_fail "$1 $2 said: $(tb_show "$tb_again_out")"
    if ! tb_notes_when_steady "$3"; then
        e2e_fail "$1 $2: expected $3 note window(s): $tb_notes"
        return
    fi
    [ "$4" = - ] || [ -z "$(awk -v h="$4" '$5 != h' <<<"$tb_notes")" ] ||
        e2e_fail "$1 $2: expected every note $4 pixels high: $tb_notes"
}

for how in option action; do
    n="$(find "$notes" -name '*.txt' | grep -c .)"
    tb_start "$app"
    tb_park_pointer
    tb_notes_when_steady "$n" 20 || e2e_abort "expected $n note windows without a tray: $tb_notes"
    ! xfce_our_item >/dev/null 2>&1 || e2e_fail "an icon is registered with no watcher"
    e2e_note "every tray command by $how"
    # name, the note windows after it (all or none), their height ("-": any)
    while read -r name shown height; do
        if [ "$shown" = all ]; then count=$n; else count=0; fi
        command_then "$how" "$name" "$count" "$height"
    done <<'TABLE'
roll all 16
roll all -
show-hide none -
show-hide all -
TABLE
    if [ "$how" = option ]; then
        command_then option add "$((n + 1))" -
    else
        command_then action new-note "$((n + 1))" -
    fi
    run_command "$how" exit
    e2e_check_eq "$how exit: status" 0 "$?"
    tb_wait_exit 10 "$how exit"
done
e2e_check_eq "notes after the two runs (four and two added)" 6 "$(find "$notes" -name '*.txt' | grep -c .)"
tb_check_bytes "the untouched note after the commands" "$notes/still.txt" "$still"

# -- A panel started after the program: Qt made an XEmbed icon, which the
# AppIndicator extension shows through the shell's proxy. The shell hands a
# click on to the icon's window as made-up X button events while the X
# pointer stays where it was; the menu must still open at the icon.
e2e_note "a tray started after the program: the XEmbed icon's clicks"
tb_start "$app"
tb_notes_when_steady 6 20 || e2e_abort "expected six note windows before the tray: $tb_notes"
gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Extensions.EnableExtension ubuntu-appindicators@ubuntu.com >/dev/null ||
    e2e_abort "the shell refused to switch the AppIndicator extension on"
# The extension's container of this program's icon, as JavaScript.
late_icon="imports.ui.main.extensionManager.lookup('ubuntu-appindicators@ubuntu.com').imports
    .indicatorStatusIcon.getTrayIcons().find(i => i.uniqueId.endsWith(':$tb_pid'))"
# Its place on the screen as "x y width height", once the panel shows it.
late_icon_place() {
    wl_eval "const i = $late_icon; const [x, y] = i._icon.get_transformed_position();
        const [w, h] = i._icon.get_transformed_size();
        w > 0 ? [x, y, w, h].map(Math.round).join(' ') : ''" 2>/dev/null |
        sed -n "s/^(true, '\"\([0-9]* [0-9]* [0-9]* [0-9]*\)\"')$/\1/p"
}
_desktop_poll 15 eval '[ -n "$(late_icon_place)" ]' ||
    e2e_abort "the panel shows no XEmbed icon of the program; its legacy icons: $(wl_eval \
        "imports.ui.main.extensionManager.lookup('ubuntu-appindicators@ubuntu.com').imports
            .indicatorStatusIcon.getTrayIcons().map(i => i.uniqueId).join(' ')")"
read -r ix iy iw ih <<<"$(late_icon_place)"
! xfce_our_item >/dev/null 2>&1 || e2e_fail "the late icon is a StatusNotifierItem, not an XEmbed icon"
for button in 1 3; do
    xdotool mousemove 1250 780
    wl_screenshot "$e2e_tmp/late-before-$button.png" || e2e_fail "no screenshot from the shell"
    # What the extension does when the user lets go of a button on the icon.
    wl_eval "const Clutter = imports.gi.Clutter; const i = $late_icon;
        const e = Clutter.Event.new(Clutter.EventType.BUTTON_RELEASE);
        e.set_button($button); e.set_time(global.get_current_time()); e.set_stage(global.stage);
        e.set_coords($ix + $iw / 2, $iy + $ih / 2); e.set_source(i);
        i.emit('button-release-event', e); true" | grep -q "^(true, 'true')$" ||
        e2e_fail "the shell did not pass button $button on to the icon"
    if ! tb_menus_when_steady 1; then
        e2e_fail "button $button on the late icon opened no menu"
        continue
    fi
    read -r _ mx my mw mh <<<"$tb_menus"
    # Centred under the icon, its top just below it (below the top bar).
    if ((mx + mw / 2 < ix + iw / 2 - 3 || mx + mw / 2 > ix + iw / 2 + 3 ||
        my < iy + ih || my > iy + ih + 16)); then
        e2e_fail "button $button: the menu is at $mx $my (${mw}x$mh), not at the icon ($ix $iy ${iw}x$ih)"
    fi
    if wl_screenshot "$e2e_tmp/late-menu-$button.png"; then
        crop="$((mw - 4))x$((mh - 4))+$((mx + 2))+$((my + 2))"
        diff="$(compare -metric AE "$e2e_tmp/late-before-$button.png[$crop]" "$e2e_tmp/late-menu-$button.png[$crop]" null: 2>&1)"
        ((${diff%%.*} * 2 > (mw - 4) * (mh - 4))) ||
            e2e_fail "button $button: the screenshot shows no menu at $mx $my (${diff} pixels changed)"
    else
        e2e_fail "no screenshot from the shell with the menu open"
    fi
    if [ "$button" = 1 ]; then
        xdotool key Escape
        _desktop_poll 5 eval '[ -z "$(tb_popups "$tb_pid")" ]' || e2e_fail "the menu stayed open after Escape"
    fi
done
# The last menu's Exit, chosen with the X pointer: its bottom item.
xdotool mousemove "$((mx + mw / 2))" "$((my + mh - 8))" click 1
tb_wait_exit 10 "Exit from the late icon's menu"

e2e_finish
