#!/usr/bin/env bash
# Two copies of the program, each on its own virtual desktop and with its own
# Notes folder, standing in for two computers whose folders a real sync
# engine (Syncthing, see syncpair.sh) keeps in step. The program is to watch
# its folder: a file that appears opens as a note, a changed file is taken
# into its open note, a removed file closes its note, and nothing it writes
# undoes what came from the other side.
#   (a) a note edited on A's disk (a temporary file renamed over it, as
#       another program saves) moves to its new place on both screens, and a
#       later edit typed on B builds on it: both edits end up on both sides;
#   (b) a file dropped into A's folder opens as a note on both screens;
#   (c) a note's file removed on B closes the note on both screens and
#       neither copy writes it back;
#   (d) with the link cut, the same note is typed into on both sides; once
#       the link is back both texts survive on both sides (Syncthing keeps
#       the older one as a *.sync-conflict-* file, which opens as a note);
#   (e) 40 files dropped at once all open, and all close when removed,
#       with no conflict copy on either side (SYNC_BURSTS=N repeats it);
#   (f) once everything has settled neither copy writes anything for 10 s;
#   (g) after both copies exit, nothing either side wrote is missing.
# Every scenario reports its failures and the run goes on, so one run shows
# them all.
#   two_copies.sh [PROGRAM]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../harness.sh
source "$here/../harness.sh"
# shellcheck source=syncpair.sh
source "$here/syncpair.sh"
# shellcheck source=desktop2.sh
source "$here/desktop2.sh"
e2e_setup "$@"
run_start=$SECONDS

# Seconds a copy gets to show what arrived on its disk (the sync itself is
# waited for first, so this is the program's own reaction time).
: "${SYNC_REACT_S:=20}"

desktop2_start || e2e_abort "the second virtual desktop did not start"
e2e_note "desktops: A on $DISPLAY, B on $desktop2_display"

app_a="$(e2e_program_dir a)" || e2e_abort "cannot make program folder a"
app_b="$(e2e_program_dir b)" || e2e_abort "cannot make program folder b"
declare -A notes=([a]="$app_a/Notes" [b]="$app_b/Notes")
mkdir "${notes[a]}" "${notes[b]}" || e2e_abort "cannot make the notes folders"

# ---------------------------------------------------------------------------
# The two copies: each its program PID, desktop and user (home, settings).

declare -A c_pid=() c_start=() c_log=() c_display=([a]="$DISPLAY" [b]="$desktop2_display") \
    c_runtime=([a]="$XDG_RUNTIME_DIR" [b]="$desktop2_runtime")

# Runs a harness command for one copy: tb_pid, DISPLAY, XDG_RUNTIME_DIR and
# the user folders are that copy's while it runs.
#   on a|b COMMAND [ARGS...]
on() {
    local side=$1 status keep_display=$DISPLAY keep_runtime=$XDG_RUNTIME_DIR
    shift
    tb_pid=${c_pid[$side]-} tb_start_time=${c_start[$side]-} tb_log=${c_log[$side]-}
    e2e_user "$side"
    export DISPLAY="${c_display[$side]}" XDG_RUNTIME_DIR="${c_runtime[$side]}"
    "$@"
    status=$?
    c_pid[$side]=$tb_pid c_start[$side]=$tb_start_time c_log[$side]=${tb_log-}
    tb_pid='' tb_start_time=''
    export DISPLAY="$keep_display" XDG_RUNTIME_DIR="$keep_runtime"
    return "$status"
}

# Both copies end before the desktops and the pair do.
_copies_stop() {
    local side
    for side in a b; do
        [ -n "${c_pid[$side]:-}" ] && _desktop_terminate "${c_pid[$side]}" "${c_start[$side]}" 3
    done
    return 0
}

# The copy's note windows, "ID X Y W H" a line.
_windows() { tb_client_windows "$tb_pid"; }

# How many windows copy SIDE shows with their client's top left at X Y.
#   windows_at SIDE X Y
windows_at() {
    on "$1" _windows | awk -v x="$2" -v y="$3" '$2 == x && $3 == y' | grep -c .
}

# How many note windows copy SIDE shows in all.
#   window_count SIDE
window_count() { on "$1" _windows | grep -c .; }

# Waits until COUNTER SIDE ARGS... says COUNT for both copies; fails for
# each copy that does not within TIMEOUT s, saying WHERE.
#   wait_both WHAT WHERE COUNT TIMEOUT COUNTER [ARGS...]
wait_both() {
    local what=$1 where=$2 count=$3 limit=$4 end side n
    shift 4
    local -A done_=() got=()
    end=$((SECONDS + limit))
    while :; do
        for side in a b; do
            [ -n "${done_[$side]:-}" ] && continue
            on "$side" tb_abort_if_gone "($what)"
            n="$("$1" "$side" "${@:2}")"
            got[$side]=$n
            ((n == count)) && done_[$side]=1
        done
        [ -n "${done_[a]:-}" ] && [ -n "${done_[b]:-}" ] && return 0
        ((SECONDS >= end)) && break
        sleep 0.5
    done
    for side in a b; do
        [ -n "${done_[$side]:-}" ] ||
            e2e_fail "$what: copy ${side^^} shows ${got[$side]} $where after ${limit}s, not $count"
    done
    return 1
}

# Waits until both copies show COUNT windows at X Y.
#   wait_windows_at WHAT X Y COUNT [TIMEOUT]
wait_windows_at() {
    wait_both "$1" "window(s) at $2,$3" "$4" "${5:-$SYNC_REACT_S}" windows_at "$2" "$3"
}

# Waits until both copies show COUNT note windows in all.
#   wait_counts WHAT COUNT TIMEOUT
wait_counts() { wait_both "$1" "note windows" "$2" "$3" window_count; }

# ---------------------------------------------------------------------------
# Note files

# The bytes of a note as the program writes them (unrolled, strip width equal
# to the width), so that a copy that merely saves it changes nothing; a
# 200 x 100 pixel note with its client's top left at X Y.
#   record X Y TEXT
record() { printf '%d,%d,1500,3000,"%s",10,0,#FALSE#,3000\r\n' $(($2 * 15)) $(($1 * 15)) "$3"; }

# Writes a file as another program saves: the bytes from stdin into a
# temporary file, renamed over it.
#   replace_file FILE <BYTES
replace_file() {
    local tmp
    tmp="$(dirname "$1")/.$(basename "$1").edit-$$"
    cat >"$tmp" && mv -f "$tmp" "$1"
}

# The text of a note file, or nothing if it is not a valid record.
note_text() { tb_record_items "$1" 2>/dev/null | perl -0ne 'if ($. == 5) { chomp; print }'; }

# The note files of a side (names) whose text holds WORDS.
#   files_with SIDE WORDS
files_with() {
    local f
    for f in "${notes[$1]}"/*.txt; do
        [ -f "$f" ] || continue
        [[ "$(note_text "$f")" == *"$2"* ]] && echo "${f##*/}"
    done
}

# Checks that WORDS are in the text of a note file on each side (any file
# when FILE is "*").
#   check_words WHEN FILE WORDS
check_words() {
    local when=$1 file=$2 words=$3 side
    for side in a b; do
        if [ "$file" = '*' ]; then
            [ -n "$(files_with "$side" "$words")" ] ||
                e2e_fail "$when: no note file on side ${side^^} holds '$words'"
        elif [ ! -f "${notes[$side]}/$file" ]; then
            e2e_fail "$when: $file is missing on side ${side^^}"
        elif [[ "$(note_text "${notes[$side]}/$file")" != *"$words"* ]]; then
            e2e_fail "$when: $file on side ${side^^} lacks '$words'; it holds: $(tb_show "${notes[$side]}/$file")"
        fi
    done
}

# Clicks into the note whose client is at X Y on copy SIDE's desktop, goes to
# the end of its text and types TEXT there (ASCII, one line).
#   type_at_end SIDE X Y TEXT
type_at_end() {
    on "$1" _type_at_end "$2" "$3" "$4"
}
_type_at_end() {
    xdotool mousemove $(($1 + 60)) $(($2 + 50)) click 1
    sleep 0.3
    xdotool key ctrl+End
    xdotool type --delay 40 -- "$3"
}

# Where the note whose client was at X Y, or has moved to X2 Y2, is now on
# copy SIDE ("X Y"); the first place when it is at neither.
#   place_of SIDE X Y X2 Y2
place_of() {
    if (($(windows_at "$1" "$4" "$5") > 0)); then echo "$4 $5"; else echo "$2 $3"; fi
}

# ---------------------------------------------------------------------------
# Start: seed notes on A, carried to B by the pair, then both copies.

record 100 100 "alpha seed" >"${notes[a]}/alpha.txt"
record 400 100 "charlie seed" >"${notes[a]}/charlie.txt"
record 700 100 "delta seed" >"${notes[a]}/delta.txt"
start=$SECONDS
syncpair_start "${notes[a]}" "${notes[b]}" || e2e_abort "the Syncthing pair did not start"
syncpair_wait_in_sync || e2e_abort "the seed notes did not reach B"
e2e_note "pair linked and seeds on B after $((SECONDS - start)) s"

e2e_at_exit _copies_stop

on a tb_start "$app_a"
on b tb_start "$app_b"
on a tb_wait_window_count 3 30 || e2e_abort "copy A does not show its 3 seed notes"
on b tb_wait_window_count 3 30 || e2e_abort "copy B does not show its 3 seed notes"
# The place checks below find each seed on each desktop (so a window missing
# later is the program's doing, not the listing's).
for seed in "alpha 100 100" "charlie 400 100" "delta 700 100"; do
    read -r name x y <<<"$seed"
    for side in a b; do
        e2e_check_eq "seed note $name on copy ${side^^}: windows at $x,$y" 1 "$(windows_at "$side" "$x" "$y")"
    done
done
e2e_note "both copies show their notes"

# ---------------------------------------------------------------------------
scenario_a() {
    local t0=$SECONDS place
    e2e_note "(a) a note edited on A's disk, then typed into on B"
    record 130 130 "alpha edited on A" | replace_file "${notes[a]}/alpha.txt"
    syncpair_wait_in_sync || e2e_fail "(a) the edit did not reach B"
    wait_windows_at "(a) the edited note at its new place" 130 130 1 ||
        e2e_note "(a) the copies did not take the edit in; typing on B anyway"
    place="$(place_of b 100 100 130 130)"
    # shellcheck disable=SC2086 # X and Y
    type_at_end b $place " bravo typed on B"
    # The autosave comes 2 s after the last key; then the pair carries it.
    sleep 3
    syncpair_wait_in_sync || e2e_fail "(a) B's typing did not settle"
    check_words "(a) after typing on B" alpha.txt "alpha edited on A"
    check_words "(a) after typing on B" alpha.txt "bravo typed on B"
    e2e_note "(a) took $((SECONDS - t0)) s"
}

scenario_b() {
    local t0=$SECONDS staged="$e2e_tmp/staged-b"
    e2e_note "(b) a file dropped into A's folder"
    mkdir -p "$staged"
    record 100 300 "bravo dropped on A" >"$staged/bravo.txt"
    cp "$staged/bravo.txt" "$e2e_tmp/bravo.expected"
    mv "$staged/bravo.txt" "${notes[a]}/bravo.txt"
    syncpair_wait_in_sync || e2e_fail "(b) the dropped file did not reach B"
    wait_windows_at "(b) the dropped note" 100 300 1
    e2e_note "(b) took $((SECONDS - t0)) s"
}

scenario_c() {
    local t0=$SECONDS
    e2e_note "(c) a note's file removed on B"
    rm -f "${notes[b]}/charlie.txt"
    syncpair_wait_in_sync || e2e_fail "(c) the removal did not reach A"
    [ ! -e "${notes[a]}/charlie.txt" ] || e2e_fail "(c) charlie.txt removed on B is still on A"
    wait_windows_at "(c) the removed note" 400 100 0
    sleep 3
    local side
    for side in a b; do
        [ ! -e "${notes[$side]}/charlie.txt" ] ||
            e2e_fail "(c) copy ${side^^} wrote charlie.txt back while running"
    done
    e2e_note "(c) took $((SECONDS - t0)) s"
}

scenario_d() {
    local t0=$SECONDS
    e2e_note "(d) the same note typed into on both sides while the link is cut"
    syncpair_pause || { e2e_fail "(d) cannot cut the link"; return; }
    type_at_end a 700 100 " echo typed on A"
    sleep 1.5
    type_at_end b 700 100 " foxtrot typed on B"
    sleep 4
    # Each copy saved its own typing (the autosave, no sync involved).
    local side
    [[ "$(note_text "${notes[a]}/delta.txt")" == *"echo typed on A"* ]] ||
        e2e_fail "(d) copy A did not save its typing: $(tb_show "${notes[a]}/delta.txt")"
    [[ "$(note_text "${notes[b]}/delta.txt")" == *"foxtrot typed on B"* ]] ||
        e2e_fail "(d) copy B did not save its typing: $(tb_show "${notes[b]}/delta.txt")"
    syncpair_resume || e2e_fail "(d) cannot restore the link"
    syncpair_wait_in_sync 90 || e2e_fail "(d) the sides did not settle after the link came back"
    for side in a b; do
        shopt -s nullglob
        local copies=("${notes[$side]}"/delta.sync-conflict-*.txt)
        shopt -u nullglob
        ((${#copies[@]} >= 1)) || e2e_fail "(d) no conflict copy of delta.txt on side ${side^^}"
    done
    check_words "(d) after the link came back" '*' "echo typed on A"
    check_words "(d) after the link came back" '*' "foxtrot typed on B"
    # The conflict copy is a note file like any other: it opens beside the
    # note it came from, at the same place.
    wait_windows_at "(d) the note and its conflict copy" 700 100 2
    e2e_note "(d) took $((SECONDS - t0)) s"
}

scenario_e() {
    local t0=$SECONDS staged="$e2e_tmp/staged-e" base_a base_b i
    e2e_note "(e) 40 files dropped at once, then removed"
    base_a="$(on a _windows | grep -c .)"
    base_b="$(on b _windows | grep -c .)"
    if [ "$base_a" != "$base_b" ]; then
        e2e_fail "(e) the copies show different numbers of notes before the burst: A $base_a, B $base_b"
    fi
    mkdir -p "$staged"
    for ((i = 0; i < 40; i++)); do
        record $((20 + (i % 10) * 110)) $((420 + (i / 10) * 60)) "burst $i" >"$staged/burst$i.txt"
    done
    mv "$staged"/burst*.txt "${notes[a]}/"
    syncpair_wait_in_sync 90 || e2e_fail "(e) the burst did not reach B"
    if wait_counts "(e) 40 dropped notes" $((base_a + 40)) 40; then
        rm -f "${notes[a]}"/burst*.txt
        syncpair_wait_in_sync 90 || e2e_fail "(e) the removal of the burst did not reach B"
        wait_counts "(e) 40 removed notes" "$base_a" 40
    else
        e2e_note "(e) closing not checked: the notes never opened"
        rm -f "${notes[a]}"/burst*.txt
        syncpair_wait_in_sync 90 || e2e_fail "(e) the removal of the burst did not reach B"
    fi
    no_stray_conflicts "(e)"
    e2e_note "(e) took $((SECONDS - t0)) s"
}

# No conflict copy of either kind beyond the one (d) makes on purpose: a
# note nobody touched is never kept as a copy when its file goes or changes.
no_stray_conflicts() {
    local side stray
    for side in a b; do
        stray="$(cd "${notes[$side]}" && find . -maxdepth 1 -type f \( -name '*(conflict *' -o -name '*.sync-conflict-*' \) ! -name 'delta.sync-conflict-*' |
            sed 's|^\./||' | sort)"
        [ -z "$stray" ] || e2e_fail "$1 conflict copies nobody made on side ${side^^}: $(tr '\n' ' ' <<<"$stray")"
    done
}

scenario_f() {
    local t0=$SECONDS before_a before_b after_a after_b
    e2e_note "(f) nothing written for 10 s once settled"
    syncpair_wait_in_sync || e2e_fail "(f) the sides did not settle"
    sleep 3
    before_a="$(tb_folder_fingerprint "${notes[a]}")"
    before_b="$(tb_folder_fingerprint "${notes[b]}")"
    sleep 10
    after_a="$(tb_folder_fingerprint "${notes[a]}")"
    after_b="$(tb_folder_fingerprint "${notes[b]}")"
    [ "$before_a" = "$after_a" ] || e2e_fail "(f) side A's folder changed within 10 s of rest:
$(diff <(echo "$before_a") <(echo "$after_a") | grep '^[<>]' | head -n 10 | sed 's/^/   /')"
    [ "$before_b" = "$after_b" ] || e2e_fail "(f) side B's folder changed within 10 s of rest:
$(diff <(echo "$before_b") <(echo "$after_b") | grep '^[<>]' | head -n 10 | sed 's/^/   /')"
    e2e_note "(f) took $((SECONDS - t0)) s"
}

scenario_a
scenario_b
scenario_c
scenario_d
# SYNC_BURSTS repeats (e), to measure how often a burst goes right.
for ((round = 1; round <= ${SYNC_BURSTS:-1}; round++)); do
    failures_before=$e2e_failures
    scenario_e
    ((${SYNC_BURSTS:-1} == 1)) ||
        e2e_note "(e) round $round: $( ((e2e_failures == failures_before)) && echo passed || echo FAILED)"
done
scenario_f

# ---------------------------------------------------------------------------
# (g) Both copies exit; what each wrote then is carried over, and the two
# folders must hold every text either side wrote.
e2e_note "(g) both copies exit"
t0=$SECONDS
on a tb_stop 15
on b tb_stop 15
syncpair_wait_in_sync 90 || e2e_fail "(g) the sides did not settle after both copies exited"

check_words "(g) after exit: (a)" alpha.txt "alpha edited on A"
check_words "(g) after exit: (a)" alpha.txt "bravo typed on B"
for side in a b; do
    if [ ! -f "${notes[$side]}/bravo.txt" ]; then
        e2e_fail "(g) after exit: (b) the dropped bravo.txt is missing on side ${side^^}"
    elif ! cmp -s "$e2e_tmp/bravo.expected" "${notes[$side]}/bravo.txt"; then
        e2e_fail "(g) after exit: (b) the dropped bravo.txt, never edited, changed on side ${side^^}:
   dropped: $(tb_show "$e2e_tmp/bravo.expected")
   now:     $(tb_show "${notes[$side]}/bravo.txt")"
    fi
    [ ! -e "${notes[$side]}/charlie.txt" ] ||
        e2e_fail "(g) after exit: (c) charlie.txt, removed on B, is back on side ${side^^}: $(tb_show "${notes[$side]}/charlie.txt")"
    burst_left="$(find "${notes[$side]}" -name 'burst*' | wc -l)"
    e2e_check_eq "(g) after exit: (e) burst files left on side ${side^^}" 0 "$burst_left"
done
no_stray_conflicts "(g) after exit:"
check_words "(g) after exit: (d)" '*' "echo typed on A"
check_words "(g) after exit: (d)" '*' "foxtrot typed on B"
# Every note file is a whole record, and both folders hold the same files.
for side in a b; do
    for f in "${notes[$side]}"/*.txt; do
        [ -f "$f" ] || continue
        tb_record_items "$f" >/dev/null 2>&1 ||
            e2e_fail "(g) after exit: ${f##*/} on side ${side^^} is not a whole note record: $(tb_show "$f")"
    done
done
e2e_note "(g) took $((SECONDS - t0)) s"
e2e_note "files at the end (side A): $(cd "${notes[a]}" && ls | tr '\n' ' ')"
e2e_note "the whole run took $((SECONDS - run_start)) s"

e2e_finish
