#!/usr/bin/env bash
# The program over two logins to a real Xfce 4.18 session with the same
# home. In the first, with the session's screen reader switch on: a first
# run (it writes its autostart entry); a screen reader finds the note by its
# first line, its '?' as a button that opens the note menu, its grip and its
# link; logging out saves every note and ends the program with status 0.
# The second login starts exactly one copy, from the autostart entry: the
# session was told not to restart the program itself.
#   login.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
xfce_setup "$@"
# Skipped steps: the welcome note and an added note have no file until they
# are first saved (62 reading the empty record, 52 an absent file).
e2e_expect_skipped 52 62

app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
notes="$app/Notes"

# Copies of this program running in the current session.
copies() {
    local pid
    for pid in $(xfce_session_pids); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$app/tackbloom" ] && echo "$pid"
    done
}

# ---------------------------------------------------------------------------
e2e_note "first login, the screen reader on"
xfce_login
xfce_screen_reader_on
xfce_tb_start "$app"
tb_windows_when_steady 1 30 || e2e_fail "expected the welcome note's window: $tb_seen"
[ -f "$e2e_config/autostart/Shortcut to Tackbloom.desktop" ] ||
    e2e_fail "the first run wrote no autostart entry"

# The program's objects once the note is among them.
tree_with_note() { tree="$(xfce_atspi)" && grep -q $'\tNote: ' <<<"$tree"; }
if _desktop_poll 20 tree_with_note; then
    grep -qxF $'frame\tNote: Enjoy your Tackbloom from Larkspur Softworks (www.larkspursoft.example).\t' <<<"$tree" ||
        e2e_fail "no note window named by its first line: $tree"
    grep -qP '^push button\tNote menu\t.*Press' <<<"$tree" ||
        e2e_fail "no button 'Note menu' with a press action: $(grep -F 'Note menu' <<<"$tree")"
    grep -qP '\tdrag to resize form\t' <<<"$tree" || e2e_fail "no object named for the grip"
    grep -qP '^link\t\S' <<<"$tree" || e2e_fail "no link named by its caption: $(grep -P '^link' <<<"$tree")"
    # The press action opens the note menu, as a click on the '?' does.
    e2e_note "the '?' pressed by the screen reader"
    xfce_atspi press "Note menu" || e2e_fail "could not press 'Note menu'"
    tb_windows_when_steady 2 10 || e2e_fail "pressing 'Note menu' opened no menu: $tb_seen"
    xdotool key Escape
    tb_windows_when_steady 1 10 || e2e_fail "Escape did not close the note menu: $tb_seen"
else
    e2e_fail "the program's note is not on the AT-SPI bus: $(tail -n 5 "$e2e_tmp/atspi.log")
$tree"
fi

# An added note has no file until it is saved: logging out saves it.
xfce_find_tray_menu
xfce_menu_click "$(xfce_menu_id "$(xfce_menu_items)" _Add\ Note)"
tb_windows_when_steady 2 15 || e2e_fail "Add Note: expected a second note window: $tb_seen"

e2e_note "log out"
xfce_logout
tb_wait_exit 5 "the end of the session"
saved=()
for f in "$notes"/*.txt; do [ -e "$f" ] && saved+=("${f##*/}"); done
e2e_check_eq "notes saved at logout (the welcome note and the added one)" 2 "${#saved[@]}"
# The session the next login restores names no copy of the program.
if grep -rqF "$app/tackbloom" "$e2e_cache/sessions" 2>/dev/null; then
    e2e_fail "the saved session restarts the program: $(grep -rF "$app/tackbloom" "$e2e_cache/sessions")"
fi

# ---------------------------------------------------------------------------
e2e_note "second login: one copy"
xfce_login
_desktop_poll 30 eval '[ -n "$(copies)" ]' || e2e_fail "the autostart entry did not start the program"
# Every copy seen while the session starts up; one that finds another
# running hands over and ends, so look often and for a while.
seen=()
end=$((SECONDS + 10))
while ((SECONDS < end)); do
    for pid in $(copies); do
        [[ " ${seen[*]} " == *" $pid "* ]] || seen+=("$pid")
    done
    sleep 0.05
done
e2e_check_eq "copies of the program started at the second login" 1 "${#seen[@]}"
running="$(copies)"
e2e_check_eq "copies running at the second login" 1 "$(grep -c . <<<"$running")"
for pid in $running; do
    grep -qxF -- "-session" < <(tr '\0' '\n' <"/proc/$pid/cmdline") &&
        e2e_fail "the copy running was restarted by the session, not by the autostart entry"
done
xfce_logout

e2e_finish
