# shellcheck shell=bash
# A real Xfce session for the end-to-end tests: Xvfb on a free display, then
# xfce4-session (with xfwm4, xfce4-panel and xfdesktop) inside a session bus
# of its own (dbus-run-session), with a home, configuration, data, cache and
# runtime folder of its own. The panel's Status Tray hosts StatusNotifierItems
# (and XEmbed icons).
#
#   source tests/e2e/xfce/session.sh
#   xfce_setup "$@"          # instead of e2e_setup: no openbox desktop
#   xfce_login               # a session; again after xfce_logout, same home
#   xfce_tb_start DIR [ARGS...]   # the program as the session starts it
#   xfce_gdbus ARGS...       # gdbus on the session's bus
#   xfce_logout
#
# Everything a session starts is stopped when the test ends, also the helpers
# that leave its process group (the accessibility bus, ssh-agent, gpg-agent,
# xfconfd): they are told apart by the session's runtime folder in their
# environment, which no other process has.

# shellcheck source=../harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

xfce_logins=0
xfce_xvfb_pid=
xfce_xvfb_start=
xfce_session_pid=
xfce_session_start=
xfce_runtime=
xfce_bus=

_xfce_cleanup() {
    local status=$?
    xfce_stop_session
    _desktop_terminate "$xfce_xvfb_pid" "$xfce_xvfb_start"
    xfce_xvfb_pid=
    (exit "$status")
    _e2e_cleanup
}

# Checks the program and the tools, makes the temporary folder and starts
# the X server; the session's home is $e2e_tmp/xhome.
#   xfce_setup [PROGRAM]
xfce_setup() {
    local tool n pid
    e2e_binary="${1:-$e2e_root/build/tackbloom}"
    if [ ! -f "$e2e_binary" ] || [ ! -x "$e2e_binary" ]; then
        e2e_abort "no program at $e2e_binary (build it first)"
    fi
    for tool in Xvfb xfce4-session xfwm4 xfce4-panel xfdesktop dbus-run-session gdbus xdotool \
        xprop xwininfo xdpyinfo perl; do
        command -v "$tool" >/dev/null ||
            e2e_abort "missing tool: $tool (scripts/setup.sh --tests installs it)"
    done
    trap _xfce_cleanup EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    e2e_tmp="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-xfce.XXXXXX")" || e2e_abort "cannot make a temporary folder"
    e2e_tmp="$(cd "$e2e_tmp" && pwd -P)"
    chmod 700 "$e2e_tmp"

    # Display numbers from :90 up, as desktop.sh picks them.
    for ((n = 90; n < 200; n++)); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset \
            </dev/null >"$e2e_tmp/xvfb.log" 2>&1 &
        pid=$!
        xfce_xvfb_start="$(_desktop_starttime "$pid")" || true
        xfce_xvfb_pid=$pid
        if _desktop_poll "$DESKTOP_TIMEOUT" eval '_desktop_display_answers :'"$n"' || ! _desktop_alive '"$pid $xfce_xvfb_start" &&
            _desktop_alive "$pid" "$xfce_xvfb_start" &&
            [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
            break
        fi
        _desktop_alive "$pid" "$xfce_xvfb_start" && e2e_abort "Xvfb :$n did not answer"
        wait "$pid" 2>/dev/null || true
        xfce_xvfb_pid=
    done
    [ -n "$xfce_xvfb_pid" ] || e2e_abort "no free display number between :90 and :199"
    export DISPLAY=":$n"

    # The one home every session of the test shares, as a user's would be.
    e2e_home="$e2e_tmp/xhome"
    e2e_config="$e2e_home/.config"
    e2e_data="$e2e_home/.local/share"
    e2e_cache="$e2e_home/.cache"
    e2e_state="$e2e_home/.local/state"
    mkdir -p "$e2e_config" "$e2e_data" "$e2e_cache" "$e2e_state"
}

# gdbus on the session's bus.
xfce_gdbus() { DBUS_SESSION_BUS_ADDRESS="$xfce_bus" gdbus "$@"; }

# Reads one D-Bus property as gdbus prints it.
#   xfce_property DEST PATH INTERFACE NAME
xfce_property() {
    xfce_gdbus call --session --dest "$1" --object-path "$2" \
        --method org.freedesktop.DBus.Properties.Get "$3" "$4" 2>/dev/null
}

_xfce_name_owned() {
    xfce_gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

_xfce_tray_host_up() {
    _xfce_name_owned org.kde.StatusNotifierWatcher &&
        xfce_property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered | grep -q true
}

_xfce_wm_up() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        [ -n "$(xdotool search --onlyvisible --class xfce4-panel 2>/dev/null)" ]
}

# The processes of the running session: every process whose environment
# holds its runtime folder.
xfce_session_pids() {
    local env pid
    [ -n "$xfce_runtime" ] || return 0
    for env in /proc/[0-9]*/environ; do
        pid=${env#/proc/}
        pid=${pid%/environ}
        [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] || continue
        { tr '\0' '\n' <"$env"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$xfce_runtime" && echo "$pid"
    done
}

# Starts a session (a new runtime folder and bus, the same home) and waits
# for its window manager and its panel's tray host. Sets xfce_bus.
xfce_login() {
    local wrapper busfile
    xfce_logins=$((xfce_logins + 1))
    xfce_runtime="$e2e_tmp/runtime-$xfce_logins"
    mkdir -m 700 "$xfce_runtime"
    busfile="$e2e_tmp/bus-$xfce_logins"
    wrapper="$e2e_tmp/session-wrapper"
    # The bus address as the session sees it, then the session itself.
    printf '%s\n' '#!/bin/sh' 'env | grep ^DBUS_SESSION_BUS_ADDRESS= >"$1.part" && mv "$1.part" "$1"' \
        'exec xfce4-session' >"$wrapper"
    chmod +x "$wrapper"
    xfce_log="$e2e_tmp/session-$xfce_logins.log"
    (
        cd "$e2e_home" || exit 1
        exec env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u XDG_SESSION_ID \
            -u QT_QPA_PLATFORM -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
            HOME="$e2e_home" XDG_CONFIG_HOME="$e2e_config" XDG_DATA_HOME="$e2e_data" \
            XDG_CACHE_HOME="$e2e_cache" XDG_RUNTIME_DIR="$xfce_runtime" LANG=C.UTF-8 \
            setsid dbus-run-session -- "$wrapper" "$busfile"
    ) </dev/null >"$xfce_log" 2>&1 &
    xfce_session_pid=$!
    xfce_session_start="$(_desktop_starttime "$xfce_session_pid")" || true
    _desktop_poll 20 test -s "$busfile" || e2e_abort "the session bus did not start: $(tail -n 5 "$xfce_log")"
    xfce_bus="$(sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p' "$busfile")"
    [ -n "$xfce_bus" ] || e2e_abort "no bus address in $busfile"
    # xfce4-session takes several seconds to bring up the panel.
    _desktop_poll 60 _xfce_wm_up || e2e_abort "no window manager and panel within 60 s: $(tail -n 5 "$xfce_log")"
    _desktop_poll 60 _xfce_tray_host_up ||
        e2e_abort "the panel did not register a StatusNotifierItem host within 60 s"
}

# The environment a program started inside the session gets, read from the
# panel (a client of the session manager's, started by it).
_xfce_session_env() {
    local pid
    for pid in $(xfce_session_pids); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(command -v xfce4-panel)" ] || continue
        tr '\0' '\n' <"/proc/$pid/environ" | grep -E '^(SESSION_MANAGER|XDG_CURRENT_DESKTOP)='
        return 0
    done
    return 1
}

# Starts the program as a user would from the session: its bus, its session
# manager; sets tb_pid (see tb_start).
#   xfce_tb_start PROGRAM_DIR [ARGUMENTS...]
xfce_tb_start() {
    local extra
    extra="$(_xfce_session_env)" || e2e_abort "no panel process to read the session's environment from"
    mapfile -t tb_extra_env <<<"$extra"
    tb_extra_env+=(DBUS_SESSION_BUS_ADDRESS="$xfce_bus" XDG_RUNTIME_DIR="$xfce_runtime")
    tb_start "$@"
}

# ---------------------------------------------------------------------------
# The program's tray icon as the panel sees it

# Prints the running program's item as the watcher lists it ("NAME/PATH";
# GNOME's AppIndicator extension lists "NAME@/PATH", printed without the @).
xfce_our_item() {
    local items item name pid
    items="$(xfce_property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems)" || return 1
    for item in $(grep -o "'[^']*'" <<<"$items" | tr -d "'"); do
        item=${item/@\//\/}
        name=${item%%/*}
        pid="$(xfce_gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
            grep -o '[0-9]\+' | tail -n 1)"
        [ "$pid" = "$tb_pid" ] && { echo "$item"; return 0; }
    done
    return 1
}

# Waits for the program's icon to register with the watcher and finds the
# menu it exports; sets xfce_item_service and xfce_menu_path, or aborts.
xfce_find_tray_menu() {
    local item path menu
    _desktop_poll 20 xfce_our_item >/dev/null ||
        e2e_abort "the icon did not register with org.kde.StatusNotifierWatcher"
    item="$(xfce_our_item)"
    xfce_item_service=${item%%/*}
    path=/${item#*/}
    [ "$path" = "/$item" ] && path=/StatusNotifierItem
    menu="$(xfce_property "$xfce_item_service" "$path" org.kde.StatusNotifierItem Menu)"
    xfce_menu_path="$(grep -o "objectpath '[^']*'" <<<"$menu" | cut -d"'" -f2)"
    [ -n "$xfce_menu_path" ] && [ "$xfce_menu_path" != /NO_DBUSMENU ] ||
        e2e_abort "the item exports no menu for the panel (Menu is $menu)"
}

# The exported menu's items as "ID LABEL", a separator as "ID -", in order.
xfce_menu_items() {
    xfce_gdbus call --session --dest "$xfce_item_service" --object-path "$xfce_menu_path" \
        --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' |
        perl -ne 'while (/<\((\d+), \{([^}]*)\}, (?:\@av )?\[\]\)>/g) {
            my ($id, $p) = ($1, $2);
            next if $p =~ /'\''visible'\'': <false>/;
            if ($p =~ /'\''type'\'': <'\''separator'\''>/) { print "$id -\n" }
            elsif ($p =~ /'\''label'\'': <'\''([^'\'']*)'\''>/) { print "$id $1\n" }
        }'
}

# The id of the item labelled LABEL in a listing of xfce_menu_items.
#   xfce_menu_id LISTING LABEL
xfce_menu_id() { awk -v want="$2" '{ id = $1; $1 = ""; if (substr($0, 2) == want) print id }' <<<"$1"; }

# Chooses an item as the panel does when it is clicked.
#   xfce_menu_click ID
xfce_menu_click() {
    [ -n "$1" ] || { e2e_fail "no such item in the exported menu"; return 1; }
    xfce_gdbus call --session --dest "$xfce_item_service" --object-path "$xfce_menu_path" \
        --method com.canonical.dbusmenu.Event "$1" clicked '<int32 0>' 0 >/dev/null ||
        e2e_fail "the menu refused the click on item $1"
}

# ---------------------------------------------------------------------------
# What a screen reader finds of the program (atspi_tree.py)

# Turns on the session's screen reader switch, as a screen reader does when
# it starts; a program started afterwards puts its objects on the AT-SPI bus.
xfce_screen_reader_on() {
    local key
    [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        e2e_abort "python3-pyatspi is needed (scripts/setup.sh --tests installs it)"
    for key in IsEnabled ScreenReaderEnabled; do
        xfce_gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.freedesktop.DBus.Properties.Set org.a11y.Status "$key" '<true>' >/dev/null ||
            e2e_fail "cannot set $key on org.a11y.Bus"
    done
}

# atspi_tree.py on the running program, on the session's bus.
#   xfce_atspi [ARGUMENTS...]
xfce_atspi() {
    DBUS_SESSION_BUS_ADDRESS="$xfce_bus" XDG_RUNTIME_DIR="$xfce_runtime" HOME="$e2e_home" \
        /usr/bin/python3 "$e2e_here/xfce/atspi_tree.py" "$tb_pid" "$@" 2>>"$e2e_tmp/atspi.log"
}

# ---------------------------------------------------------------------------

# Ends the session as a user does from the logout dialog, the session saved
# for the next login (--fast would not save it), and waits for it to end.
xfce_logout() {
    DBUS_SESSION_BUS_ADDRESS="$xfce_bus" xfce4-session-logout --logout >/dev/null 2>&1 ||
        e2e_fail "xfce4-session-logout failed"
    _desktop_poll 30 eval '! _desktop_alive '"$xfce_session_pid $xfce_session_start" ||
        e2e_fail "the session did not end within 30 s of logging out"
    xfce_stop_session
}

# Stops what is left of the session: TERM to each of its processes, then
# KILL to any still there after a grace.
xfce_stop_session() {
    local pids pid i
    [ -n "$xfce_runtime" ] || return 0
    pids="$(xfce_session_pids)"
    if [ -n "$pids" ]; then
        # shellcheck disable=SC2086 # one PID a word
        kill -TERM $pids 2>/dev/null
        for ((i = 0; i < 30; i++)); do
            pids="$(for pid in $pids; do [ -d "/proc/$pid" ] && echo "$pid"; done)"
            [ -n "$pids" ] || break
            sleep 0.1
        done
        # shellcheck disable=SC2086
        [ -z "$pids" ] || kill -KILL $pids 2>/dev/null
    fi
    wait "$xfce_session_pid" 2>/dev/null
    xfce_session_pid=
    xfce_runtime=
}
