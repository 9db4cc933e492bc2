#!/usr/bin/env bash
# --exit sent while the notes are still opening (a session ending just after
# login, a script): the second start waits until the running copy has done
# it, and its status 0 means what it means at any other time: every note is
# saved, and the program ends. The notes are in a form the program writes
# differently (the strip width, item 9, is not the width), so each one saved
# is seen to be: all of them must be when --exit has its answer. Some are
# long: the program opens those one by one after the others, running its
# events in between, which is when a second start is first heard.
#   exit_while_opening.sh [PROGRAM] [COUNT]      (COUNT defaults to 400)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
count=${2:-400}
e2e_app_with_notes
# Each as written before (strip width 2385) and as the program saves it
# (equal to the width, 2400).
#   record I STRIP [TEXT]
record() {
    local x=$((($1 % 40) * 25 + 5)) y=$(((($1 / 40) % 25) * 25 + 5))
    printf '%d,%d,1200,2400,"%s",10,0,#FALSE#,%d\r\n' $((y * 15)) $((x * 15)) "${3:-note $1}" "$2"
}
long_count=6
long_text="$(for ((l = 0; l < 12000; l++)); do printf 'line %05d of a long note, to lay out\r\n' "$l"; done)"
mkdir "$e2e_tmp/saved"
for ((i = 0; i < count + long_count; i++)); do
    name="$(printf 'n%04d.txt' "$i")"
    text=
    ((i >= count)) && text="$long_text"
    record "$i" 2385 "$text" >"$notes/$name"
    record "$i" 2400 "$text" >"$e2e_tmp/saved/$name"
done
count=$((count + long_count))

tb_start "$app"
# Sent once the copy holds the folder, while it opens its notes.
lock="$(tb_lock_paths "$notes")"
_desktop_poll 10 test -e "$lock" || e2e_abort "no lock at $lock 10 s after the start"
shown="$(tb_client_windows "$tb_pid" | grep -c .)"
_tb_exec "$app" --exit </dev/null >"$e2e_tmp/exit.log" 2>&1 &
exit_pid=$!
e2e_note "--exit sent while $shown of $count windows were shown"
((shown < count)) || e2e_fail "--exit was sent only once every note was open"

_desktop_poll 80 eval '! kill -0 "$exit_pid" 2>/dev/null' || {
    kill -KILL "$exit_pid"
    e2e_fail "--exit did not end within 80 s"
}
wait "$exit_pid"
exit_status=$?
# What the answer promises, looked at the moment it came.
unsaved="$(diff -rq "$e2e_tmp/saved" "$notes" 2>&1 | grep -c .)"
e2e_check_eq "status of --exit sent while the notes opened" 0 "$exit_status"
[ ! -s "$e2e_tmp/exit.log" ] || e2e_note "--exit said: $(head -c 300 "$e2e_tmp/exit.log" | tb_escape)"
e2e_check_eq "notes not yet saved when --exit had its answer" 0 "$unsaved"
tb_wait_exit 20 "--exit sent while the notes opened"
changed="$(diff -r "$e2e_tmp/saved" "$notes" 2>&1)"
[ -z "$changed" ] || e2e_fail "$(grep -c . <<<"$changed") difference(s) from the notes as saved, first ones:
$(head -n 5 <<<"$changed" | sed 's/^/   /')"
tb_no_lock_left "$notes" || e2e_fail "the lock outlived the program"

e2e_finish
