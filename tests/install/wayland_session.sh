#!/usr/bin/env bash
# In a Wayland session that also offers X (XWayland), the program runs on X
# so that its notes keep their places: started with WAYLAND_DISPLAY and
# XDG_SESSION_TYPE=wayland beside DISPLAY, it never tries Qt's Wayland
# platform and shows its notes on the X display. A platform the user chose
# with QT_QPA_PLATFORM is still the one used.
#   wayland_session.sh [PROGRAM]
set -uo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
e2e_setup "$@"
# Skipped steps: the welcome record ends after its text (62).
e2e_expect_skipped 62

# No compositor listens here: a program that tries Wayland says so.
export WAYLAND_DISPLAY=wayland-tackbloom-none XDG_SESSION_TYPE=wayland
tried_wayland() { grep -Ei 'wayland|wl_display' "$1"; }

app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
e2e_note "Wayland session, no platform chosen"
tb_start "$app"
tb_windows_when_steady 1 || e2e_fail "expected the welcome note's window on the X display"
tb_check_windows "$tb_seen" "Hello.txt 640 400 229 170"
icons="$(tb_tray_icons "$tb_pid")"
[ "$(grep -c . <<<"$icons")" = 1 ] || e2e_fail "expected one tray icon, found: ${icons:-none}"
tb_stop
if said="$(tried_wayland "$tb_log")"; then
    e2e_fail "the program tried the Wayland platform: $said"
fi

# The harness's start clears QT_QPA_PLATFORM, so this run is by hand. With
# no Wayland compositor the chosen platform cannot start, and the program
# must end saying so rather than fall back to X on its own.
e2e_note "Wayland session, QT_QPA_PLATFORM=wayland chosen"
e2e_user chosen
log="$e2e_tmp/chosen.log"
# The outer subshell takes the shell's own "Aborted" line with it.
status="$( (
    (cd "$e2e_home" && exec env HOME="$e2e_home" XDG_CONFIG_HOME="$e2e_config" XDG_DATA_HOME="$e2e_data" \
        XDG_CACHE_HOME="$e2e_cache" LANG=C.UTF-8 QT_QPA_PLATFORM=wayland \
        timeout -k 5 20 "$app/tackbloom") </dev/null >"$log" 2>&1
    echo $?
) 2>/dev/null)"
((status != 0 && status != 124 && status != 137)) ||
    e2e_fail "with QT_QPA_PLATFORM=wayland and no compositor the program should fail to start; status $status"
tried_wayland "$log" >/dev/null || e2e_fail "the program did not try the chosen platform: $(tail -n 5 "$log")"

e2e_finish
