#!/usr/bin/env bash
# Sets up, builds and runs Tackbloom. Without a display it starts a virtual
# desktop, runs the program there for a while and saves a screenshot.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

if [ -n "${DISPLAY:-}" ]; then
  exec "$root/build/tackbloom"
fi

# shellcheck source=../tests/e2e/desktop.sh
source "$root/tests/e2e/desktop.sh"
desktop_start
trap desktop_stop EXIT
"$root/build/tackbloom" &
app=$!
sleep "${TACKBLOOM_RUN_SECONDS:-4}"
shot="$root/build/screenshot.png"
desktop_screenshot "$shot"
echo "Tackbloom is running on a virtual desktop; screenshot saved to $shot"
kill -TERM "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
