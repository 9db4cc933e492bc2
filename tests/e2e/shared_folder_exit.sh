#!/usr/bin/env bash
# A note the program can read and stage a save for, but not replace, must
# not be lost at Exit. In a shared Notes folder with the sticky bit (mode
# 1777), a note owned by another user can be read and written in place by
# anyone, and a new file can be made beside it, but nobody else may rename
# over it: every save of it fails at its very last step. While the program
# runs, the note shows that it is not saved; at `--exit` what was typed goes
# to the user's rescue folder, the note's file is untouched, the program says
# so on standard error and ends with status 0; at the next start the rescued
# copy comes back beside the note.
# The program runs as root without the capability to override the sticky
# bit (CAP_FOWNER), so it meets the folder as any other user would, with the
# lock in its own account's home as usual. Needs root and setpriv; without
# them the test says SKIPPED and passes.
#   shared_folder_exit.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null ||
    ! setpriv --bounding-set=-fowner true 2>/dev/null; then
    echo "SKIPPED: needs root and setpriv, to run the program without CAP_FOWNER and own a note as another user"
    exit 0
fi
e2e_setup "$@"
# Skipped steps: saves that cannot be written (75).
e2e_expect_skipped 75

# The folder's owner and the note's owner: ids no other part of the tests uses.
owner=65531
other=65532

e2e_app_with_notes
theirs=$'1500,1500,1500,3000,"shared",10,-2147483640,#FALSE#,3000\r\n'
mine=$'1500,6000,1500,3000,"mine",10,-2147483640,#FALSE#,3000\r\n'
printf '%s' "$theirs" >"$notes/theirs.txt"
printf '%s' "$mine" >"$notes/mine.txt"
chown "$owner:$owner" "$notes"
chmod 1777 "$notes"
chown "$other:$other" "$notes/theirs.txt"
chmod 666 "$notes/theirs.txt"
tb_launcher=(setpriv --bounding-set=-fowner)
typed='typed into a note of another user'

tb_start "$app"
tb_windows_when_steady 2 || e2e_fail "expected one window per note"
# The click puts the caret at the end of "shared".
tb_type_into_note 100 100 "$typed"
sleep 3
tb_running || e2e_abort "the program ended while its autosave failed; output: $(tail -n 5 "$tb_log")"
tb_check_bytes "the other user's note, after the failed autosave" "$notes/theirs.txt" "$theirs"
colour="$(tb_pixel 130 108 "$e2e_tmp/unsaved.png")"
e2e_check_eq "the unsaved note's top strip ($e2e_tmp/unsaved.png)" "srgb(255,128,64)" "$colour"

tb_start_again "$app" --exit
status=$?
e2e_check_eq "status of --exit" 0 "$status"
tb_wait_exit 10 "--exit"
tb_check_bytes "the other user's note, after Exit" "$notes/theirs.txt" "$theirs"
tb_check_bytes "the program's own note, after Exit" "$notes/mine.txt" "$mine"
kept="$(tb_rescued)"
case "$(basename "$kept")" in
"theirs (unsaved "*").txt")
    tb_check_bytes "the rescued copy" "$kept" \
        $'1500,1500,1500,3000,"shared'"$typed"$'",10,-2147483640,#FALSE#,3000\r\n'
    ;;
*) e2e_fail "expected one rescued copy of theirs.txt, found: ${kept:-nothing}" ;;
esac
grep -q "theirs.txt could not be saved (Operation not permitted); kept in " "$tb_log" ||
    e2e_fail "standard error does not say where the note was kept: $(tail -n 5 "$tb_log")"
# Only the program's hidden staged copies could have been left, and none is.
e2e_check_eq "files in Notes after Exit" "mine.txt theirs.txt" "$(ls -A "$notes" | tr '\n' ' ' | sed 's/ $//')"

# The next start puts it back beside the note.
tb_start "$app"
# Note windows only: the message that says so may show as a window of its own.
tb_notes_when_steady 3 30 || e2e_fail "expected the rescued note beside the others: $tb_notes"
back="$(find "$notes" -maxdepth 1 -name 'theirs (unsaved *).txt')"
[ -n "$back" ] && grep -qF "\"shared$typed\"" "$back" ||
    e2e_fail "the rescued note did not come back with the typed text; Notes holds: $(ls -A "$notes" | tr '\n' ' ')"
tb_stop 10

e2e_finish
