#!/usr/bin/env bash
# Runs inside the namespace and the session bus (see namespace.sh): records
# the environment for the test, then becomes the desktop.
#   session-start.sh BASE gnome|plasma
base=$1
kind=$2
{
    for v in HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME \
        DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE LANG; do
        printf 'export %s=%q\n' "$v" "${!v}"
    done
} >"$base/env.part" && mv "$base/env.part" "$base/env.sh"

case $kind in
gnome)
    # The unsafe-mode extension (for Eval and screenshots) and the
    # AppIndicator extension (the tray); no welcome tour.
    gsettings set org.gnome.shell enabled-extensions \
        "['shell-unsafe@tackbloom.test', 'ubuntu-appindicators@ubuntu.com']"
    gsettings set org.gnome.shell disable-user-extensions false
    gsettings set org.gnome.shell welcome-dialog-last-shown-version '999'
    exec gnome-shell --headless --wayland --virtual-monitor 1280x800 --wayland-display=tackbloom-wl
    ;;
plasma)
    export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    # Lets the test take screenshots through org.kde.KWin.ScreenShot2.
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 XDG_SESSION_TYPE=wayland \
        "$base/kwin_wayland" --virtual --xwayland --width 1280 --height 800 \
        --socket tackbloom-wl --no-lockscreen --no-global-shortcuts &
    kwin=$!
    up=
    for _ in $(seq 1 120); do
        if [ -e /tmp/.X11-unix/X0 ] && gdbus call --session --dest org.kde.KWin --object-path /KWin \
            --method org.kde.KWin.supportInformation >/dev/null 2>&1; then
            up=1
            break
        fi
        sleep 0.25
    done
    [ -n "$up" ] || { echo "kwin_wayland did not start" >&2; kill "$kwin"; exit 1; }
    # What a Plasma session runs for its panel and tray, in this order:
    # plasmashell aborts without the activity manager; kded5 provides the
    # StatusNotifierWatcher; xembedsniproxy shows XEmbed icons in the tray.
    export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tackbloom-wl XDG_SESSION_TYPE=wayland
    kamd="$(ls /usr/lib/*/libexec/kactivitymanagerd 2>/dev/null | head -n 1)"
    "${kamd:-kactivitymanagerd}" &
    kded5 &
    for _ in $(seq 1 80); do
        gdbus call --session --dest org.kde.ActivityManager --object-path /ActivityManager/Activities \
            --method org.kde.ActivityManager.Activities.CurrentActivity >/dev/null 2>&1 && break
        sleep 0.25
    done
    plasmashell --no-respawn &
    DISPLAY=:0 QT_QPA_PLATFORM=xcb xembedsniproxy &
    wait "$kwin"
    ;;
*)
    echo "unknown session kind $kind" >&2
    exit 2
    ;;
esac
