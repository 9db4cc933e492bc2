#!/usr/bin/env bash
# Installs what building and running need (only what is missing; with
# --tests, what the tests need too),
# then configures and builds into ./build. Safe to run again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(g++ cmake ninja-build qt6-base-dev xvfb openbox tint2 xdotool x11-utils
          imagemagick fonts-wine libxcb1-dev libxfixes-dev clang libclang-rt-14-dev dpkg-dev file desktop-file-utils shellcheck syncthing)
# What only the tests use: a real Xfce session with its accessibility bus, a
# nested X server whose screen can change size, a colour emoji font,
# Debian's package checker, and headless GNOME Shell and KDE Plasma sessions
# on Wayland (about 1.2 GB).
if [ "${1:-}" = --tests ]; then
  packages+=(xfce4-session xfwm4 xfce4-panel xfdesktop4 dbus-x11 xfconf xfce4-settings
             at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xserver-xephyr
             fonts-noto-color-emoji fontconfig lintian
             gnome-shell gnome-shell-extension-appindicator xwayland
             kwin-wayland plasma-workspace plasma-desktop qtwayland5 python3-dbus)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_type="${TACKBLOOM_BUILD_TYPE:-RelWithDebInfo}"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
cmake --build "$root/build"
