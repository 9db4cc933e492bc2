#!/usr/bin/env bash
# The Notes folder removed while the program runs (a clean-up tool, a user in
# a terminal): an autosave and then the shutdown save find no folder. The
# program keeps running, SIGTERM ends it at once with status 0, the note
# typed into goes to the rescue folder with every character, and no note is
# written anywhere else it should not be (the working folder, the home,
# beside the program under another name).
#   notes_removed.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
# Skipped steps: saves into a notes folder that is gone (75).
e2e_expect_skipped 75

e2e_app_with_notes
# Item 9 is not the width: the shutdown save has different bytes to write.
printf '%s' $'1500,1500,1500,3000,"first",10,-2147483640,#FALSE#,2985\r\n' >"$notes/one.txt"
printf '%s' $'1500,6000,1500,3000,"second",10,-2147483640,#FALSE#,2985\r\n' >"$notes/two.txt"
printf '%s' $'1500,10500,1500,3000,"third",10,-2147483640,#FALSE#,2985\r\n' >"$notes/three.txt"
: >"$e2e_tmp/started"

tb_start "$app"
tb_windows_when_steady 3 || e2e_fail "expected one window per note"
rm -rf "$notes"
tb_type_into_note 100 100 ' typed after the folder went away'
sleep 3
tb_running || e2e_abort "the program ended when its autosave found no Notes folder; output: $(tail -n 5 "$tb_log")"
tb_stop 10

# Notes written since the start: files named like a note or holding a
# note's text, outside the folders the harness keeps for itself.
written="$(find "$e2e_tmp" -newer "$e2e_tmp/started" -type f ! -name 'run-*.log' -print0 2>/dev/null |
    xargs -0 -r grep -l -a -E '"(first|second|third)' -- 2>/dev/null)"
written+=$'\n'"$(find "$e2e_tmp" -newer "$e2e_tmp/started" -type f -iname '*.txt*' 2>/dev/null)"
written="$(grep . <<<"$written" | sort -u | sed "s|^$e2e_tmp/||")"
# The typed note, kept in the rescue folder for the folder's next start.
rescued="$(tb_rescued)"
[ "$(grep -c . <<<"$rescued")" = 1 ] && grep -q '/one (unsaved [^/]*)\.txt$' <<<"$rescued" ||
    e2e_fail "the note typed into was not rescued once: ${rescued:-nothing}"
[ -z "$rescued" ] || grep -qF '"first typed after the folder went away"' "$(head -n 1 <<<"$rescued")" ||
    e2e_fail "the rescued note lost its text: $(tb_show "$(head -n 1 <<<"$rescued")")"
written="$(grep -v '^user-default/state/tackbloom/unsaved/[0-9a-f]*/one (unsaved [^/]*)\.txt$' <<<"$written")"
if [ -n "$written" ]; then
    # A Notes folder made anew holding the notes keeps them; a note
    # anywhere else is one nobody will look for.
    stray="$(grep -v '^app/Notes/\(one\|two\|three\)\.txt$' <<<"$written")"
    [ -z "$stray" ] || e2e_fail "notes written elsewhere after the folder went away: $stray"
    e2e_note "the program made Notes again and saved into it: $(tr '\n' ' ' <<<"$written")"
    for f in one two three; do
        [ -f "$notes/$f.txt" ] || continue
        tb_record_items "$notes/$f.txt" >/dev/null ||
            e2e_fail "Notes/$f.txt made anew is not a valid record: $(tb_show "$notes/$f.txt")"
    done
else
    e2e_note "no note was written after the folder went away"
fi

e2e_finish
