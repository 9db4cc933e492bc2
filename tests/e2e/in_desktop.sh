#!/usr/bin/env bash
# Runs one command on a private virtual desktop without a tray host:
#   in_desktop.sh COMMAND [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=desktop.sh
source "$here/desktop.sh"
desktop_start --no-tray
trap desktop_stop EXIT
export QT_QPA_PLATFORM=xcb
timeout 120 "$@"
