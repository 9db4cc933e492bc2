#!/usr/bin/env bash
# With a colour emoji font installed, a red heart asked for as emoji shows
# red, not in the text font's black, and the note's bytes stay as they were.
#   emoji.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
fc-list | grep -qi 'color emoji' || e2e_abort "no colour emoji font (scripts/setup.sh --tests installs fonts-noto-color-emoji)"

e2e_app_with_notes
# Large, so that the heart is many pixels; the text colour is black.
record=$'1500,1500,2505,4560,"love \xe2\x9d\xa4\xef\xb8\x8f it",24,0,#FALSE#,4560\r\n'
printf '%s' "$record" >"$notes/heart.txt"

tb_start "$app"
tb_wait_window_count 1 20 || e2e_fail "no note window"
read -r _ x y w h <<<"$(tb_client_windows "$tb_pid")"
xdotool mousemove 0 0
sleep 0.3
desktop_screenshot "$e2e_tmp/shot.png" || e2e_abort "no screenshot"
# The text box only: the link above it turns red under the pointer.
red="$(/usr/bin/convert "$e2e_tmp/shot.png" -crop "$((w - 16))x$((h - 32))+$((x + 8))+$((y + 24))" +repage \
    -fx 'r > 0.75 && g < 0.35 && b < 0.35 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:)"
e2e_note "$red red pixels in the text box"
((red >= 50)) || e2e_fail "the heart is not red ($red red pixels)"
tb_stop 10
tb_check_bytes "heart.txt after exit" "$notes/heart.txt" "$record"

e2e_finish
