#!/usr/bin/env bash
# The notes folder changed by other programs while Tackbloom runs: an edit
# shows and is kept at the end (not written back), a new file opens, a
# removed file closes and does not come back. Files the program did not
# write keep every byte while nobody changes their note, and every
# character when somebody does.
#   live_folder.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
# Skipped steps: files that are not note records end the record at once (62).
e2e_expect_skipped 62

e2e_app_with_notes
rec() { printf '%s,%s,1500,3000,"%s",10,0,#FALSE#,3000\r\n' "$1" "$2" "$3"; }
# As a sync tool delivers: a finished copy renamed over the file.
deliver() { printf '%s' "$2" >"$notes/.incoming" && mv -f "$notes/.incoming" "$notes/$1"; }

rec 1500 1500 "first" >"$notes/a.txt"
rec 1500 6000 "second" >"$notes/b.txt"
printf '%s' 'He said "hi", then left.' >"$notes/quoted.txt"
printf 'Gr\xfc\xdfe caf\xe9 \x80' >"$notes/latin.txt"
printf 'PK\x03\x04\x00\x00binary\x00\xff' >"$notes/binary.txt"
rec 4500 1500 "odd name" >"$notes/$(printf 'caf\xe9.txt')"
mkdir -p "$e2e_tmp/elsewhere"
rec 4500 6000 "linked" >"$e2e_tmp/elsewhere/real.txt"
ln -s "$e2e_tmp/elsewhere/real.txt" "$notes/link.txt"

declare -A before=()
for f in "$notes"/* "$e2e_tmp/elsewhere/real.txt"; do before[$f]="$(sha256sum <"$f")"; done

tb_start "$app"
tb_wait_window_count 7 20 || e2e_fail "expected a window for each of the 7 files"

# $(...) drops the record's final LF; it goes back on.
edited="$(rec 3000 3000 "changed by another program, and longer")"$'\n'
deliver a.txt "$edited"
new="$(rec 6000 9000 "dropped in")"$'\n'
deliver c.txt "$new"
tb_wait_window_count 8 10 || e2e_fail "a file dropped in did not open as a note"
rm "$notes/b.txt"
# Bounded well past any healthy run, and not given up early: a note that
# closes late is slow, one that never closes is the fault.
tb_wait_window_count 7 10 20 || e2e_fail "a removed file's note did not close"
# Taken in, not written back.
sleep 3
tb_check_bytes "a.txt soon after the outside edit" "$notes/a.txt" "$edited"
tb_stop 10

tb_check_bytes "a.txt after exit" "$notes/a.txt" "$edited"
tb_check_bytes "c.txt after exit" "$notes/c.txt" "$new"
[ ! -e "$notes/b.txt" ] || e2e_fail "b.txt, removed while the program ran, came back: $(tb_show "$notes/b.txt")"
for f in "${!before[@]}"; do
    [ "$(basename "$f")" = a.txt ] || [ "$(basename "$f")" = b.txt ] && continue
    [ "$(sha256sum <"$f")" = "${before[$f]}" ] || e2e_fail "$(basename "$f") was rewritten though nobody changed it: $(tb_show "$f")"
done
[ -L "$notes/link.txt" ] || e2e_fail "link.txt is no longer a symbolic link"

# Edited by the user: saved as a note record, every character kept.
#   edit_alone NAME BYTES EXPECTED_TEXT
edit_alone() {
    rm -f "$notes"/*
    printf "$2" >"$notes/$1"
    tb_start "$app"
    tb_wait_window_count 1 20 || e2e_fail "$1: no window"
    local id x y
    read -r id x y _ < <(tb_client_windows "$tb_pid")
    [ -n "${id:-}" ] || { e2e_fail "$1: no window to type into"; tb_stop 10; return; }
    tb_type_into_note "$x" "$y" ' edited'
    sleep 0.5
    tb_stop 10
    # The text item as the record holds it: a double quote written twice.
    local text="$3 edited"
    grep -qF ",\"${text//\"/\"\"}\"," "$notes/$1" ||
        e2e_fail "$1: after the edit, expected the text '$text' in a note record; the file: $(tb_show "$notes/$1")"
}
edit_alone quoted.txt 'He said "hi", then left.' 'He said "hi", then left.'
edit_alone latin.txt 'Gr\xfc\xdfe caf\xe9 \x80' "Grüße café €"

e2e_finish
