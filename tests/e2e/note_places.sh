#!/usr/bin/env bash
# Notes open at the places and sizes their files give, and a SIGTERM saves
# them back byte for byte. With RUNS > 1 the program is started again on what
# it saved: places and sizes must survive any number of restarts.
#   note_places.sh [PROGRAM] [RUNS]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
runs=${2:-1}

e2e_app_with_notes

# Places and sizes are twips, 15 to a pixel; they are chosen to fall on whole
# pixels. The last item (strip width) equals the client width, as the program
# writes it. Names differ in case so that the loading order (names sorted
# case-insensitively: aardvark, alpha, Beta, charlie, Delta) matters for the
# notes without a place; sorted by byte value, Delta would follow Beta and
# aardvark would come last.
declare -A fixture=(
    [alpha.txt]=$'3000,1500,2010,3000,"Shopping\r\nmilk\r\neggs\r\n",10,-2147483640,#FALSE#,3000\r\n'
    [Beta.txt]=$'4500,6000,1500,4500,"",12,-2147483640,#FALSE#,4500\r\n'
    [charlie.txt]=$'7500,12000,3000,2400,"caf\xe9 at 20\xb0, with commas, too",10,255,#FALSE#,2400\r\n'
    # Left 0: never placed. Such a note opens 100 twips right of and 240
    # below the note loaded before it (the first one from 0,0) at the size
    # the note window is designed with, 3060 x 2505.
    [aardvark.txt]=$'0,0,0,0,"No place yet",10,-2147483640,#FALSE#,0\r\n'
    [Delta.txt]=$'0,0,0,0,"Cascaded\r\nbelow charlie",10,-2147483640,#FALSE#,0\r\n'
)
declare -A saved=(
    [alpha.txt]=${fixture[alpha.txt]}
    [Beta.txt]=${fixture[Beta.txt]}
    [charlie.txt]=${fixture[charlie.txt]}
    [aardvark.txt]=$'240,100,2505,3060,"No place yet",10,-2147483640,#FALSE#,3060\r\n'
    [Delta.txt]=$'7740,12100,2505,3060,"Cascaded\r\nbelow charlie",10,-2147483640,#FALSE#,3060\r\n'
)
# The windows: label x y w h. A left of 100 or 12100 twips is 6.67 or 806.67
# pixels, so either neighbouring pixel is right.
expected_windows="
aardvark.txt 6-7 16 204 167
alpha.txt 100 200 200 134
Beta.txt 400 300 300 100
charlie.txt 800 500 160 200
Delta.txt 806-807 516 204 167"

# Written neither in loading order nor in its reverse, so that a program
# taking the folder's own order instead of sorting the names shows up.
for name in charlie.txt aardvark.txt Delta.txt alpha.txt Beta.txt; do
    printf '%s' "${fixture[$name]}" >"$notes/$name"
done
names_before="$(ls -A "$notes")"

first_windows=
for ((run = 1; run <= runs; run++)); do
    e2e_note "run $run of $runs"
    tb_start "$app"
    tb_windows_when_steady ${#fixture[@]} || e2e_fail "run $run: not one steady window per note"
    tb_check_windows "$tb_seen" "$expected_windows"
    places="$(cut -d' ' -f2- <<<"$tb_seen")"
    if ((run == 1)); then
        first_windows=$places
    else
        e2e_check_eq "window places and sizes in run $run, compared with run 1" "$first_windows" "$places"
    fi
    tb_stop
    for name in "${!saved[@]}"; do
        tb_check_bytes "run $run: $name after SIGTERM" "$notes/$name" "${saved[$name]}"
    done
    e2e_check_eq "run $run: files in Notes" "$names_before" "$(ls -A "$notes")"
    # The claim on the folder ends with the program, however quickly it ends.
    tb_no_lock_left "$notes" || e2e_fail "run $run: the folder's lock outlived the program"
    ((e2e_failures == 0)) || break
done

e2e_finish
