#!/usr/bin/env bash
# A note whose name is near the file system's limit (255 bytes) still gets
# the copies that keep what was typed: its name is shortened, between two
# characters, to make room for " (conflict …)" or " (unsaved …)".
#   Case 1: typed while another version of the note lands: the typed text
#           goes to a conflict copy beside it.
#   Case 2: typed while the folder cannot be written, then SIGTERM: the typed
#           text goes to the rescue folder (needs a read-only bind mount, so
#           root; otherwise that case says skipped).
#   long_names.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
# Skipped steps: saves that cannot be written (75).
e2e_expect_skipped 75

e2e_app_with_notes
# 80 CJK characters: 240 bytes, 244 with ".txt".
stem="$(perl -CO -e 'print "\x{65E5}" x 80')"
long="$stem.txt"
rec() { printf '%s,1500,1500,3000,"%s",10,-2147483640,#FALSE#,3000\r\n' "$1" "$2"; }
deliver() { printf '%s' "$2" >"$notes/.incoming" && mv -f "$notes/.incoming" "$notes/$1"; }

# Each copy: one file beside the note, its name within 255 bytes, cut from
# the note's name between characters, holding the typed text.
#   check_copy WHAT FOLDER KIND
check_copy() {
    local what=$1 folder=$2 kind=$3 copies copy name
    copies="$(find "$folder" -maxdepth 1 -type f -name "* ($kind *).txt")"
    if [ "$(grep -c . <<<"$copies")" != 1 ]; then
        e2e_fail "$what: expected one $kind copy in $folder, found: $(ls -A "$folder" | tr '\n' ' ')"
        return
    fi
    copy=$copies
    name="$(basename "$copy")"
    (($(printf '%s' "$name" | wc -c) <= 255)) || e2e_fail "$what: the name is over 255 bytes: $name"
    printf '%s' "$name" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
        e2e_fail "$what: the name is cut inside a character: $(printf '%s' "$name" | od -c | tail -n 3)"
    [[ "$stem" == "${name%% (*}"* ]] || e2e_fail "$what: the name does not start with the note's: $name"
    grep -qF "\"typed by the user\"" "$copy" || e2e_fail "$what: the copy lacks the typed text: $(tb_show "$copy")"
}

e2e_note "case 1: conflict copy"
rec 1500 "" >"$notes/$long"
tb_start "$app"
tb_windows_when_steady 1 || e2e_fail "expected the note's window"
tb_type_into_note 100 100 "typed by the user"
# Before the note's autosave: another version lands.
deliver "$long" "$(rec 1500 "from elsewhere")"
sleep 4
tb_check_bytes "the note's file keeps the other version" "$notes/$long" "$(rec 1500 "from elsewhere")"
check_copy "conflict" "$notes" conflict
tb_stop 10

e2e_note "case 2: rescued copy"
probe="$e2e_tmp/probe"
mkdir "$probe"
if [ "$(id -u)" = 0 ] && mount --bind "$probe" "$probe" 2>/dev/null; then
    umount "$probe"
    rm -f "$notes"/*
    rec 1500 "" >"$notes/$long"
    tb_start "$app"
    tb_windows_when_steady 1 || e2e_fail "expected the note's window"
    mount --bind "$notes" "$notes" && mount -o remount,bind,ro "$notes" ||
        e2e_abort "cannot make the notes folder read-only"
    e2e_mounts+=("$notes")
    tb_type_into_note 100 100 "typed by the user"
    sleep 3
    tb_stop 10
    kept="$(tb_rescued | head -n 1)"
    if [ -n "$kept" ]; then
        check_copy "rescue" "$(dirname "$kept")" unsaved
    else
        e2e_fail "rescue: nothing was rescued; the program said: $(tail -n 3 "$tb_log")"
    fi
    tb_check_bytes "the note's file" "$notes/$long" "$(rec 1500 "")"$'\n'
else
    e2e_note "skipped: a read-only bind mount needs root here"
fi

e2e_finish
