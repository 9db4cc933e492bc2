#!/usr/bin/env bash
# The tray menu's commands without the tray: each by name on the command
# line (--roll, --show-hide, --add, --find, --exit) and through the desktop
# entry's actions, run as a launcher runs them (their Exec lines), acting on
# the running copy. With none running, --show-hide and --roll say "not running"
# with status 1 and --exit ends with status 0, and none of them starts the
# program; also without a window system.
#   commands.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52

entry="$e2e_root/packaging/tackbloom.desktop"
[ -f "$entry" ] || e2e_abort "no desktop entry at $entry"

e2e_app_with_notes
first=$'3000,4500,3000,4500,"first",10,0,#FALSE#,4500\r\n'
printf '%s' "$first" >"$notes/first.txt"

# The Exec line of the desktop entry's action ID.
#   action_exec ID
action_exec() {
    awk -v group="[Desktop Action $1]" '
        /^\[/ { inside = ($0 == group); next }
        inside && /^Exec=/ { sub(/^Exec=/, ""); print; exit }' "$entry"
}

# Runs the action ID's Exec line as a launcher does, the program found on
# the path; its output goes to tb_again_out and its status is returned.
# Field codes and quoting are refused, so a change that brings them in is
# noticed here.
#   run_action ID
run_action() {
    local line words
    line="$(action_exec "$1")"
    if [ -z "$line" ] || [[ "$line" == *[%\"\'\\]* ]]; then
        e2e_fail "action $1: an Exec line this test cannot run: '$line'"
        return 99
    fi
    read -ra words <<<"$line"
    if [ "${words[0]}" != tackbloom ]; then
        e2e_fail "action $1: Exec runs ${words[0]}, not the program"
        return 99
    fi
    tb_start_again "$app" "${words[@]:1}"
}

# The actions a launcher shows, by their names.
e2e_check_eq "the entry's actions" "new-note;find-note;show-hide;roll;exit;" \
    "$(awk -F= '/^\[/ { g = $0 } g == "[Desktop Entry]" && $1 == "Actions" { print $2 }' "$entry")"
for pair in "new-note:New Note" "find-note:Find Note" "show-hide:Show/Hide Notes" \
    "roll:Roll Up/Down Notes" "exit:Exit"; do
    name="$(awk -v group="[Desktop Action ${pair%%:*}]" '
        /^\[/ { inside = ($0 == group); next }
        inside && /^Name=/ { sub(/^Name=/, ""); print; exit }' "$entry")"
    e2e_check_eq "name of action ${pair%%:*}" "${pair#*:}" "$name"
done
command -v desktop-file-validate >/dev/null ||
    e2e_abort "desktop-file-validate is needed (scripts/setup.sh installs it)"
out="$(desktop-file-validate "$entry" 2>&1)" && [ -z "$out" ] ||
    e2e_fail "desktop-file-validate: ${out:-failed}"

# Nothing runs: a command on all notes says so and fails, Exit has nothing
# to do; none starts the program, leaves a lock or touches the notes.
#   check_not_running HOW     (HOW: "option" or "action")
check_not_running() {
    local how=$1 cmd status before
    before="$(tb_folder_fingerprint "$notes")"
    for cmd in show-hide roll exit; do
        if [ "$how" = option ]; then
            tb_start_again "$app" "--$cmd"
        else
            run_action "$cmd"
        fi
        status=$?
        if [ "$cmd" = exit ]; then
            e2e_check_eq "$how $cmd with none running: status" 0 "$status"
            [ ! -s "$tb_again_out" ] ||
                e2e_fail "$how $cmd with none running said: $(tb_show "$tb_again_out")"
        else
            e2e_check_eq "$how $cmd with none running: status" 1 "$status"
            grep -qx 'tackbloom: not running' "$tb_again_out" ||
                e2e_fail "$how $cmd with none running said: $(tb_show "$tb_again_out")"
        fi
        tb_no_lock_left "$notes" || e2e_fail "$how $cmd with none running left a lock"
    done
    e2e_check_eq "the notes folder after the $how commands with none running" "$before" \
        "$(tb_folder_fingerprint "$notes")"
}

e2e_note "none running"
check_not_running option
check_not_running action
tb_check_bytes "first.txt, none running" "$notes/first.txt" "$first"

# The same without a window system: they only talk to a running copy.
tb_launcher=(env -u DISPLAY -u WAYLAND_DISPLAY)
tb_start_again "$app" --exit
e2e_check_eq "--exit with none running and no display: status" 0 "$?"
tb_start_again "$app" --roll
e2e_check_eq "--roll with none running and no display: status" 1 "$?"
grep -qx 'tackbloom: not running' "$tb_again_out" ||
    e2e_fail "--roll with no display said: $(tb_show "$tb_again_out")"
tb_launcher=()

# Two commands at once, or a command's option misspelt: refused, status 2.
tb_start_again "$app" --roll --exit
e2e_check_eq "status of two commands" 2 "$?"

# -- A running copy: each command by option, then by action.
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 1 || e2e_abort "expected the note's window"
tb_check_windows "$tb_notes" "first.txt 300 200 300 200"

# Runs one command (by option or by action), which must end with status 0
# once the running copy has it; then checks the notes shown.
#   command_then HOW COMMAND WHAT COUNT [EXPECTED_WINDOWS]
command_then() {
    local how=$1 cmd=$2 what=$3 count=$4 expected=${5:-}
    if [ "$how" = option ]; then
        tb_start_again "$app" "--$cmd"
    else
        run_action "$cmd"
    fi
    e2e_check_eq "$how $cmd ($what): status" 0 "$?"
    [ ! -s "$tb_again_out" ] || e2e_fail "$how $cmd said: $(tb_show "$tb_again_out")"
    if ! tb_notes_when_steady "$count"; then
        e2e_fail "$how $cmd ($what): expected $count note window(s)"
        return
    fi
    [ -z "$expected" ] || tb_check_windows "$tb_notes" "$expected"
}

for how in option action; do
    e2e_note "commands by $how"
    command_then "$how" roll "roll up" 1 "first.txt 300 200 300 16"
    command_then "$how" roll "roll down" 1 "first.txt 300 200 300 200"
    command_then "$how" show-hide "hide" 0
    command_then "$how" show-hide "show" 1 "first.txt 300 200 300 200"
done

# Adding: by option with a text, by action with the usual "..." selected so
# that typing replaces it.
e2e_note "adding"
tb_start_again "$app" --add "From the command line"
e2e_check_eq "--add TEXT: status" 0 "$?"
tb_notes_when_steady 2 || e2e_fail "--add TEXT did not add a note"
run_action new-note
e2e_check_eq "action new-note: status" 0 "$?"
tb_notes_when_steady 3 || e2e_fail "the New Note action did not add a note"
sleep 0.5
xdotool type --delay 40 'From the launcher'
sleep 0.5

# Finding: by option with a text and by action, each handed to the running
# copy, which takes it.
e2e_note "finding"
tb_start_again "$app" --find "first"
e2e_check_eq "--find TEXT: status" 0 "$?"
[ ! -s "$tb_again_out" ] || e2e_fail "--find TEXT said: $(tb_show "$tb_again_out")"
run_action find-note
e2e_check_eq "action find-note: status" 0 "$?"
[ ! -s "$tb_again_out" ] || e2e_fail "action find-note said: $(tb_show "$tb_again_out")"

# Exit by action: answered once every note is saved, so the files hold
# the notes as soon as the command has ended.
e2e_note "exit"
run_action exit
e2e_check_eq "action exit: status" 0 "$?"
grep -lF '"From the command line"' "$notes"/*.txt >/dev/null ||
    e2e_fail "when Exit had answered, no note held the text --add gave"
grep -lF '"From the launcher"' "$notes"/*.txt >/dev/null ||
    e2e_fail "when Exit had answered, no note held what was typed into the new note"
tb_wait_exit 10 "the Exit action"
tb_check_bytes "first.txt after Exit" "$notes/first.txt" "$first"

# And once it has ended, nothing runs again.
e2e_note "none running after Exit"
check_not_running option
e2e_finish
