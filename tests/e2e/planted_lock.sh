#!/usr/bin/env bash
# Nothing another user puts in the temporary folder keeps the program from
# starting. The program runs as an unprivileged user (root may remove what
# others own, so a start as root would prove nothing), with a temporary
# folder open to all with the sticky bit, as /tmp is. Before each start
# another user has put, where the program first looks for its private folder
# (TMPDIR/tackbloom-UID):
#   case 1: nothing: the program makes that folder, mode 0700, and keeps its
#           lock there;
#   case 2: a folder of the other user's, open to all;
#   case 3: a symbolic link to a folder of the other user's, open to all;
#   case 4: a file.
# Each time the program starts; in cases 2-4 it says on standard error why
# it keeps its lock and socket in its state folder instead and puts nothing
# in what was planted. A second start (--add) hands its note over and ends
# with status 0, and the note is saved at SIGTERM.
#   planted_lock.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "SKIPPED: needs root and setpriv, to run the program as one user and plant files as another"
    exit 0
fi
e2e_setup "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52

# The program's user and the other one: ids no other part of the tests uses.
user=$(id -u nobody 2>/dev/null || echo 65534)
group=$(id -g nobody 2>/dev/null || echo 65534)
other=65533
as_other() { setpriv --reuid="$other" --regid="$other" --clear-groups "$@"; }

e2e_app_with_notes
printf '%s' $'1500,1500,1500,3000,"first",10,0,#FALSE#,3000\r\n' >"$notes/first.txt"
# The program's user reaches its own folders and nothing else of the test's.
chmod 711 "$e2e_tmp"
chown -R "$user:$group" "$app" "$e2e_tmp/user-default"
shared="$e2e_tmp/shared-tmp"
runtime="$e2e_tmp/runtime"
mkdir "$shared" "$runtime"
chmod 1777 "$shared"
chmod 700 "$runtime"
chown "$user:$group" "$runtime"
tb_launcher=(setpriv --reuid="$user" --regid="$group" --clear-groups)
tb_extra_env=(TMPDIR="$shared" XDG_RUNTIME_DIR="$runtime")

first="$shared/tackbloom-$user"
state="$e2e_state/tackbloom"
key="$(tb_folder_key "$notes")"
target="$shared/planted-target"

plant_nothing() { :; }
plant_open_folder() { as_other mkdir -m 777 "$first"; }
plant_link() { as_other mkdir -m 777 "$target" && as_other ln -s "$target" "$first"; }
plant_file() { as_other sh -c 'echo planted >"$1"' sh "$first"; }

# What was planted, as seen without following a link, and what is in it.
planted() {
    [ -e "$first" ] || [ -L "$first" ] || { echo "nothing"; return; }
    stat -c '%F %a %U %i' "$first"
    [ -d "$target" ] && find "$target" -mindepth 1
    [ -d "$first" ] && [ ! -L "$first" ] && find "$first" -mindepth 1
    [ -f "$first" ] && cat "$first"
}

windows=1
run_case() {
    local what=$1 plant=$2 text="Added in $1" before status
    e2e_note "$what"
    rm -rf "$first" "$target"
    "$plant" || e2e_abort "$what: cannot plant"
    before="$(planted)"

    tb_start "$app"
    tb_wait_window_count "$windows" 20 || e2e_fail "$what: expected $windows note windows, saw $tb_count"
    if [ "$plant" = plant_nothing ]; then
        e2e_check_eq "$what: the folder made" "directory 700 $(id -un "$user")" "$(stat -c '%F %a %U' "$first" 2>&1)"
        [ -e "$first/$key.lock" ] || e2e_fail "$what: no lock at $first/$key.lock"
        [ -S "$first/$key.sock" ] || e2e_fail "$what: no socket at $first/$key.sock"
        grep -q 'is not used' "$tb_log" && e2e_fail "$what: the program did not use its folder: $(cat "$tb_log")"
    else
        [ -e "$state/$key.lock" ] || e2e_fail "$what: no lock in the state folder ($state/$key.lock)"
        [ -S "$state/$key.sock" ] || e2e_fail "$what: no socket in the state folder ($state/$key.sock)"
        grep -qF "$first is not used" "$tb_log" && grep -qF "using $state instead" "$tb_log" ||
            e2e_fail "$what: standard error did not say why the state folder is used: $(tb_show "$tb_log")"
    fi

    tb_start_again "$app" --add "$text"
    status=$?
    e2e_check_eq "$what: status of the second start" 0 "$status"
    ((status == 0)) || echo "   it said: $(tb_show "$tb_again_out")" >&2
    windows=$((windows + 1))
    tb_wait_window_count "$windows" 20 || e2e_fail "$what: the second start added no note"
    [ "$plant" = plant_nothing ] || e2e_check_eq "$what: what the other user planted" "$before" "$(planted)"
    tb_stop 10
    grep -lF "\"$text\"" "$notes"/*.txt >/dev/null || e2e_fail "$what: no note holds '$text'"
    tb_no_lock_left_as_user || e2e_fail "$what: a lock outlived the program"
}

tb_no_lock_left_as_user() { [ ! -e "$first/$key.lock" ] && [ ! -e "$state/$key.lock" ]; }

run_case "case 1: nothing planted" plant_nothing
run_case "case 2: another user's folder, open to all" plant_open_folder
run_case "case 3: a link to another user's folder" plant_link
run_case "case 4: a file" plant_file
rm -rf "$first" "$target"

e2e_finish
