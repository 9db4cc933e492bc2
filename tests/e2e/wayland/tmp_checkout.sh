#!/usr/bin/env bash
# The Wayland sessions' namespace (namespace.sh) run from a checkout under
# /tmp, which the session's own /tmp would hide, with the program and the
# working folder in a build folder of their own under /tmp:
# - inside, the session's start script, the checkout, the program and the
#   working folder are found at their paths;
# - the rest of the host's /tmp stays hidden, so :0 is still the session's;
# - outside, nothing is mounted in the session's folder, and removing it (as
#   the session's end does) leaves the checkout and the build whole.
# The buses are stand-ins: the session bus's records what the session would
# see instead of starting it.
#   tmp_checkout.sh
set -uo pipefail
# shellcheck source=../harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

if [ "$(id -u)" != 0 ]; then
    echo "SKIPPED: the session's namespace needs root; nothing was checked"
    exit 0
fi
if ! unshare -mn --propagation private true 2>/dev/null; then
    echo "SKIPPED: no private mount and network namespace here; nothing was checked"
    exit 0
fi

checkout=
build=
hidden=
base=
cleanup() {
    local status=$?
    rm -rf "$checkout" "$build" "$hidden" "$base"
    exit "$status"
}
trap cleanup EXIT
checkout="$(mktemp -d /tmp/tackbloom-wl-checkout.XXXXXX)" || e2e_abort "cannot make the checkout"
build="$(mktemp -d /tmp/tackbloom-wl-build.XXXXXX)" || e2e_abort "cannot make the build folder"
hidden="$(mktemp /tmp/tackbloom-wl-hidden.XXXXXX)" || e2e_abort "cannot make the hidden file"
base="$(mktemp -d /var/tmp/tackbloom-wl-base.XXXXXX)" || e2e_abort "cannot make the session's folder"

wayland="$checkout/tests/e2e/wayland"
mkdir -p "$wayland" "$build/tests/e2e" "$base/bin"
cp "$e2e_here/wayland/namespace.sh" "$e2e_here/wayland/session-start.sh" "$wayland/"
: >"$wayland/desktop_session.sh"
printf 'program\n' >"$build/tackbloom"
(cd "$checkout" && find . -type f | sort) >"$base/checkout-before"

# The stand-ins, first on the path inside the namespace.
printf '#!/bin/sh\nexit 0\n' >"$base/bin/dbus-daemon"
cat >"$base/bin/dbus-run-session" <<'STUB'
#!/usr/bin/env bash
# Called as: dbus-run-session -- bash START BASE KIND
start=$3
base=$4
{
    if [ -f "$start" ]; then echo "found $start"; else echo "missing $start"; fi
    while IFS= read -r path; do
        if [ -e "$path" ]; then echo "found $path"; else echo "missing $path"; fi
    done <"$base/look-for"
} >"$base/seen"
ls -A /tmp >"$base/tmp-inside"
STUB
chmod +x "$base/bin/dbus-daemon" "$base/bin/dbus-run-session"

# What session.sh hands over: the checkout, the test script, the program and
# the working folder; also a path outside /tmp, which needs nothing.
printf '%s\n' "$checkout" "$wayland/desktop_session.sh" "$build/tackbloom" "$build/tests/e2e" /usr/bin \
    >"$base/look-for"
e2e_note "the namespace from a checkout under /tmp"
(cd "$build/tests/e2e" && PATH="$base/bin:$PATH" unshare -mn --propagation private \
    bash "$wayland/namespace.sh" "$base" probe \
    "$checkout" "$wayland/desktop_session.sh" "$build/tackbloom" "$build/tests/e2e" /usr/bin) \
    </dev/null >"$base/namespace.log" 2>&1
e2e_check_eq "namespace.sh's status" 0 "$?"
[ -f "$base/seen" ] || e2e_abort "the session bus was never started: $(tail -n 5 "$base/namespace.log")"
e2e_check_eq "what the session finds" "found $wayland/session-start.sh
$(sed 's/^/found /' "$base/look-for")" "$(cat "$base/seen")"
# Only the session's own X folder and the two folders holding what it runs.
e2e_check_eq "the session's /tmp" "$(printf '%s\n' .X11-unix "$(basename "$checkout")" "$(basename "$build")" | sort)" \
    "$(sort "$base/tmp-inside")"

e2e_note "the session's folder, from outside"
e2e_check_eq "mounts in the session's folder" "" "$(grep -F " $base" /proc/self/mountinfo)"
rm -rf "$base/tmp" || e2e_fail "cannot remove the session's /tmp"
e2e_check_eq "the checkout after removing the session's /tmp" "$(cat "$base/checkout-before")" \
    "$(cd "$checkout" && find . -type f | sort)"
e2e_check_eq "the program after removing the session's /tmp" program "$(cat "$build/tackbloom" 2>&1)"

e2e_finish
