#!/usr/bin/env bash
# A Notes folder that cannot be written: the notes open, typing into one does
# not bring the program down when its autosave fails, SIGTERM ends it at
# once with status 0, and every file stays as it was. What was typed goes
# to the user's rescue folder, and nowhere else.
#
# Permission bits do not stop root, so the folder is made read-only in ways
# that do:
#   read-only mount  the folder bind-mounted onto itself read-only (EROFS)
#   immutable        chattr +i on the folder and its files (EPERM)
# With a mount, the program's whole folder is made read-only too: its Notes
# stay the notes. Each is skipped when this machine does not allow it; when neither is
# possible the test says SKIPPED and passes, since nothing can be checked.
#   read_only_notes.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# Which ways work here, tried on a scratch folder before the desktop starts.
probe="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-ro-probe.XXXXXX")" || exit 1
can_mount=0 can_chattr=0
if [ "$(id -u)" = 0 ] && mount --bind "$probe" "$probe" 2>/dev/null; then
    mount -o remount,bind,ro "$probe" 2>/dev/null && ! { : >"$probe/x"; } 2>/dev/null && can_mount=1
    umount "$probe"
fi
if command -v chattr >/dev/null && chattr +i "$probe" 2>/dev/null; then
    { : >"$probe/x"; } 2>/dev/null || can_chattr=1
    chattr -i "$probe"
fi
rm -rf "$probe"
if ((!can_mount && !can_chattr)); then
    echo "SKIPPED: neither a read-only bind mount nor chattr +i is possible here; nothing was checked"
    exit 0
fi

e2e_setup "$@"
# Skipped steps: saves that cannot be written (75).
e2e_expect_skipped 75


# Item 9 is not the width: every shutdown save has different bytes to write.
declare -A fixture=(
    [one.txt]=$'1500,1500,1500,3000,"first",10,-2147483640,#FALSE#,2985\r\n'
    [two.txt]=$'1500,6000,1500,3000,"second, ""quoted""\r\nline 2",10,255,#FALSE#,2970\r\n'
)

# Starts the program on the read-only folder, types into a note, waits past
# the autosave, stops it and checks that nothing changed.
run_read_only() {
    local what=$1 before after
    before="$(tb_folder_fingerprint "$notes")"
    tb_start "$app"
    tb_windows_when_steady 2 || e2e_fail "$what: expected one window per note"
    tb_type_into_note 100 100 ' and more'
    sleep 3
    tb_running || e2e_abort "$what: the program ended while its autosave met a read-only folder; output: $(tail -n 5 "$tb_log")"
    tb_stop 10
    after="$(tb_folder_fingerprint "$notes")"
    [ "$before" = "$after" ] || e2e_fail "$what: the folder changed:
$(diff <(echo "$before") <(echo "$after") | sed 's/^/   /')"
    for name in "${!fixture[@]}"; do
        tb_check_bytes "$what: $name" "$notes/$name" "${fixture[$name]}"
    done
    elsewhere="$(find "$e2e_tmp"/user-* -name '*.txt' -not -path "$e2e_state/*" 2>/dev/null)"
    [ -z "$elsewhere" ] || e2e_fail "$what: notes written outside the program folder: $elsewhere"
    # What was typed could be saved nowhere in the folder: it waits in the
    # user's rescue folder for the folder to take it.
    local rescued
    rescued="$(tb_rescued)"
    case "$(basename "$rescued")" in
    "one (unsaved "*").txt") grep -qF '"first and more"' "$rescued" ||
        e2e_fail "$what: the rescued copy lacks the typed text: $(tb_show "$rescued")" ;;
    *) e2e_fail "$what: expected one rescued copy of one.txt, found: ${rescued:-nothing}" ;;
    esac
    rm -rf "$e2e_state/tackbloom/unsaved"
}

make_notes() {
    app="$(e2e_program_dir "$1")" || e2e_abort "cannot make the program folder"
    notes="$app/Notes"
    mkdir "$notes"
    for name in "${!fixture[@]}"; do printf '%s' "${fixture[$name]}" >"$notes/$name"; done
}

if ((can_mount)); then
    e2e_note "read-only mount"
    make_notes mounted
    mount --bind "$notes" "$notes" || e2e_abort "cannot bind-mount $notes"
    e2e_mounts+=("$notes")
    mount -o remount,bind,ro "$notes" || e2e_abort "cannot make the mount of $notes read-only"
    run_read_only "read-only mount"
    # The whole program folder read-only, its Notes there: those are the
    # notes, not a fresh folder in the data directory.
    e2e_note "read-only program folder"
    make_notes whole
    mount --bind "$app" "$app" || e2e_abort "cannot bind-mount $app"
    e2e_mounts+=("$app")
    mount -o remount,bind,ro "$app" || e2e_abort "cannot make the mount of $app read-only"
    run_read_only "read-only program folder"
else
    e2e_note "read-only mount: skipped, mounting is not allowed here"
fi

if ((can_chattr)); then
    e2e_note "immutable folder and files"
    make_notes immutable
    e2e_immutable+=("$notes")
    chattr +i "$notes"/*.txt "$notes" || e2e_abort "chattr +i failed on $notes"
    run_read_only "immutable"
else
    e2e_note "immutable: skipped, chattr +i does not work on this file system"
fi

e2e_finish
