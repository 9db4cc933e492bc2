#!/usr/bin/env bash
# Moving and sizing notes with the real pointer. A left press on a note's
# bare background drags the note (the window manager's own move); a press
# with any button on the size grip, the 16 x 16 px square in the bottom-right
# corner, sizes it; a right press on the background and a press on the text
# do nothing. The place and size a note ends with are what SIGTERM saves.
# Notes saved rolled up open as one-line strips, and sizing a strip changes
# only its width, which is saved as the strip width.
#   drag.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
e2e_setup "$@"
# Skipped steps: a note sized below its minimum: its text box would be lower than nothing (380).
e2e_expect_skipped 380

# A coordinate inside a window of the given extent: "mid" is the middle, a
# negative number counts back from the far edge.
#   client_coord COORD EXTENT
client_coord() {
    case "$1" in
    mid) echo $(($2 / 2)) ;;
    -*) echo $(($2 + $1)) ;;
    *) echo "$1" ;;
    esac
}

# Runs drags on one note window and checks after each where the window is.
# Each action is "KIND BUTTON X Y DX DY LABEL" (leading blanks ignored): the
# press at client X Y, the release DX DY pixels further. KIND move: the
# place follows the pointer and the size stays; size: the size grows by
# DX DY and the place stays, but the window is never narrower than 720 twips
# (48 px) nor, unrolled, lower than 240 (16 px), and a strip keeps its
# height; none: nothing changes.
# After a wrong result the next action is measured from where the window
# really is, so that each fault is reported once. Leaves the window's final
# "X Y W H" in final_geometry.
#   drag_note WHAT note|strip WINDOW_ID NOTE_COUNT ACTION...
drag_note() {
    local what=$1 mode=$2 wid=$3 count=$4 action kind button cx cy dx dy label
    local line x y w h ex ey ew eh px py
    shift 4
    line="$(tb_line_of "$(tb_note_windows "$tb_pid")" "$wid")"
    read -r _ x y w h <<<"$line"
    for action in "$@"; do
        read -r kind button cx cy dx dy label <<<"$action"
        px=$((x + $(client_coord "$cx" "$w")))
        py=$((y + $(client_coord "$cy" "$h")))
        ex=$x ey=$y ew=$w eh=$h
        case "$kind" in
        move) ex=$((x + dx)) ey=$((y + dy)) ;;
        size)
            ew=$((w + dx < 48 ? 48 : w + dx))
            eh=$((h + dy < 16 ? 16 : h + dy))
            [ "$mode" = strip ] && eh=$h
            ;;
        esac
        # A press off the screen or on the panel would land on something
        # else: that note is out of reach for the rest of its actions.
        if ((px < 0 || py < 0 || px >= 1280 || py >= 760)); then
            e2e_fail "$what, $label: the window at '$x $y $w $h' is out of reach; its remaining drags are left out"
            final_geometry="$x $y $w $h"
            return 1
        fi
        tb_drag "$button" "$px" "$py" $((px + dx)) $((py + dy))
        tb_notes_when_steady "$count" || e2e_fail "$what, $label: the notes did not settle"
        line="$(tb_line_of "$tb_notes" "$wid")"
        if [ -z "$line" ]; then
            e2e_fail "$what, $label: the window is gone"
            return 1
        fi
        read -r _ x y w h <<<"$line"
        if [ "$ex $ey $ew $eh" != "$x $y $w $h" ]; then
            e2e_fail "$what, $label (button $button from client $cx,$cy by $dx,$dy): expected the window at X Y W H '$ex $ey $ew $eh', got '$x $y $w $h'"
            tb_end_wm_loop $((px + dx)) $((py + dy))
            tb_notes_when_steady "$count" || true
            line="$(tb_line_of "$tb_notes" "$wid")"
            [ -n "$line" ] || return 1
            read -r _ x y w h <<<"$line"
            e2e_note "   after a left click where the drag let go: '$x $y $w $h'"
        fi
    done
    final_geometry="$x $y $w $h"
}

# Checks a saved record against the window as it was last seen: items 1-4
# and 9 are its place and size in twips (rolled up: items 3-4 are the
# remembered unrolled size, item 9 the strip's width), the rest as given.
#   check_saved WHAT FILE "X Y W H" MIDDLE_ITEMS [ROLLED_UP_CLIENT_HEIGHT,WIDTH]
check_saved() {
    local what=$1 file=$2 x y w h size
    read -r x y w h <<<"$3"
    size="${5:-$((h * 15)),$((w * 15))}"
    tb_check_bytes "$what, compared with the window last seen at $x $y ${w}x$h px" "$file" \
        "$((y * 15)),$((x * 15)),$size,$4,$((w * 15))"$'\r\n'
}

e2e_app_with_notes

# -- A lone note, dragged once. This is the usual first drag after a first
# run, when the welcome note is the only window.
e2e_note "the first drag of a lone note"
printf '%s' $'3000,3000,3000,4500,"alone",10,-2147483640,#FALSE#,4500\r\n' >"$notes/alone.txt"
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 1 || e2e_fail "expected one note window"
tb_check_windows "$tb_notes" "alone.txt 200 200 300 200"
final_geometry=
drag_note "lone note" note "$(cut -d' ' -f1 <<<"$tb_notes")" 1 \
    "move 1 30 8 100 50 left drag on the band at the top"
tb_stop
[ -n "$final_geometry" ] &&
    check_saved "lone note after SIGTERM" "$notes/alone.txt" "$final_geometry" '"alone",10,-2147483640,#FALSE#'
rm -f "$notes"/*.txt

# -- Several notes: every kind of press on the first one; the grip pressed
# with the right and with the middle button on notes of their own, so that
# one going wrong does not spoil the others; a fourth note that no press
# touches must stay as it was.
e2e_note "moving and sizing notes among others"
untouched=$'6000,12000,1500,3000,"untouched",12,255,#FALSE#,3000\r\n'
declare -A unrolled_record=(
    [first]='3000,3000,3000,4500,"first",10,-2147483640,#FALSE#'
    [right]='1500,10500,1800,3000,"right button",10,-2147483640,#FALSE#'
    [middle]='1500,15000,1800,3000,"middle button",10,-2147483640,#FALSE#'
)
declare -A unrolled_window=(
    [first]='200 200 300 200'
    [right]='700 100 200 120'
    [middle]='1000 100 200 120'
)
declare -A unrolled_actions=(
    [first]='move 1 30 8 100 50 left drag on the band at the top
             move 1 4 mid -60 30 left drag on the left margin
             move 1 mid -4 40 -70 left drag on the bottom margin
             none 1 100 100 50 50 left drag on the text
             size 1 -8 -8 48 38 left drag on the grip
             none 3 30 8 80 80 right drag on the background
             size 1 -8 -8 -400 -300 left drag on the grip past the top-left corner'
    [right]='size 3 -8 -8 -60 -20 right drag on the grip'
    [middle]='size 2 -8 -8 20 30 middle drag on the grip'
)
expected_unrolled="untouched.txt 800 400 200 100"$'\n'
for name in first right middle; do
    IFS=, read -r _ _ _ cw _ <<<"${unrolled_record[$name]}"
    printf '%s,%s\r\n' "${unrolled_record[$name]}" "$cw" >"$notes/$name.txt"
    expected_unrolled+="$name.txt ${unrolled_window[$name]}"$'\n'
done
printf '%s' "$untouched" >"$notes/untouched.txt"
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 4 || e2e_fail "expected four note windows"
tb_check_windows "$tb_notes" "$expected_unrolled"
other="$(grep ' 800 400 ' <<<"$tb_notes")"
declare -A unrolled_final=()
for name in first right middle; do
    read -r sx sy _ <<<"${unrolled_window[$name]}"
    wid="$(awk -v x="$sx" -v y="$sy" '$2 == x && $3 == y { print $1 }' <<<"$tb_notes")"
    [ -n "$wid" ] || continue
    mapfile -t actions <<<"${unrolled_actions[$name]}"
    final_geometry=
    drag_note "$name note" note "$wid" 4 "${actions[@]}"
    unrolled_final[$name]=$final_geometry
done
if [ -n "$other" ]; then
    e2e_check_eq "the untouched note after the drags on the others" "$other" \
        "$(tb_line_of "$(tb_note_windows "$tb_pid")" "${other%% *}")"
fi
tb_stop
for name in first right middle; do
    [ -n "${unrolled_final[$name]:-}" ] || continue
    IFS=, read -r _ _ _ _ rest <<<"${unrolled_record[$name]}"
    check_saved "$name note after SIGTERM" "$notes/$name.txt" "${unrolled_final[$name]}" "$rest"
done
tb_check_bytes "untouched note after SIGTERM" "$notes/untouched.txt" "$untouched"
rm -f "$notes"/*.txt

# -- Strips. A note saved rolled up opens at its place as a strip as high as
# its font size in points times 24 twips, as wide as its strip width but at
# least 720 twips. Its bare background is the gap between the text and the
# grip (client x from W-32 to W-16 px); the grip is at its right end. Each
# strip gets its own case, so that one going wrong does not spoil the next.
e2e_note "notes saved rolled up"
# name: record; its window: x y w h (heights 240, 288, 336 and 576 twips
# are 16, 19.2, 22.4 and 38.4 px).
declare -A strip_record=(
    [s10]='8400,1500,3000,4500,"ten points",10,-2147483640,#TRUE#,3600'
    [s12]='8400,6000,2400,3600,"twelve points",12,-2147483640,#TRUE#,4500'
    [s14]='8400,12000,2250,3300,"fourteen points",14,65280,#TRUE#,3000'
    [s24]='8400,16500,2400,3600,"narrow",24,255,#TRUE#,600'
)
declare -A strip_window=(
    [s10]='100 560 240 16'
    [s12]='400 560 300 19'
    [s14]='800 560 200 22'
    [s24]='1100 560 48 38'
)
# The grip gives the width; the strip's height stays what the font says.
declare -A strip_actions=(
    [s10]='move 1 -24 mid 50 80 left drag on the gap before the grip
           size 1 -8 -8 60 0 left drag on the grip'
    [s12]='size 1 -8 -8 60 40 left drag on the grip, also downwards'
    [s14]='size 3 -8 -8 40 -10 right drag on the grip, also upwards'
    [s24]='size 1 -8 -8 -30 0 left drag on the grip of a strip as narrow as can be'
)
expected_strips=
for name in s10 s12 s14 s24; do
    printf '%s\r\n' "${strip_record[$name]}" >"$notes/$name.txt"
    expected_strips+="$name.txt ${strip_window[$name]}"$'\n'
done
tb_start "$app"
tb_park_pointer
tb_notes_when_steady 4 || e2e_fail "expected four strips"
tb_check_windows "$tb_notes" "$expected_strips"
declare -A strip_final=()
# The right button last: when it goes wrong the window manager may go on
# sizing that strip until the next left click.
for name in s10 s12 s24 s14; do
    read -r sx sy _ <<<"${strip_window[$name]}"
    wid="$(awk -v x="$sx" -v y="$sy" '$2 == x && $3 == y { print $1 }' <<<"$tb_notes")"
    [ -n "$wid" ] || continue
    mapfile -t actions <<<"${strip_actions[$name]}"
    final_geometry=
    drag_note "strip $name" strip "$wid" 4 "${actions[@]}"
    strip_final[$name]=$final_geometry
done
tb_stop
# The place and the strip width follow the window; the remembered unrolled
# size (items 3-4) is kept for rolling down again, and so is the rest.
for name in s10 s12 s14 s24; do
    [ -n "${strip_final[$name]:-}" ] || continue
    IFS=, read -r _ _ ch cw rest <<<"${strip_record[$name]}"
    rest=${rest%,*}
    check_saved "strip $name after SIGTERM" "$notes/$name.txt" "${strip_final[$name]}" "$rest" "$ch,$cw"
done

e2e_finish
