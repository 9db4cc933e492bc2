#!/usr/bin/env bash
# Starting the program again while it runs: a plain start brings the notes
# forward (shown again if they were hidden) and ends with status 0;
# --add TEXT adds a note there that takes the keyboard, and starts the
# program when none runs; text longer than a hand-over carries is refused
# with a reason and status 1. A second start waits while the running copy
# does not answer, and takes its place when it dies. A leading U+FEFF in
# the text of --add is kept. --help and --version answer without a desktop.
#   second_start.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52

e2e_app_with_notes
printf '%s' $'3000,4500,3000,4500,"first",10,0,#FALSE#,4500\r\n' >"$notes/first.txt"

# -- Options, answered at once, with no desktop needed.
out="$(env -u DISPLAY "$app/tackbloom" --help)" || e2e_fail "--help did not end with status 0"
[[ "$out" == "Usage: tackbloom"* ]] || e2e_fail "--help printed: $out"
out="$(env -u DISPLAY "$app/tackbloom" --version)" || e2e_fail "--version did not end with status 0"
[[ "$out" =~ ^tackbloom\ [0-9]+\.[0-9]+ ]] || e2e_fail "--version printed: $out"
tb_start_again "$app" --no-such-option
e2e_check_eq "status of an unknown option" 2 "$?"

tb_start "$app"
tb_park_pointer
tb_notes_when_steady 1 || e2e_fail "expected the note's window"

# -- Hidden from the tray, then a plain second start shows them again.
_desktop_poll 10 tb_tray_icon_middle "$tb_pid" >/dev/null 2>&1
read -r mx my <<<"$(tb_tray_icon_middle "$tb_pid")" || e2e_abort "no tray icon"
tb_click 1 "$mx" "$my"
tb_menus_when_steady 1 || e2e_fail "no tray menu"
xdotool key s # &Show/Hide Notes
tb_park_pointer
tb_notes_when_steady 0 || e2e_fail "Show/Hide did not hide the note"
tb_start_again "$app"
e2e_check_eq "status of a second start" 0 "$?"
tb_notes_when_steady 1 || e2e_fail "a second start did not show the hidden note"

# -- --add in the running copy: a new note, and the keyboard goes to it.
tb_start_again "$app" --add "Buy milk"
e2e_check_eq "status of --add while running" 0 "$?"
tb_notes_when_steady 2 || e2e_fail "--add did not add a note"
sleep 0.5
xdotool type --delay 40 ' and eggs'
sleep 0.5

# -- Text longer than a hand-over carries: refused before anything is sent,
# with the reason and a failure status; the running copy adds nothing.
tb_start_again "$app" --add "$(head -c 70000 /dev/zero | tr '\0' x)"
e2e_check_eq "status of --add with text over the limit" 1 "$?"
grep -q 'too long' "$tb_again_out" ||
    e2e_fail "--add with text over the limit did not say why: $(head -c 300 "$tb_again_out" | tb_escape)"
tb_notes_when_steady 2 || e2e_fail "--add with text over the limit changed the notes shown"
tb_stop 10
grep -lF '"Buy milk and eggs"' "$notes"/*.txt >/dev/null ||
    e2e_fail "no note holds what --add gave and what was typed next: $(cat "$notes"/*.txt | tb_escape)"
tb_check_bytes "first.txt" "$notes/first.txt" $'3000,4500,3000,4500,"first",10,0,#FALSE#,4500\r\n'

# -- --add when none runs starts the program with the new note.
tb_start "$app" --add "Fresh start"
tb_notes_when_steady 3 || e2e_fail "--add with no copy running did not start one with the new note"
tb_stop 10
grep -lF '"Fresh start"' "$notes"/*.txt >/dev/null || e2e_fail "no note holds 'Fresh start'"

# -- The running copy stops (SIGSTOP) while a second start waits for it, and
# is then killed: the second start takes its place, with its note.
tb_start "$app"
tb_notes_when_steady 3 || e2e_fail "expected the three notes"
kill -STOP "$tb_pid"
_tb_exec "$app" --add "Taken over" </dev/null >"$e2e_tmp/takeover.log" 2>&1 &
takeover_pid=$!
takeover_start="$(_desktop_starttime "$takeover_pid")"
sleep 3
_desktop_alive "$takeover_pid" "$takeover_start" ||
    e2e_fail "the second start did not wait for the stopped copy: $(tb_show "$e2e_tmp/takeover.log")"
kill -KILL "$tb_pid"
wait "$tb_pid" 2>/dev/null
tb_pid=$takeover_pid tb_start_time=$takeover_start
tb_notes_when_steady 4 || e2e_fail "the second start did not take the place of the copy that died, with its note"
tb_stop 10
grep -lF '"Taken over"' "$notes"/*.txt >/dev/null || e2e_fail "no note holds 'Taken over'"

# -- Text that starts with U+FEFF keeps it: it is the user's text, not a
# byte order mark, on the command line of a first start and handed over.
bom=$'\xef\xbb\xbf'
tb_start "$app" --add "${bom}First start"
tb_notes_when_steady 5 || e2e_fail "--add with a leading U+FEFF did not start the program with its note"
tb_start_again "$app" --add "${bom}Handed over"
e2e_check_eq "status of --add with a leading U+FEFF while running" 0 "$?"
tb_notes_when_steady 6 || e2e_fail "--add with a leading U+FEFF added no note"
tb_stop 10
for text in "First start" "Handed over"; do
    LC_ALL=C grep -lF "\"$bom$text\"" "$notes"/*.txt >/dev/null ||
        e2e_fail "no note holds U+FEFF and '$text': $(LC_ALL=C grep -hF "$text" "$notes"/*.txt | tb_escape)"
done

e2e_finish
