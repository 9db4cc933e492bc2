#!/usr/bin/env bash
# Started on a desktop with no tray at all, the program still opens its
# notes; when a tray host (tint2) starts later, the program's icon appears
# in it at 32 x 32, shows the installed icon's picture, and opens the tray
# menu when pressed.
#   late_tray.sh [PROGRAM] [ICON_PNG]
set -uo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
icon_png=${2:?late_tray.sh needs the 32x32 icon file}
install_need tint2 /usr/bin/import /usr/bin/convert
[ -f "$icon_png" ] || e2e_abort "no icon file at $icon_png (build first)"
DESKTOP_NO_TRAY=1 e2e_setup "$1"
# Skipped steps: the welcome record ends after its text (62).
e2e_expect_skipped 62

tint2_pid='' tint2_start=''
# shellcheck disable=SC2154 # install_status is set at the start of the trap
trap 'install_status=$?; _desktop_terminate "$tint2_pid" "$tint2_start"; (exit $install_status); _e2e_cleanup' EXIT

app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
tb_start "$app"
tb_windows_when_steady 1 || e2e_fail "with no tray, expected the welcome note's window and no other"
tb_check_windows "$tb_seen" "Hello.txt 640 400 229 170"
icons="$(tb_tray_icons "$tb_pid")"
[ -z "$icons" ] || e2e_fail "a tray icon docked with no tray host running: $icons"
sleep 1
tb_running || e2e_abort "the program ended with no tray host running"
said() { grep -c 'no system tray is available' "$tb_log"; }
e2e_check_eq "times the program said it has no tray" 1 "$(said)"

# The same panel as the harness's desktop, started now.
e2e_note "starting tint2"
tint2_home="$e2e_tmp/tint2"
mkdir -p "$tint2_home"
_desktop_write_tint2rc "$tint2_home/tint2rc"
HOME="$tint2_home" XDG_CONFIG_HOME="$tint2_home" XDG_CACHE_HOME="$tint2_home" \
    tint2 -c "$tint2_home/tint2rc" </dev/null >"$tint2_home/tint2.log" 2>&1 &
tint2_pid=$!
tint2_start="$(_desktop_starttime "$tint2_pid")" || true
panel_shown() { [ -n "$(xdotool search --onlyvisible --class tint2 2>/dev/null)" ]; }
if ! _desktop_poll 30 panel_shown; then
    tail -n 15 "$tint2_home/tint2.log" >&2
    e2e_abort "tint2 did not show its panel within 30 s"
fi

icon_docked() { [ -n "$(tb_tray_icons "$tb_pid")" ]; }
if ! _desktop_poll 20 icon_docked; then
    e2e_fail "no tray icon of the program within 20 s of the tray host starting"
    e2e_finish
fi
icons="$(tb_tray_icons "$tb_pid")"
e2e_check_eq "times it said it has no tray, once the tray is there" 1 "$(said)"
[ "$(grep -c . <<<"$icons")" = 1 ] || e2e_fail "expected one tray icon, found: $icons"
read -r wid x y w h <<<"$(head -n 1 <<<"$icons")"
e2e_check_eq "tray icon size" "32 32" "$w $h"
panel="$(xdotool search --onlyvisible --class tint2 | head -n 1)"
eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/panel_/')"
# shellcheck disable=SC2154 # set by the eval above
((x >= panel_X && y >= panel_Y && x + w <= panel_X + panel_WIDTH && y + h <= panel_Y + panel_HEIGHT)) ||
    e2e_fail "the tray icon at $x,$y ${w}x$h is not inside the panel at $panel_X,$panel_Y ${panel_WIDTH}x$panel_HEIGHT"

# The docked icon shows the installed picture: every opaque pixel of the
# icon file is on the screen as it is (transparent ones show the panel).
shot="$e2e_tmp/tray-icon.png"
if timeout 30 /usr/bin/import -display "$DISPLAY" -window root -crop "${w}x$h+$x+$y" +repage "$shot" 2>/dev/null; then
    # "x,y: (r,g,b" of each opaque pixel of the file, and of every pixel shown.
    /usr/bin/convert "$icon_png" -depth 8 txt:- |
        awk 'NR > 1 && $2 ~ /,255\)$/ { sub(/,255\)$/, "", $2); print $1, $2 }' | sort >"$e2e_tmp/want"
    /usr/bin/convert "$shot" -alpha off -depth 8 txt:- |
        awk 'NR > 1 { sub(/\)$/, "", $2); print $1, $2 }' | sort >"$e2e_tmp/shown"
    opaque="$(wc -l <"$e2e_tmp/want")"
    ((opaque > 300)) || e2e_fail "the icon file has only $opaque opaque pixels"
    e2e_check_eq "opaque icon pixels found on the screen" "$opaque" "$(join "$e2e_tmp/want" "$e2e_tmp/shown" | wc -l)"
    differ="$(join "$e2e_tmp/want" "$e2e_tmp/shown" | awk '$2 != $3')"
    [ -z "$differ" ] || e2e_fail "$(wc -l <<<"$differ") opaque icon pixels differ on the screen (x,y: file shown): $(head -n 3 <<<"$differ" | tr '\n' ';')"
else
    e2e_fail "cannot take a picture of the tray icon"
fi

# Pressing the late icon opens the program's tray menu: a new window of it.
before="$(tb_windows "$tb_pid" | cut -d' ' -f1)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
menu_open() { [ "$(tb_windows "$tb_pid" | cut -d' ' -f1)" != "$before" ]; }
if _desktop_poll 5 menu_open; then
    xdotool key Escape
    _desktop_poll 5 eval '! menu_open' || e2e_fail "the tray menu did not close on Escape"
else
    e2e_fail "pressing the tray icon opened no menu"
fi

tb_stop
e2e_finish
