#!/usr/bin/env bash
# At a fractional scale (QT_SCALE_FACTOR 1.25, 1.5, 1.75) the window system
# sizes windows in whole device pixels; a note's saved place and size must
# still come back the same at every start when nobody changed them.
# At twice the scale the '?', the size grip and the pointers are drawn for
# it, not blown up from their 1:1 pixels, and the hand's finger tip is still
# where it points.
#   scaled.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

e2e_app_with_notes
record=$'3000,3000,2505,3060,"scaled",10,0,#FALSE#,3060\r\n'
for scale in 1.25 1.5 1.75; do
    printf '%s' "$record" >"$notes/a.txt"
    tb_extra_env=(QT_SCALE_FACTOR="$scale")
    for run in 1 2 3; do
        tb_start "$app"
        tb_wait_window_count 1 20 || e2e_fail "scale $scale, run $run: no note window"
        tb_stop 10
        tb_check_bytes "scale $scale, after run $run" "$notes/a.txt" "$record"
    done
done

cc -O -o "$e2e_tmp/pointer-image" "$e2e_here/pointer-image.c" -lX11 -lXfixes \
    2>"$e2e_tmp/pointer-image.cc.log" ||
    e2e_abort "cannot build the pointer-image probe (needs libxfixes-dev): $(cat "$e2e_tmp/pointer-image.cc.log")"

# True when the part of the screenshot at X Y (W x H device pixels) is not
# the same picture at half the pixels doubled: shrunk by half and grown back
# it would come out the same.
#   drawn_sharp SHOT X Y W H
drawn_sharp() {
    local part="$e2e_tmp/part.png" doubled="$e2e_tmp/doubled.png" differ
    /usr/bin/convert "$1" -crop "$4x$5+$2+$3" +repage "$part" &&
        /usr/bin/convert "$part" -sample 50% -sample 200% "$doubled" || return 2
    differ="$(compare -metric AE "$part" "$doubled" null: 2>&1)"
    [ "${differ%% *}" != 0 ]
}

tb_extra_env=(QT_SCALE_FACTOR=2)
tb_start "$app"
tb_wait_window_count 1 20 || e2e_fail "scale 2: no note window"
read -r _ x y w h <<<"$(tb_client_windows "$tb_pid")"
# 3000 twips = 200 logical pixels = 400 device pixels.
((x == 400 && y == 400)) || e2e_fail "scale 2: the note stands at $x $y, not 400 400"
xdotool mousemove 0 0
sleep 0.3
desktop_screenshot "$e2e_tmp/scale2.png" || e2e_abort "no screenshot"
drawn_sharp "$e2e_tmp/scale2.png" "$x" "$y" 32 32 || e2e_fail "the '?' is blown up from 16 x 16 pixels"
drawn_sharp "$e2e_tmp/scale2.png" $((x + w - 32)) $((y + h - 32)) 32 32 ||
    e2e_fail "the size grip is blown up from 16 x 16 pixels"
# The hand over the '?', and the arrows over the bare margin left of the
# text box (the label beside the '?' has a random caption, so its width and
# where it starts differ from run to run).
for where in "hand $((x + 10)) $((y + 10)) 64 64 24 2" "arrows $((x + 8)) $((y + 80)) 64 64 20 20"; do
    read -r what px py want <<<"$where"
    xdotool mousemove "$px" "$py"
    got=
    for _ in $(seq 20); do
        sleep 0.1
        got="$("$e2e_tmp/pointer-image")"
        [ "$got" = "$want" ] && break
    done
    e2e_check_eq "scale 2: the $what pointer (width height hot spot)" "$want" "$got"
done
tb_stop 10
tb_check_bytes "scale 2, after the run" "$notes/a.txt" "$record"

e2e_finish
