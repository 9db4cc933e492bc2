#!/usr/bin/env bash
# Runs as root inside a private mount and network namespace (unshare -mn
# --propagation private): gives the session a /tmp, /run/systemd and
# /run/dbus of its own, a private system bus and a private session bus, then
# starts the desktop (session-start.sh KIND) inside it. The session's
# environment is written to BASE/env.sh for the test, which enters the
# namespace afterwards. Each PATH the session or the test uses (the checkout,
# the program, the working folder) is still reached at the same place when it
# lies under the host's /tmp.
#   namespace.sh BASE KIND [PATH...]
set -e
base=$1
kind=$2
shift 2
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$base/tmp" "$base/home" "$base/runtime"
chmod 700 "$base/runtime"
# A checkout or build under /tmp would be hidden by the session's own /tmp:
# the top entry of /tmp that holds each such path is bound into it at the
# same place. The binds exist only in this namespace, so removing BASE from
# outside never reaches into them.
for path in "$@"; do
    path="$(realpath -e "$path" 2>/dev/null)" || continue
    [[ $path == /tmp/?* ]] || continue
    top=${path#/tmp/}
    top=${top%%/*}
    # Bound already, for an earlier path.
    [ -e "$base/tmp/$top" ] && continue
    if [ -d "/tmp/$top" ]; then
        mkdir "$base/tmp/$top"
    else
        : >"$base/tmp/$top"
    fi
    mount --rbind "/tmp/$top" "$base/tmp/$top"
done
# GNOME's XWayland takes the lowest free display from :0 and has no flag for
# another: a /tmp of its own (and the private network namespace for the
# abstract sockets) keeps :0 to this session; with the binds above.
mount --rbind "$base/tmp" /tmp
chmod 1777 /tmp
mkdir -p /tmp/.X11-unix
chmod 1777 /tmp/.X11-unix
ip link set lo up 2>/dev/null || true
# Without the host's seats GNOME uses its stand-in login manager instead of
# dying on logind; the system bus is an empty one of the session's own.
mount -t tmpfs tmpfs /run/systemd
mount -t tmpfs tmpfs /run/dbus
dbus-daemon --system --fork
export HOME="$base/home" XDG_RUNTIME_DIR="$base/runtime" XDG_CONFIG_HOME="$base/home/.config" \
    XDG_DATA_HOME="$base/home/.local/share" XDG_CACHE_HOME="$base/home/.cache" \
    XDG_STATE_HOME="$base/home/.local/state" NO_AT_BRIDGE=1 LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS \
    XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORM
exec dbus-run-session -- bash "$here/session-start.sh" "$base" "$kind"
