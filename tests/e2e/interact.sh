# shellcheck shell=bash
# shellcheck disable=SC2154 # e2e_tmp and e2e_here come from harness.sh
# Driving the program as a user does: real pointer drags and clicks through
# xdotool, popup menus, tooltips and the tray icon. Source it after
# harness.sh:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
#   source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
#
# Listings are in the form of tb_windows: "WINDOW_ID X Y W H" a line, place
# and size of the client area in pixels.

# Where the pointer waits between actions: a corner no note, popup or tray
# icon uses, so that nothing is hovered and no tooltip opens over a note.
tb_park_pointer() { xdotool mousemove 1270 10; }

# The process's note windows (the windows the window manager manages), its
# open popup menus (one line for a menu, one more for each open submenu)
# and its tooltips.
tb_note_windows() { _tb_windows_of "${1:?tb_note_windows needs a PID}" note; }
tb_popups() { _tb_windows_of "${1:?tb_popups needs a PID}" menu; }
tb_tooltips() { _tb_windows_of "${1:?tb_tooltips needs a PID}" tooltip; }

# Waits until the program shows COUNT note windows standing still and puts
# their listing in tb_notes (also when it fails).
#   tb_notes_when_steady COUNT [TIMEOUT]
tb_notes_when_steady() {
    # shellcheck disable=SC2034 # read by the test scripts
    tb_notes="$(tb_wait_steady "$1" "${2:-10}" "$tb_pid" tb_note_windows "$tb_pid")" && return 0
    tb_abort_if_gone "while waiting for $1 note window(s)"
    return 1
}

# Waits until the program shows COUNT popup menus (0: all closed) and puts
# their listing in tb_menus.
#   tb_menus_when_steady COUNT [TIMEOUT]
tb_menus_when_steady() {
    # shellcheck disable=SC2034 # read by the test scripts
    tb_menus="$(tb_wait_steady "$1" "${2:-5}" "$tb_pid" tb_popups "$tb_pid")" && return 0
    tb_abort_if_gone "while waiting for $1 popup menu(s)"
    return 1
}

# The line of one window in a listing, by window id.
#   tb_line_of LISTING WINDOW_ID
tb_line_of() { awk -v w="$2" '$1 == w' <<<"$1"; }

# Presses BUTTON at X Y, moves to X2 Y2 and lets go, then parks the pointer.
# The program hands a drag to the window manager, which takes the pointer a
# moment later (longer on a busy machine): the pointer goes a pixel at a
# time until the window under it follows, as a hand does, and only then the
# rest of the way, so the button never comes up before the window manager
# has the drag. A press that starts no drag gives up after 3 s. Parking
# right after the release shows up a move that did not end with the button.
#   tb_drag BUTTON X Y X2 Y2
tb_drag() {
    local win before step
    xdotool mousemove "$2" "$3"
    win="$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')"
    before="$(xdotool getwindowgeometry "$win" 2>/dev/null)"
    xdotool mousedown "$1"
    for ((step = 1; step <= 30; step++)); do
        sleep 0.1
        xdotool mousemove "$(($2 + (step % 2 ? 1 : 2) * ($4 > $2 ? 1 : -1)))" "$3"
        [ "$(xdotool getwindowgeometry "$win" 2>/dev/null)" != "$before" ] && break
    done
    xdotool mousemove "$4" "$5" sleep 0.1 mouseup "$1"
    sleep 0.2
    tb_park_pointer
}

# Ends a move or size loop that the window manager may still be running
# after a drag went wrong (the window follows the pointer until a left
# click) with a left click at X Y, by default the parking place. Given the
# point where the drag let go, a window still following the pointer ends
# where the drag meant it to, so the next action starts from a sane window.
#   tb_end_wm_loop [X Y]
tb_end_wm_loop() {
    xdotool mousemove "${1:-1270}" "${2:-10}" sleep 0.1 click 1
    sleep 0.2
    tb_park_pointer
}

# A click (press and release) of BUTTON at X Y; the pointer stays there.
#   tb_click BUTTON X Y
tb_click() { xdotool mousemove "$2" "$3" click "$1"; }

# Prints "X Y", the middle of the process's one tray icon; fails, saying
# what it found, if there is not exactly one.
tb_tray_icon_middle() {
    local icons x y w h
    icons="$(tb_tray_icons "${1:?tb_tray_icon_middle needs a PID}")"
    if [ -z "$icons" ] || [ "$(wc -l <<<"$icons")" != 1 ]; then
        echo "expected one tray icon, found: ${icons:-none}" >&2
        return 1
    fi
    read -r _ x y w h <<<"$icons"
    echo "$((x + w / 2)) $((y + h / 2))"
}

# Local date and time now as the program names notes: days since
# 30 December 1899, the time of day as the fraction.
tb_day_count_now() {
    perl -MTime::Local=timegm -e '
        my $t = time; my @l = localtime $t;
        printf "%.8f\n", timegm(@l[0 .. 5]) / 86400 + 25569;'
}

# Clicks a note's '?' and waits for the note menu, then presses KEYS (the
# access keys, and arrows and Return in a submenu) and waits until every
# menu has closed.
#   tb_note_menu WHAT NOTE_X NOTE_Y KEY_GROUP...
# Each KEY_GROUP is one xdotool key call; "+submenu" before a group waits
# for the submenu to open first.
tb_note_menu() {
    local what=$1 x=$2 y=$3 group want=1
    shift 3
    tb_click 1 $((x + 8)) $((y + 8))
    if ! tb_menus_when_steady 1; then
        e2e_fail "$what: no note menu after a click on '?' (menus: ${tb_menus:-none})"
        xdotool key Escape Escape
        tb_park_pointer
        return 1
    fi
    for group in "$@"; do
        if [ "$group" = +submenu ]; then
            want=$((want + 1))
            tb_menus_when_steady "$want" || e2e_fail "$what: the submenu did not open"
            continue
        fi
        # shellcheck disable=SC2086 # a group is several key names
        xdotool key $group
    done
    tb_park_pointer
    tb_menus_when_steady 0 || e2e_fail "$what: the menu did not close"
}

# ---------------------------------------------------------------------------
# The Find Note window, note colours and Keep on Top

# The process's Find Note window among its managed windows (the notes are
# all named after the program).
#   tb_find_window PID
tb_find_window() {
    local wid
    for wid in $(tb_note_windows "${1:?tb_find_window needs a PID}" | awk '{ print $1 }'); do
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "Find Note" ] && echo "$wid"
    done
}

_tb_active_is_find() {
    local wid
    wid="$(tb_find_window "$tb_pid")"
    [ -n "$wid" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]
}

# Waits for the Find window to be shown and have the keyboard.
#   tb_expect_find_active WHAT
tb_expect_find_active() {
    _desktop_poll 5 _tb_active_is_find ||
        e2e_fail "$1: the Find Note window is not shown with the keyboard (active: $(xdotool getactivewindow getwindowname 2>/dev/null))"
}

_tb_active_is_note() {
    local wid
    wid="$(xdotool getactivewindow 2>/dev/null)" || return 1
    [ "$(xdotool getwindowpid "$wid" 2>/dev/null)" = "$tb_pid" ] &&
        [ "$(xdotool getwindowname "$wid" 2>/dev/null)" != "Find Note" ]
}

# Checks that the active window is a note, shown, whole on the screen (above
# a bottom panel), unrolled (SIZE, its full size) and painted in its colour
# there, over the Find window; sets tb_forward to its window id. Which note
# it is shows in its file at the end, where the key typed next took the
# match's place.
#   tb_expect_forward WHAT SIZE
tb_expect_forward() {
    local wid x y w h px
    tb_forward=
    if ! _desktop_poll 5 _tb_active_is_note; then
        e2e_fail "$1: no note is the active window (active: $(xdotool getactivewindow getwindowname 2>/dev/null))"
        return 1
    fi
    wid="$(xdotool getactivewindow)"
    xwininfo -id "$wid" | grep -q 'Map State: IsViewable' || e2e_fail "$1: the note's window is not mapped"
    read -r x y w h < <(_tb_geometry "$wid")
    e2e_check_eq "$1: the note's size (unrolled)" "$2" "$w $h"
    ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 760)) || e2e_fail "$1: the note is at $x $y, not on the screen"
    # The text box's pale yellow low in the note.
    px="$(tb_pixel $((x + w / 2)) $((y + h - 20)) "$e2e_tmp/forward.png")"
    e2e_check_eq "$1: the note's pixels on the screen" "srgb(255,255,192)" "$px"
    # shellcheck disable=SC2034 # read by the test scripts
    tb_forward=$wid
}

# The notes the colour and Keep on Top tests share, 240 x 150 px in a row
# at y 100 in $notes: a.txt to colour, b.txt left yellow and never changed,
# c.txt to keep on top. Sets a_rec, b_rec (with its line end) and c_rec,
# the records as written.
tb_colour_notes() {
    a_rec=$'1500,1500,2250,3600,"colour me",10,-2147483640,#FALSE#,3600'
    b_rec=$'1500,6750,2250,3600,"left yellow",10,-2147483640,#FALSE#,3600\r\n'
    c_rec=$'1500,12000,2250,3600,"kept on top",10,-2147483640,#FALSE#,3600'
    printf '%s\r\n' "$a_rec" >"$notes/a.txt"
    printf '%s' "$b_rec" >"$notes/b.txt"
    printf '%s\r\n' "$c_rec" >"$notes/c.txt"
}

# Checks the colours on the screen of the note at X Y: the '?' picture's
# ground (its top left pixel), the note's ground left of the text box and
# the text box.
#   tb_expect_colors WHAT X Y GROUND TEXT_BOX
tb_expect_colors() {
    local shot="$e2e_tmp/colors.png" got
    desktop_screenshot "$shot" || { e2e_fail "$1: no screenshot"; return 1; }
    got="$(convert "$shot" -format "%[pixel:p{$2,$3}] %[pixel:p{$(($2 + 3)),$(($3 + 80))}] %[pixel:p{$(($2 + 100)),$(($3 + 100))}]" info:)"
    e2e_check_eq "$1: pixels of the '?', the ground and the text box" "$4 $4 $5" "$got"
}

# Waits up to 5 s for FILE to hold BYTES (the note is saved a moment after
# a change), then checks it.
#   tb_expect_file WHAT FILE BYTES
tb_expect_file() {
    # shellcheck disable=SC2034 # both read by the command polled
    local file=$2 want=$3
    _desktop_poll 5 eval 'printf "%s" "$want" | cmp -s - "$file"' || true
    tb_check_bytes "$1" "$2" "$want"
}

# Whether the window manager keeps a window above others.
#   tb_is_above WINDOW_ID
tb_is_above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_ABOVE'; }

# Whether window HIGH is stacked over window LOW, as the window manager
# lists its windows bottom to top.
#   tb_stacked_above LOW HIGH
tb_stacked_above() {
    local stack
    stack="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g')"
    awk -v lo="$1" -v hi="$2" '{ for (i = 1; i <= NF; i++) { if ($i + 0 == lo + 0) l = i; if ($i + 0 == hi + 0) h = i } }
        END { exit !(l && h && h > l) }' <<<"$stack"
}
