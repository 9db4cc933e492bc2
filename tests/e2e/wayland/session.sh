# shellcheck shell=bash
# A headless Wayland desktop for the end-to-end tests: GNOME Shell (with the
# AppIndicator extension for the tray) or KDE Plasma (KWin, plasmashell, the
# tray's watcher and xembedsniproxy), each in a private mount and network
# namespace with a private system bus and session bus, the program running
# through XWayland.
#
# A test script calls wl_session KIND "$@" first. Outside the namespace that
# starts the session, runs the script again inside it (where /tmp, :0 and
# the buses are the session's) and, when the script has ended, stops every
# process of the namespace and removes the session's folder; it never
# returns. Inside it returns with the harness set up (as e2e_setup does,
# without a desktop of its own): DISPLAY, the session bus and the runtime
# folder are the session's, and the tray functions of xfce/session.sh
# (xfce_find_tray_menu, xfce_menu_items, ...) work on its bus.
#
# Needs root (the namespace and its mounts). With E2E_KEEP=1 the session's
# folder (its logs, the test's files and screenshots) is kept.

# shellcheck source=../xfce/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../xfce/session.sh"
wl_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
: "${WL_START_TIMEOUT:=60}"

wl_kind=
wl_base=

# The namespace's processes: those whose mount namespace is the one of the
# session's first process.
_wl_namespace_pids() {
    local ns=$1 link pid
    for link in /proc/[0-9]*/ns/mnt; do
        pid=${link#/proc/}
        pid=${pid%/ns/mnt}
        [ "$(readlink "$link" 2>/dev/null)" = "$ns" ] && echo "$pid"
    done
}

_wl_stop_namespace() {
    local ns=$1 pids pid i
    [ -n "$ns" ] || return 0
    for ((i = 0; i < 50; i++)); do
        pids="$(_wl_namespace_pids "$ns")"
        [ -n "$pids" ] || return 0
        if ((i == 0)); then
            # shellcheck disable=SC2086 # one PID a word
            kill -TERM $pids 2>/dev/null
        elif ((i == 30)); then
            # shellcheck disable=SC2086
            kill -KILL $pids 2>/dev/null
        fi
        sleep 0.1
    done
    echo "wayland session: processes still left: $(_wl_namespace_pids "$ns" | paste -sd' ')" >&2
}

# Outside: starts the session, runs the test inside, stops the session.
_wl_outside() {
    local script=$1 tool ns_pid ns status
    shift
    if [ "$(id -u)" != 0 ]; then
        echo "SKIPPED: the $wl_kind session needs root for its private mount and network namespace"
        exit 0
    fi
    for tool in unshare nsenter dbus-daemon dbus-run-session gdbus xdotool xprop xwininfo perl cc \
        convert compare; do
        command -v "$tool" >/dev/null || e2e_abort "missing tool: $tool (scripts/setup.sh --tests installs it)"
    done
    case $wl_kind in
    gnome) for tool in gnome-shell Xwayland gsettings; do
        command -v "$tool" >/dev/null || e2e_abort "missing tool: $tool (scripts/setup.sh --tests installs it)"
    done
        [ -d /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com ] ||
            e2e_abort "the AppIndicator extension is missing (scripts/setup.sh --tests installs it)" ;;
    plasma) for tool in kwin_wayland Xwayland plasmashell kded5 xembedsniproxy; do
        command -v "$tool" >/dev/null || e2e_abort "missing tool: $tool (scripts/setup.sh --tests installs it)"
    done ;;
    *) e2e_abort "unknown session kind $wl_kind" ;;
    esac
    /usr/bin/python3 -c 'import dbus' 2>/dev/null || e2e_abort "python3-dbus is missing (scripts/setup.sh --tests installs it)"

    # Not under /tmp: inside the namespace /tmp is a folder of this one.
    wl_base="$(mktemp -d "${WL_BASE_PARENT:-/var/tmp}/tackbloom-wl.XXXXXX")" || e2e_abort "cannot make the session folder"
    case $(realpath "$wl_base") in
    /tmp | /tmp/*)
        rmdir "$wl_base"
        e2e_abort "the session's folder must lie outside /tmp (WL_BASE_PARENT=${WL_BASE_PARENT:-})" ;;
    esac
    chmod 700 "$wl_base"
    trap '_wl_outside_cleanup' EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    if [ "$wl_kind" = gnome ]; then
        mkdir -p "$wl_base/home/.local/share/gnome-shell/extensions"
        cp -r "$wl_here/shell-unsafe@tackbloom.test" "$wl_base/home/.local/share/gnome-shell/extensions/"
    else
        # kwin_wayland carries the file capability cap_sys_resource, which a
        # container without it refuses to run; a copy has none.
        cp "$(command -v kwin_wayland)" "$wl_base/kwin_wayland"
    fi
    # What the session and the test inside it run from, kept in reach there
    # when it lies under /tmp: the scripts, the program, the working folder.
    unshare -mn --propagation private bash "$wl_here/namespace.sh" "$wl_base" "$wl_kind" \
        "$e2e_root" "$script" "${2:-$e2e_root/build/tackbloom}" "$PWD" \
        </dev/null >"$wl_base/session.log" 2>&1 &
    ns_pid=$!
    # Every process of the session is in the namespace its first process
    # enters; that is how they are found and stopped at the end.
    _desktop_poll 10 eval 'ns="$(readlink "/proc/$ns_pid/ns/mnt")" && [ "$ns" != "$(readlink /proc/$$/ns/mnt)" ]' ||
        e2e_abort "the session did not get a namespace of its own: $(tail -n 5 "$wl_base/session.log")"
    wl_namespace=$ns
    _desktop_poll 10 eval '[ -f "$wl_base/env.sh" ]' ||
        e2e_abort "the $wl_kind session did not start: $(tail -n 5 "$wl_base/session.log")"
    # The namespace's first process may have another working folder.
    nsenter -t "$ns_pid" -m -n --wd="$PWD" -- env WL_INSIDE="$wl_base" bash "$script" "$@"
    status=$?
    exit "$status"
}

_wl_outside_cleanup() {
    local status=$?
    trap - EXIT
    _wl_stop_namespace "${wl_namespace:-}"
    [ -n "$wl_base" ] && e2e_drop_folder "$wl_base" "the session's folder"
    exit "$status"
}

# Inside: the session's environment, the harness's folders, and a wait for
# the desktop to be ready.
_wl_inside() {
    local program=$1
    wl_base=$WL_INSIDE
    # shellcheck disable=SC1091 # written by session-start.sh
    source "$wl_base/env.sh"
    export DISPLAY=:0
    xfce_bus=$DBUS_SESSION_BUS_ADDRESS
    xfce_runtime=
    e2e_binary="${program:-$e2e_root/build/tackbloom}"
    [ -x "$e2e_binary" ] || e2e_abort "no program at $e2e_binary (build it first)"
    trap _e2e_cleanup EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    e2e_tmp="$wl_base/test"
    mkdir -p "$e2e_tmp"
    e2e_user default
    tb_extra_env=(DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR")
    local t0=$SECONDS
    case $wl_kind in
    gnome)
        _desktop_poll "$WL_START_TIMEOUT" _wl_gnome_up ||
            e2e_abort "GNOME Shell did not start within ${WL_START_TIMEOUT}s: $(tail -n 5 "$wl_base/session.log")"
        # The shell starts in the overview.
        wl_eval 'Main.overview.hide(); true' >/dev/null
        XAUTHORITY="$(ls -t "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)"
        export XAUTHORITY
        tb_extra_env+=(XAUTHORITY="$XAUTHORITY" XDG_CURRENT_DESKTOP=GNOME)
        ;;
    plasma)
        _desktop_poll "$WL_START_TIMEOUT" _wl_plasma_up ||
            e2e_abort "Plasma's tray did not start within ${WL_START_TIMEOUT}s: $(tail -n 5 "$wl_base/session.log")"
        tb_extra_env+=(XDG_CURRENT_DESKTOP=KDE)
        ;;
    esac
    _desktop_poll 10 _desktop_display_answers :0 || e2e_abort "XWayland does not answer on :0"
    e2e_note "$wl_kind session up after $((SECONDS - t0)) s"
}

_wl_gnome_up() { wl_eval 'Main.layoutManager._startingUp === false' 2>/dev/null | grep -q "true, 'true'"; }

_wl_plasma_up() {
    xfce_property org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered 2>/dev/null | grep -q true &&
        gdbus call --session --dest org.kde.plasmashell --object-path /PlasmaShell \
            --method org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 &&
        [ -e /tmp/.X11-unix/X0 ]
}

# GNOME Shell's JavaScript, as org.gnome.Shell.Eval answers it.
#   wl_eval CODE
wl_eval() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1"
}

# The whole screen as the compositor shows it, into the PNG file OUT.
#   wl_screenshot OUT
wl_screenshot() {
    case $wl_kind in
    gnome) gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
        --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null ;;
    plasma) /usr/bin/python3 "$wl_here/kwin_screenshot.py" "$1" >/dev/null ;;
    esac && [ -s "$1" ]
}

#   wl_session gnome|plasma [PROGRAM]
wl_session() {
    wl_kind=$1
    shift
    if [ -z "${WL_INSIDE:-}" ]; then
        _wl_outside "$(realpath "$0")" "$wl_kind" "$@"
    fi
    _wl_inside "$@"
}
