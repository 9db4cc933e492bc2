# shellcheck shell=bash
# A private desktop in a box for running Tackbloom without a screen:
# Xvfb (1280x800), openbox (it puts windows at exactly the pixels asked for,
# which the geometry checks rely on) and tint2 as the tray host.
#
#   source tests/e2e/desktop.sh
#   desktop_start            # or: desktop_start --no-tray (or DESKTOP_NO_TRAY=1)
#   trap desktop_stop EXIT
#   ...
#   desktop_screenshot shot.png
#
# desktop_start exports DISPLAY, DBUS_SESSION_BUS_ADDRESS=disabled: (so Qt
# does not autolaunch a bus daemon that outlives the X server) and a fresh
# XDG_RUNTIME_DIR. Every wait is bounded; a failure says what it waited for.
#
# Also window helpers for the tests: tb_windows, tb_tray_icons,
# tb_outer_geometry, tb_wait_steady, tb_wait_windows.

_desktop_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Seconds each start-up step may take before desktop_start gives up.
: "${DESKTOP_TIMEOUT:=30}"

_desktop_log() { echo "desktop: $*" >&2; }

# The start time of a process (clock ticks since boot), read from /proc.
# Stored next to each PID so that a PID reused by an unrelated process after
# ours died is never signalled.
_desktop_starttime() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
    stat="${stat##*) }"
    # After "pid (comm) " the fields start at 3 (state); starttime is field 22.
    # shellcheck disable=SC2086 # split into fields on purpose
    set -- $stat
    echo "${20}"
}

# True while the process is the one we started and has not finished (a zombie
# counts as finished).
_desktop_alive() {
    local pid=$1 start=$2 stat
    [ -n "$pid" ] || return 1
    stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || return 1
    stat="${stat##*) }"
    [ "${stat%% *}" != Z ] || return 1
    [ "$(_desktop_starttime "$pid")" = "$start" ]
}

# Polls a command until it succeeds or the deadline passes.
#   _desktop_poll SECONDS command args...
_desktop_poll() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while :; do
        "$@" && return 0
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# Stops one process we started: TERM, a short grace, then KILL; then reaps it.
#   _desktop_terminate PID STARTTIME [GRACE_SECONDS]
_desktop_terminate() {
    local pid=$1 start=$2 grace=${3:-3}
    [ -n "$pid" ] || return 0
    if _desktop_alive "$pid" "$start"; then
        kill -TERM "$pid" 2>/dev/null || true
        if ! _desktop_poll "$grace" eval '! _desktop_alive '"$pid"' '"$start"; then
            kill -KILL "$pid" 2>/dev/null || true
            _desktop_poll 5 eval '! _desktop_alive '"$pid"' '"$start" || true
        fi
    fi
    wait "$pid" 2>/dev/null || true
}

_desktop_display_answers() { xdpyinfo -display "$1" >/dev/null 2>&1; }

_desktop_wm_ready() {
    xprop -display "$DISPLAY" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

_desktop_tray_owned() {
    "$_desktop_dir/selection-owner" _NET_SYSTEM_TRAY_S0 >/dev/null 2>&1 &&
        [ -n "$(xdotool search --onlyvisible --class tint2 2>/dev/null)" ]
}

_desktop_fail() {
    local log
    _desktop_log "$*"
    for log in "$_desktop_dir"/*.log; do
        [ -s "$log" ] || continue
        _desktop_log "--- last lines of $(basename "$log"):"
        tail -n 15 "$log" >&2
    done
    desktop_stop
    return 1
}

_desktop_write_tint2rc() {
    cat >"$1" <<'EOF'
# A bare panel at the bottom holding only the system tray; icons shown at
# 32 px, their full size.
rounded = 0
border_width = 0
background_color = #303030 100
border_color = #000000 0

panel_items = S
panel_monitor = all
panel_position = bottom center horizontal
panel_size = 100% 40
panel_margin = 0 0
panel_padding = 4 0 4
panel_background_id = 1
panel_dock = 0
panel_layer = top
panel_shrink = 0
wm_menu = 0
strut_policy = follow_size
autohide = 0

systray_padding = 4 4 4
systray_background_id = 0
systray_sort = ascending
systray_icon_size = 32
systray_icon_asb = 100 0 0
systray_monitor = 1
EOF
}

# Starts an X server on the first free display number from :90 up (a number
# whose lock or socket exists is taken; should another server win a race for
# a free one, ours exits at once and the next number is tried) and waits
# until it answers. Sets VAR_pid, VAR_start and _desktop_n.
#   _desktop_serve VAR SERVER ARGS...
_desktop_serve() {
    local var=$1 server=$2 n pid start
    shift 2
    for ((n = 90; n < 200; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        "$server" ":$n" "$@" -nolisten tcp -noreset </dev/null >"$_desktop_dir/$server.log" 2>&1 &
        pid=$!
        start="$(_desktop_starttime "$pid")" || true
        printf -v "${var}_pid" '%s' "$pid"
        printf -v "${var}_start" '%s' "$start"
        if _desktop_poll "$DESKTOP_TIMEOUT" eval '_desktop_display_answers :'"$n"' || ! _desktop_alive '"$pid $start" &&
            _desktop_alive "$pid" "$start" &&
            [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
            _desktop_n=$n
            return 0
        fi
        if _desktop_alive "$pid" "$start"; then
            _desktop_fail "$server :$n did not answer within ${DESKTOP_TIMEOUT}s"
            return 1
        fi
        wait "$pid" 2>/dev/null || true
        printf -v "${var}_pid" '%s' ''
    done
    _desktop_fail "no free display number between :90 and :199 for $server"
    return 1
}

# Starts the desktop. Options: --no-tray (or DESKTOP_NO_TRAY=1) leaves out
# tint2; DESKTOP_NESTED=1 runs it in an Xephyr whose screen can be resized. Fails (non-zero) with a message if any part does not come up in time.
desktop_start() {
    local tray=1 arg tool
    [ "${DESKTOP_NO_TRAY:-0}" = 1 ] && tray=0
    for arg in "$@"; do
        case "$arg" in
        --no-tray) tray=0 ;;
        *) _desktop_log "desktop_start: unknown option $arg"; return 2 ;;
        esac
    done
    if [ -n "${_desktop_dir:-}" ]; then
        _desktop_log "desktop_start: a desktop is already running on $DISPLAY"
        return 1
    fi
    for tool in Xvfb openbox xdpyinfo xprop xwininfo xdotool; do
        command -v "$tool" >/dev/null || { _desktop_log "missing tool: $tool (scripts/setup.sh installs it)"; return 1; }
    done
    if ((tray)); then
        for tool in tint2 cc; do
            command -v "$tool" >/dev/null || { _desktop_log "missing tool: $tool (scripts/setup.sh installs it)"; return 1; }
        done
    fi

    _desktop_dir="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-desktop.XXXXXX")" || return 1
    chmod 700 "$_desktop_dir"
    mkdir -m 700 "$_desktop_dir/runtime" "$_desktop_dir/home" "$_desktop_dir/config" "$_desktop_dir/cache"

    _desktop_xvfb_pid='' _desktop_nested_pid=''
    _desktop_serve _desktop_xvfb Xvfb -screen 0 1280x800x24 || return 1
    export DISPLAY=":$_desktop_n"
    if [ "${DESKTOP_NESTED:-0}" = 1 ]; then
        # A screen that can change size while programs run on it: Xvfb's
        # cannot, a nested Xephyr's can (desktop_resize).
        command -v Xephyr >/dev/null || { _desktop_fail "missing tool: Xephyr (scripts/setup.sh --tests installs it)"; return 1; }
        _desktop_serve _desktop_nested Xephyr -screen 1280x800 -resizeable || return 1
        export DISPLAY=":$_desktop_n"
    fi
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export XDG_RUNTIME_DIR="$_desktop_dir/runtime"

    # The window manager and the panel get a home of their own so that
    # nothing of the user's configuration is read or written.
    HOME="$_desktop_dir/home" XDG_CONFIG_HOME="$_desktop_dir/config" XDG_CACHE_HOME="$_desktop_dir/cache" \
        openbox --sm-disable </dev/null >"$_desktop_dir/openbox.log" 2>&1 &
    _desktop_wm_pid=$!
    _desktop_wm_start="$(_desktop_starttime "$_desktop_wm_pid")" || true
    if ! _desktop_poll "$DESKTOP_TIMEOUT" _desktop_wm_ready; then
        _desktop_fail "openbox did not take over $DISPLAY within ${DESKTOP_TIMEOUT}s"
        return 1
    fi

    _desktop_tint2_pid=
    if ((tray)); then
        if ! cc -O -o "$_desktop_dir/selection-owner" "$_desktop_here/selection-owner.c" -lX11 \
            2>"$_desktop_dir/cc.log"; then
            _desktop_fail "cannot build the selection-owner probe (needs cc and libx11-dev)"
            return 1
        fi
        _desktop_write_tint2rc "$_desktop_dir/tint2rc"
        HOME="$_desktop_dir/home" XDG_CONFIG_HOME="$_desktop_dir/config" XDG_CACHE_HOME="$_desktop_dir/cache" \
            tint2 -c "$_desktop_dir/tint2rc" </dev/null >"$_desktop_dir/tint2.log" 2>&1 &
        _desktop_tint2_pid=$!
        _desktop_tint2_start="$(_desktop_starttime "$_desktop_tint2_pid")" || true
        if ! _desktop_poll "$DESKTOP_TIMEOUT" _desktop_tray_owned; then
            _desktop_fail "tint2 did not take the system tray selection within ${DESKTOP_TIMEOUT}s"
            return 1
        fi
    fi
    return 0
}

# Stops everything desktop_start started and removes its files. Safe to call
# again, or when nothing was started (e.g. from an EXIT trap).
desktop_stop() {
    _desktop_terminate "${_desktop_tint2_pid:-}" "${_desktop_tint2_start:-}"
    _desktop_terminate "${_desktop_wm_pid:-}" "${_desktop_wm_start:-}"
    _desktop_terminate "${_desktop_nested_pid:-}" "${_desktop_nested_start:-}"
    _desktop_terminate "${_desktop_xvfb_pid:-}" "${_desktop_xvfb_start:-}"
    _desktop_tint2_pid='' _desktop_wm_pid='' _desktop_xvfb_pid='' _desktop_nested_pid=''
    if [ -n "${_desktop_dir:-}" ]; then
        rm -rf "$_desktop_dir"
        _desktop_dir=
    fi
    return 0
}

# Changes the screen's size (only on a DESKTOP_NESTED=1 desktop).
#   desktop_resize WIDTHxHEIGHT
desktop_resize() {
    xrandr -display "$DISPLAY" -s "${1:?desktop_resize needs a size}" >/dev/null
}

# Saves a picture of the whole screen.
desktop_screenshot() {
    local file=${1:?desktop_screenshot needs a file name}
    timeout 30 /usr/bin/import -display "$DISPLAY" -window root "$file"
}

# ---------------------------------------------------------------------------
# Windows

# Prints "X Y W H" of a window: the absolute place of its inside (border
# excluded) and its size.
_tb_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (w != "") print x, y, w, h; else exit 1 }'
}

# The ancestor of a window that is a child of the root window (the window
# itself when it has no frame and no host).
_tb_root_child() {
    local wid=$1 parent root info
    while :; do
        info="$(xwininfo -children -id "$wid" 2>/dev/null)" || return 1
        root="$(awk '/Root window id:/ { print $4 }' <<<"$info")"
        parent="$(awk '/Parent window id:/ { print $4 }' <<<"$info")"
        if [ -z "$parent" ] || [ "$parent" = "$root" ]; then
            printf '0x%x\n' "$wid"
            return 0
        fi
        wid=$parent
    done
}

# Whether a window sits inside another program's window (a tray icon docked
# in the panel) rather than on the desktop. Top-level windows are either
# children of the root (override-redirect popups) or managed by the window
# manager, which marks them with WM_STATE; a docked icon is neither.
_tb_is_embedded() {
    local info root parent
    info="$(xwininfo -children -id "$1" 2>/dev/null)" || return 1
    root="$(awk '/Root window id:/ { print $4 }' <<<"$info")"
    parent="$(awk '/Parent window id:/ { print $4 }' <<<"$info")"
    [ "$parent" != "$root" ] && ! xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state'
}

# Lists the visible top-level windows of a process, one a line:
#   WINDOW_ID X Y W H
# (place and size of the client area in pixels), ordered by place. Tray
# icons are not top-level and are left out (see tb_tray_icons).
tb_windows() {
    local pid=${1:?tb_windows needs a PID} wid geom
    for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        _tb_is_embedded "$wid" && continue
        geom="$(_tb_geometry "$wid")" || continue
        echo "$wid $geom"
    done | sort -n -k3,3 -k2,2
}

# Lists the process's windows docked in a tray, in the same form.
tb_tray_icons() {
    local pid=${1:?tb_tray_icons needs a PID} wid geom
    for wid in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        _tb_is_embedded "$wid" || continue
        geom="$(_tb_geometry "$wid")" || continue
        echo "$wid $geom"
    done
}

# Prints "X Y W H" of what the window manager shows for a window: its frame
# if it has one, else the window itself.
tb_outer_geometry() {
    local top
    top="$(_tb_root_child "${1:?tb_outer_geometry needs a window}")" || return 1
    _tb_geometry "$top"
}

# Runs a listing command until it prints COUNT lines and the same text three
# times in a row (~0.5 s: nothing is still moving), then prints it. Fails,
# saying why on stderr and printing the last listing, after TIMEOUT seconds,
# once more lines than wanted have stood still for 3 s, or once process PID
# has ended (PID 0: no process to watch).
#   tb_wait_steady COUNT TIMEOUT PID COMMAND [ARGS...]
tb_wait_steady() {
    local count=$1 limit=$2 pid=$3
    shift 3
    local end=$((SECONDS + limit)) now prev="" steady=0 n why=""
    while :; do
        now="$("$@")"
        n=0
        [ -n "$now" ] && n="$(wc -l <<<"$now")"
        if [ "$now" = "$prev" ]; then
            steady=$((steady + 1))
        else
            steady=0
        fi
        prev=$now
        if ((n == count && steady >= 2)); then
            [ -n "$now" ] && echo "$now"
            return 0
        fi
        if ((n > count && steady >= 15)); then
            why="too many"
        elif [ "$pid" != 0 ] && { [ ! -d "/proc/$pid" ] ||
            [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" = Z ]; }; then
            why="the process has ended"
        elif ((SECONDS >= end)); then
            why="timed out after ${limit}s"
        fi
        if [ -n "$why" ]; then
            echo "tb_wait_steady: wanted $count steady lines from $1; $why; found $n" >&2
            [ -n "$now" ] && echo "$now"
            return 1
        fi
        sleep 0.2
    done
}

# Waits until a process shows COUNT top-level windows and their places and
# sizes have stopped changing, then prints them as tb_windows does (see
# tb_wait_steady for when it fails).
#   tb_wait_windows PID COUNT [TIMEOUT_SECONDS]
tb_wait_windows() { tb_wait_steady "$2" "${3:-15}" "$1" tb_windows "$1"; }
