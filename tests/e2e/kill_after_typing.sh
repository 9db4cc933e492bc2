#!/usr/bin/env bash
# Words typed into a note are on disk three seconds after the last key, so a
# SIGKILL, a crash or a power cut then loses nothing. The keys are real key
# presses sent to the X server (xdotool), not text set from inside.
#
# Run 1: an empty note gets text with quotes, commas and a line break.
# Run 2 (on what run 1 left): a note with text gets more at its end, then a
#   second note is typed into slowly, for longer than the autosave delay, so
#   that a save of half the words cannot pass for the whole.
# A note nobody typed into stays byte for byte as it was, and a last, orderly
# run on the saved files writes them back unchanged.
#   kill_after_typing.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

e2e_app_with_notes

# Four notes side by side, 200 x 100 pixels each.
empty=$'1500,1500,1500,3000,"",10,-2147483640,#FALSE#,3000\r\n'
shopping=$'1500,6000,1500,3000,"Shopping:\r\nmilk",10,-2147483640,#FALSE#,3000\r\n'
slow=$'1500,10500,1500,3000,"",10,255,#FALSE#,3000\r\n'
untouched=$'6000,1500,1500,3000,"Leave me, ""as is""",12,-2147483640,#FALSE#,3000\r\n'
printf '%s' "$empty" >"$notes/a-empty.txt"
printf '%s' "$shopping" >"$notes/b-shopping.txt"
printf '%s' "$slow" >"$notes/c-slow.txt"
printf '%s' "$untouched" >"$notes/d-untouched.txt"
windows="
a-empty.txt 100 100 200 100
b-shopping.txt 400 100 200 100
c-slow.txt 700 100 200 100
d-untouched.txt 100 400 200 100"

# Clicks into the text box of the note window at X Y (its client area's top
# left), so that the keys go to that note.
focus_note() {
    xdotool mousemove $(($1 + 60)) $(($2 + 50)) click 1
    sleep 0.3
}

# Checks that FILE is a complete record holding TEXT, with the other items
# as in the fixture RECORD.
check_note() {
    local what=$1 file=$2 record=$3 text=$4 expected
    # The expected record: the fixture with only its text replaced, quotes
    # inside doubled (without its CR LF, which $(...) would cut short).
    expected="$(perl -e '
        my ($record, $text) = @ARGV;
        $text =~ s/"/""/g;
        $record =~ s/"(?:[^"]|"")*"/"$text"/s;
        $record =~ s/\r\n\z//;
        print $record;
    ' "$record" "$text")"
    tb_check_bytes "$what" "$file" "$expected"$'\r\n' || return 1
    tb_record_items "$file" >/dev/null || e2e_fail "$what: not a valid record: $(tb_show "$file")"
}

kill_in_three_seconds() {
    sleep 3
    tb_running || e2e_abort "the program ended on its own while typing; output: $(tail -n 5 "$tb_log")"
    tb_kill9
}

e2e_note "run 1: typing into an empty note, SIGKILL 3 s later"
tb_start "$app"
tb_windows_when_steady 4 || e2e_abort "expected one window per note"
tb_check_windows "$tb_seen" "$windows"
focus_note 100 100
xdotool type --delay 40 'Call Ann, say "the 5th" works'
xdotool key Return
xdotool type --delay 40 'then book the room'
kill_in_three_seconds
check_note "a-empty.txt, typed into" "$notes/a-empty.txt" "$empty" \
    $'Call Ann, say "the 5th" works\r\nthen book the room'
tb_check_bytes "d-untouched.txt" "$notes/d-untouched.txt" "$untouched"

e2e_note "run 2: adding to a note, then typing slowly into another, SIGKILL 3 s later"
a_saved="$(cat "$notes/a-empty.txt"; echo x)"
a_saved=${a_saved%x}
tb_start "$app"
tb_windows_when_steady 4 || e2e_abort "expected one window per note after the kill"
tb_check_windows "$tb_seen" "$windows"
focus_note 400 100
xdotool key ctrl+End
xdotool key Return
xdotool type --delay 40 'eggs, "free range"'
focus_note 700 100
# 18 keys 300 ms apart: 5 s of typing, longer than the autosave delay.
xdotool type --delay 300 'slow words, typed.'
kill_in_three_seconds
check_note "b-shopping.txt, added to" "$notes/b-shopping.txt" "$shopping" \
    $'Shopping:\r\nmilk\r\neggs, "free range"'
check_note "c-slow.txt, typed into slowly" "$notes/c-slow.txt" "$slow" 'slow words, typed.'
tb_check_bytes "a-empty.txt, not typed into in run 2" "$notes/a-empty.txt" "$a_saved"
tb_check_bytes "d-untouched.txt" "$notes/d-untouched.txt" "$untouched"

e2e_note "run 3: an orderly run writes the saved notes back unchanged"
declare -A saved=()
for f in "$notes"/*.txt; do
    saved[$f]="$(cat "$f"; echo x)"
    saved[$f]=${saved[$f]%x}
done
tb_start "$app"
tb_windows_when_steady 4 || e2e_fail "expected one window per note in run 3"
tb_stop
for f in "${!saved[@]}"; do
    tb_check_bytes "$(basename "$f") after run 3" "$f" "${saved[$f]}"
done
e2e_check_eq "files in Notes" "a-empty.txt b-shopping.txt c-slow.txt d-untouched.txt" "$(ls -A "$notes" | tr '\n' ' ' | sed 's/ $//')"

e2e_finish
