#!/usr/bin/env bash
# Text copied from a note is still the clipboard's when the program is asked
# to end: the program then takes its slower way out, which lets the toolkit
# offer the text to a clipboard manager. That way must end too, with status 0
# and every note saved.
#   copy_then_exit.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

e2e_app_with_notes
# Two notes side by side, 200 x 100 pixels each; the second's strip width
# differs from its width, so the shutdown has to write it.
first=$'1500,1500,1500,3000,"Copy me",10,-2147483640,#FALSE#,3000\r\n'
second=$'1500,6000,1500,3000,"Keep me",12,255,#FALSE#,0\r\n'
printf '%s' "$first" >"$notes/a.txt"
printf '%s' "$second" >"$notes/b.txt"

owner() { "$_desktop_dir/selection-owner" CLIPBOARD 2>/dev/null; }

tb_start "$app"
tb_windows_when_steady 2 || e2e_fail "not one steady window per note"
# shellcheck disable=SC2034 # read by the eval below
before="$(owner)"
xdotool mousemove 160 150 click 1
sleep 0.3
xdotool key ctrl+a ctrl+c
_desktop_poll 5 eval '[ "$(owner)" != "$before" ] && [ "$(owner)" != 0x0 ]' ||
    e2e_fail "the copy did not make the program the clipboard's owner"
tb_no_lock_left "$notes" && e2e_fail "no lock on the notes folder while the program runs"
tb_stop 10
tb_no_lock_left "$notes" || e2e_fail "the folder's lock outlived the program"
tb_check_bytes "a.txt after SIGTERM" "$notes/a.txt" "$first"
tb_check_bytes "b.txt after SIGTERM" "$notes/b.txt" "${second%0$'\r\n'}3000"$'\r\n'
e2e_finish
