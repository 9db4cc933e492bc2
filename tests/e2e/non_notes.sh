#!/usr/bin/env bash
# Only the visible *.txt files in Notes are notes. Another extension, a
# hidden file and a folder named like a note are left alone: no window, not
# rewritten, not touched. Each of them holds a valid note record at a place
# of its own, so loading one by mistake shows up as an extra window and a
# rewritten file.
#   non_notes.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
notes="$app/Notes"
mkdir -p "$notes/folder.txt"

note=$'1500,3000,1500,3000,"The only note",10,-2147483640,#FALSE#,3000\r\n'
printf '%s' "$note" >"$notes/note.txt"
printf '%s' $'4500,4500,1500,1500,"Not a note: list",10,-2147483640,#FALSE#,1500\r\n' >"$notes/list.dat"
printf '%s' $'6000,6000,1500,1500,"Not a note: hidden",10,-2147483640,#FALSE#,1500\r\n' >"$notes/.hidden.txt"
printf '%s' $'7500,7500,1500,1500,"Not a note: inside a folder",10,-2147483640,#FALSE#,1500\r\n' >"$notes/folder.txt/inside.txt"
# An old time stamp, so that any rewrite shows even within the same second.
touch -d '2001-02-03 04:05:06' "$notes/list.dat" "$notes/.hidden.txt" \
    "$notes/folder.txt/inside.txt" "$notes/folder.txt"

others=(list.dat .hidden.txt folder.txt folder.txt/inside.txt)
# Kind, size, modification time (ns) and content digest of each, before and after.
fingerprint() {
    local f
    for f in "${others[@]}"; do
        if [ -e "$notes/$f" ]; then
            printf '%s: %s %s %s' "$f" "$(stat -c '%F %s' "$notes/$f")" "$(stat -c '%y' "$notes/$f")" \
                "$( [ -f "$notes/$f" ] && sha256sum <"$notes/$f" | cut -c1-16)"
        else
            printf '%s: missing' "$f"
        fi
        echo
    done
    echo "folder.txt holds: $(ls -A "$notes/folder.txt" 2>&1)"
    echo "Notes holds: $(ls -A "$notes" | tr '\n' ' ')"
}
before="$(fingerprint)"

tb_start "$app"
# One window expected; more means a non-note was loaded.
tb_windows_when_steady 1 || e2e_fail "expected exactly one note window"
tb_check_windows "$tb_seen" "note.txt 200 100 200 100"
tb_stop

after="$(fingerprint)"
if [ "$before" != "$after" ]; then
    e2e_fail "files that are not notes changed:
$(diff <(echo "$before") <(echo "$after") | sed 's/^/   /')"
fi
tb_check_bytes "note.txt after SIGTERM" "$notes/note.txt" "$note"

e2e_finish
