#!/usr/bin/env bash
# Takes the README's screenshot: a few notes and the open tray menu, on a
# private virtual desktop (the end-to-end tests' harness), cut to the part
# of the screen around the notes, the menu and the tray.
#   tools/screenshot.sh PROGRAM OUTPUT_PNG
# (cmake --build build --target screenshot writes docs/screenshot.png)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../tests/e2e/harness.sh
source "$here/../tests/e2e/harness.sh"
output=${2:?usage: screenshot.sh PROGRAM OUTPUT_PNG}
[ -x /usr/bin/convert ] || e2e_abort "missing tool: /usr/bin/convert (scripts/setup.sh installs it)"
e2e_setup "$1"

app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
mkdir "$app/Notes"
# top, left, height, width in twips (15 to a pixel), text, font size,
# colour, rolled up, strip width.
printf '%s' $'6600,900,2010,3600,"Groceries\r\n- milk, eggs\r\n- bread\r\n- basil for the pasta",10,-2147483640,#FALSE#,3600\r\n' \
    >"$app/Notes/groceries.txt"
printf '%s' $'5700,5100,1500,3600,"Call the dentist\r\nThursday, 10:30",10,-2147483640,#FALSE#,3600\r\n' \
    >"$app/Notes/dentist.txt"
printf '%s' $'8700,4800,1800,3600,"Tomatoes go on the\r\nsunny windowsill in May.",12,-2147483640,#FALSE#,3600\r\n' \
    >"$app/Notes/garden.txt"

tb_start "$app"
tb_windows_when_steady 3 || e2e_abort "the three notes did not open"
icon="$(tb_tray_icons "$tb_pid" | head -n 1)"
[ -n "$icon" ] || e2e_abort "no tray icon"
read -r _ x y w h <<<"$icon"
before="$(tb_windows "$tb_pid" | cut -d' ' -f1)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
menu_open() { [ "$(tb_windows "$tb_pid" | cut -d' ' -f1)" != "$before" ]; }
_desktop_poll 5 menu_open || e2e_abort "the tray menu did not open"
# The pointer rests on the menu's first item, as after a real press.
sleep 0.5

shot="$e2e_tmp/screen.png"
desktop_screenshot "$shot" || e2e_abort "cannot take a screenshot"
xdotool key Escape
tb_stop

# The bottom left of the 1280 x 800 screen: notes, menu and tray.
mkdir -p "$(dirname "$output")"
/usr/bin/convert "$shot" -crop 640x440+0+360 +repage -strip "$output" || e2e_abort "cannot write $output"
e2e_note "wrote $output"
e2e_finish
