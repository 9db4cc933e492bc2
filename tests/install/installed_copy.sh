#!/usr/bin/env bash
# An installed copy (cmake --install into a prefix) whose bin folder cannot
# be written keeps its notes in $XDG_DATA_HOME/tackbloom/Notes, and its
# autostart entry starts the installed program, which finds those notes
# again. The same copy in a writable folder keeps them beside itself.
#   installed_copy.sh BUILD_DIR [CMAKE]
#
# The program decides by trying to make a file in its folder. Root may write
# anywhere permissions say no, so as root the bin folder is made read-only
# with a read-only bind mount in a mount namespace of this test's own (seen
# by nothing else, gone when the test ends); failing that with `chattr +i`.
# With neither, the test cannot run and exits 77 (skipped).
set -uo pipefail
if [ "$(id -u)" = 0 ] && [ -z "${TB_INSTALL_OWN_MOUNTS:-}" ] && command -v unshare >/dev/null &&
    unshare --mount --propagation private true 2>/dev/null; then
    TB_INSTALL_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=${1:?installed_copy.sh needs the build folder}
cmake=${2:-cmake}
install_need desktop-file-validate
e2e_setup "$build/tackbloom"
# Skipped steps: the welcome record ends after its text (62).
e2e_expect_skipped 62

prefix="$e2e_tmp/Tack Bloom"
bin="$prefix/bin"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1; then
    cat "$e2e_tmp/install.log" >&2
    e2e_abort "cmake --install failed"
fi

protected_by=
protect_bin() {
    if [ "$(id -u)" != 0 ]; then
        chmod a-w "$bin" && protected_by="chmod"
    else
        if [ -n "${TB_INSTALL_OWN_MOUNTS:-}" ] && mount --bind "$bin" "$bin" 2>/dev/null; then
            if mount -o remount,bind,ro "$bin" 2>/dev/null; then
                protected_by="mount"
            else
                umount "$bin"
            fi
        fi
        if [ -z "$protected_by" ] && chattr +i "$bin" 2>/dev/null; then
            protected_by="chattr"
        fi
    fi
    [ -n "$protected_by" ]
}
unprotect_bin() {
    case $protected_by in
    mount) umount "$bin" ;;
    chattr) chattr -i "$bin" ;;
    chmod) chmod u+w "$bin" ;;
    esac
    protected_by=
}
# The program goes first: a mount still in use cannot be undone, and the
# harness removes the temporary folder afterwards.
# shellcheck disable=SC2154 # install_status is set at the start of the trap
trap 'install_status=$?; tb_kill; unprotect_bin; (exit $install_status); _e2e_cleanup' EXIT

if ! protect_bin; then
    echo "SKIP: cannot make $bin read-only here (no mount namespace, no chattr)" >&2
    exit 77
fi
if touch "$bin/.write-probe" 2>/dev/null; then
    rm -f "$bin/.write-probe"
    e2e_abort "$bin is still writable after $protected_by"
fi
e2e_note "bin folder made read-only with $protected_by"

data_notes="$e2e_data/tackbloom/Notes"
autostart="$e2e_config/autostart/Shortcut to Tackbloom.desktop"

e2e_note "first run of the read-only copy"
tb_start "$bin"
tb_windows_when_steady 1 || e2e_fail "expected the welcome note's window and no other"
tb_check_windows "$tb_seen" "Hello.txt 640 400 229 170"
icons="$(tb_tray_icons "$tb_pid")"
[ "$(grep -c . <<<"$icons")" = 1 ] || e2e_fail "expected one tray icon, found: ${icons:-none}"
_desktop_poll 5 test -f "$data_notes/Hello.txt" ||
    e2e_fail "no Hello.txt in $data_notes; the data folder holds: $(cd "$e2e_data" && find . | tr '\n' ' ')"
[ ! -e "$bin/Notes" ] || e2e_fail "a Notes folder appeared beside the read-only program"

if [ ! -f "$autostart" ]; then
    e2e_fail "no autostart entry; the autostart folder holds: $(ls -A "$e2e_config/autostart" 2>/dev/null)"
    autostart_program=
else
    autostart_program="$(exec_program "$autostart")"
    e2e_check_eq "the program the autostart entry runs" "$bin/tackbloom" "$autostart_program"
    out="$(desktop-file-validate "$autostart" 2>&1)" || e2e_fail "the autostart entry is not valid: $out"
fi
tb_stop
if mapfile -d '' items < <(tb_items "$data_notes/Hello.txt") && ((${#items[@]})); then
    e2e_check_eq "items in the saved Hello.txt" 9 "${#items[@]}"
else
    e2e_fail "the saved Hello.txt is not one record: $(tb_show "$data_notes/Hello.txt")"
fi

# As the session would at the next login: what the entry names, run as is.
if [ -n "$autostart_program" ]; then
    e2e_note "started again from the autostart entry"
    if [[ "$autostart_program" != /*/tackbloom ]] || [ ! -x "$autostart_program" ]; then
        e2e_fail "the autostart entry's program $autostart_program cannot be run"
    else
        tb_start "$(dirname "$autostart_program")"
        tb_windows_when_steady 1 || e2e_fail "expected the saved welcome note again"
        tb_check_windows "$tb_seen" "Hello.txt 640 400 229 170"
        tb_stop
        e2e_check_eq "notes in the data folder" "Hello.txt" "$(ls -A "$data_notes")"
        e2e_check_eq "autostart entries" "Shortcut to Tackbloom.desktop" "$(ls -A "$e2e_config/autostart")"
        [ ! -e "$bin/Notes" ] || e2e_fail "a Notes folder appeared beside the read-only program"
    fi
fi

# The same copy, writable, for a new user: the notes stay beside it, so it
# is the folder being read-only that sends them to the data folder.
unprotect_bin
e2e_user writable
e2e_note "first run of the same copy, writable"
tb_start "$bin"
tb_windows_when_steady 1 || e2e_fail "expected the welcome note's window and no other"
_desktop_poll 5 test -f "$bin/Notes/Hello.txt" || e2e_fail "no Notes/Hello.txt beside the writable program"
[ ! -e "$e2e_data/tackbloom/Notes" ] || e2e_fail "the writable copy made $e2e_data/tackbloom/Notes"
tb_stop

e2e_finish
