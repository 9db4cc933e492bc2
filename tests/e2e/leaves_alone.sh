#!/usr/bin/env bash
# What in the notes folder is not the program's own stays as it is:
#   Case 1: clean-up at the start removes a staged copy a killed save of this
#           machine left (hidden, of exactly the program's form), and nothing
#           else: a user's "thesis.tbsave-final1", two hours old, and hidden
#           files that only look like staged copies stay, byte for byte.
#   Case 2: a file far bigger than a note (a sparse 40 MiB .txt, as a sync
#           tool or a disk image might leave) does not open as a note, is not
#           read, and is untouched at the end; the other notes open as usual.
#   leaves_alone.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"

e2e_app_with_notes
printf '%s' $'1500,1500,1500,3000,"a note",10,-2147483640,#FALSE#,3000\r\n' >"$notes/a.txt"
# A process id that has surely ended: a child that was reaped.
sh -c 'exit 0' &
ended=$!
wait "$ended"
host="$(hostname)"

e2e_note "case 1: clean-up"
ours=".a.txt.tbsave.$host.$ended.AbC123"
printf 'half a save' >"$notes/$ours"
theirs=("thesis.tbsave-final1" "a.txt.tbsave-AbC123" ".a.txt.tbsave.$host.$ended.AbC12"
        ".a.txt.tbsave.$host.x$ended.AbC123")
for name in "${theirs[@]}"; do
    printf 'the user'"'"'s %s' "$name" >"$notes/$name"
    touch -d '2 hours ago' "$notes/$name"
done
before="$(tb_folder_fingerprint "$notes" | grep -v -e '^a\.txt' -e "^$ours" -e '^folder:')"
tb_start "$app"
tb_windows_when_steady 1 || e2e_fail "expected one window, for a.txt"
[ ! -e "$notes/$ours" ] || e2e_fail "the staged copy a killed save left is still there"
after="$(tb_folder_fingerprint "$notes" | grep -v -e '^a\.txt' -e '^folder:')"
e2e_check_eq "the user's files, after the start" "$before" "$after"
tb_stop 10

e2e_note "case 2: a file too big for a note"
truncate -s 40M "$notes/image.txt"
before="$(stat -c '%s %Y %i' "$notes/image.txt")"
tb_start "$app"
# Note windows only: the message about image.txt shows as a window of its own
# at the tray icon.
tb_notes_when_steady 1 || e2e_fail "expected one note window, for a.txt, and none for image.txt: $tb_notes"
grep -q "too big for a note, left alone: image.txt" "$tb_log" ||
    e2e_fail "the program did not say it left image.txt alone: $(tail -n 5 "$tb_log")"
# Not read: the program's memory stays far below the file's size.
rss_kib="$(awk '/^VmHWM:/ {print $2}' "/proc/$tb_pid/status")"
((rss_kib < 40 * 1024 + 60 * 1024)) || e2e_fail "the program's peak memory is $rss_kib KiB"
tb_stop 10
e2e_check_eq "image.txt after the end" "$before" "$(stat -c '%s %Y %i' "$notes/image.txt")"

e2e_finish
