#!/usr/bin/env bash
# One copy of the program per notes folder: a second start for the same
# folder ends at once with status 0, shows no window, and touches nothing in
# Notes (no file written, replaced, added or removed, not even with the same
# bytes), while the first copy goes on with its windows.
#   Case 1: the second start comes from the same session.
#   Case 2: it comes from another login of the same user: another home and
#           another XDG_RUNTIME_DIR (e.g. over ssh, or a second desktop).
#   Case 3: two starts at the same moment: one stays, one ends.
#   Case 4: once the copy running has ended, a start works again.
#   one_instance.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

e2e_app_with_notes
# Item 9 is not the width, so a copy that saved these notes would change them.
printf '%s' $'1500,1500,1500,3000,"one",10,-2147483640,#FALSE#,2985\r\n' >"$notes/one.txt"
printf '%s' $'1500,6000,1500,3000,"two",10,-2147483640,#FALSE#,2985\r\n' >"$notes/two.txt"
expected_windows="
one.txt 100 100 200 100
two.txt 400 100 200 100"

# The copies started here, apart from tb_pid: their PIDs and start times.
others=()
_one_instance_cleanup() {
    local status=$? entry
    for entry in "${others[@]}"; do _desktop_terminate "${entry%% *}" "${entry#* }"; done
    (exit "$status")
    _e2e_cleanup
}
trap _one_instance_cleanup EXIT

# Starts another copy of the program (optionally with environment settings
# given as NAME=VALUE words) while tb_pid stays the first; sets second_pid,
# second_start and second_watcher (the subshell that waits for it).
start_second() {
    local first_pid=$tb_pid first_start=$tb_start_time
    (
        for assignment in "$@"; do export "${assignment?}"; done
        tb_start "$app"
        echo "$tb_pid" >"$e2e_tmp/second.pid"
        wait "$tb_pid"
        echo $? >"$e2e_tmp/second.status"
    ) &
    local watcher=$!
    # The watcher subshell reports the PID at once and the status at the end.
    _desktop_poll 5 test -s "$e2e_tmp/second.pid" || e2e_abort "the second copy did not start"
    second_pid="$(cat "$e2e_tmp/second.pid")"
    second_start="$(_desktop_starttime "$second_pid")" || second_start=
    second_watcher=$watcher
    others+=("$second_pid $second_start")
    tb_pid=$first_pid tb_start_time=$first_start
    # The subshell's tb_start counted a run the next tb_start must not reuse.
    tb_runs=$((tb_runs + 1))
}

# Checks that the second copy ends with status 0 within 5 s without ever
# showing a window or a tray icon. One that keeps running is then asked to
# quit with SIGTERM, after a look at whether it had touched Notes by then.
check_second_ends() {
    local what=$1 end=$((SECONDS + 5)) shown="" status
    while _desktop_alive "$second_pid" "$second_start" && ((SECONDS < end)); do
        [ -n "$shown" ] || shown="$(tb_client_windows "$second_pid"; tb_tray_icons "$second_pid")"
        sleep 0.1
    done
    if _desktop_alive "$second_pid" "$second_start"; then
        shown="$(tb_client_windows "$second_pid"; tb_tray_icons "$second_pid")"
        e2e_fail "$what: the second copy was still running 5 s after its start, showing (id x y w h): $(tr '\n' ';' <<<"${shown:-nothing}")"
        e2e_check_eq "$what: Notes while the second copy ran" "$before" "$(tb_folder_fingerprint "$notes")"
        e2e_note "$what: asking the second copy to quit with SIGTERM"
        kill -TERM "$second_pid"
        _desktop_poll 10 eval '! _desktop_alive "$second_pid" "$second_start"' || _desktop_terminate "$second_pid" "$second_start"
    elif [ -n "$shown" ]; then
        e2e_fail "$what: the second copy showed (id x y w h): $(tr '\n' ';' <<<"$shown")"
    fi
    wait "$second_watcher" 2>/dev/null
    status="$(cat "$e2e_tmp/second.status" 2>/dev/null)"
    e2e_check_eq "$what: exit status of the second copy" 0 "$status"
    rm -f "$e2e_tmp/second.pid" "$e2e_tmp/second.status"
}

e2e_note "the first copy"
tb_start "$app"
tb_windows_when_steady 2 || e2e_fail "expected one window per note"
tb_check_windows "$tb_seen" "$expected_windows"
first_windows=$tb_seen
before="$(tb_folder_fingerprint "$notes")"

e2e_note "case 1: a second start from the same session"
start_second
check_second_ends "same session"
e2e_check_eq "same session: Notes after the second start" "$before" "$(tb_folder_fingerprint "$notes")"
tb_running || e2e_abort "the first copy ended when the second started"
e2e_check_eq "same session: windows of the first copy" "$first_windows" "$(tb_windows "$tb_pid")"

e2e_note "case 2: a second start from another login of the same user"
e2e_user second-login
mkdir -m 700 "$e2e_tmp/second-runtime"
start_second XDG_RUNTIME_DIR="$e2e_tmp/second-runtime"
check_second_ends "another login"
e2e_check_eq "another login: Notes after the second start" "$before" "$(tb_folder_fingerprint "$notes")"
tb_running || e2e_abort "the first copy ended when the second started"
e2e_check_eq "another login: windows of the first copy" "$first_windows" "$(tb_windows "$tb_pid")"
e2e_user default

tb_stop

e2e_note "case 3: two starts at the same moment"
tb_start "$app"
start_second
sleep 5
n_alive=0
tb_running && n_alive=$((n_alive + 1))
_desktop_alive "$second_pid" "$second_start" && n_alive=$((n_alive + 1))
e2e_check_eq "copies still running 5 s after two starts" 1 "$n_alive"
if ! tb_running; then
    # The second won: it becomes the one to watch. It is the watcher
    # subshell's child, not ours, so its status comes from the watcher.
    wait "$tb_pid" 2>/dev/null
    e2e_check_eq "exit status of the copy that gave way" 0 "$?"
    tb_pid=$second_pid tb_start_time=$second_start
    tb_windows_when_steady 2 || e2e_fail "two at once: expected one window per note"
    tb_check_windows "$tb_seen" "$expected_windows"
    kill -TERM "$second_pid"
    _desktop_poll 5 eval '! tb_running' || e2e_fail "two at once: the copy that stayed did not end within 5 s of SIGTERM"
    tb_kill
    wait "$second_watcher" 2>/dev/null
    e2e_check_eq "two at once: exit status of the copy that stayed" 0 "$(cat "$e2e_tmp/second.status" 2>/dev/null)"
    rm -f "$e2e_tmp/second.pid" "$e2e_tmp/second.status"
else
    check_second_ends "two at once"
    tb_windows_when_steady 2 || e2e_fail "two at once: expected one window per note"
    tb_check_windows "$tb_seen" "$expected_windows"
    tb_stop
fi

e2e_note "case 4: a start after the copy running has ended"
tb_start "$app"
tb_windows_when_steady 2 || e2e_fail "a start after the first ended: expected one window per note"
tb_stop

e2e_finish
