#!/usr/bin/env bash
# Installs what is missing, then configures and builds into ./build. Safe to
# run again.
#   setup.sh            what building and running the program need; builds
#                       only the program
#   setup.sh --package  that, and what making the Debian package needs
#   setup.sh --tests    everything the tests need too; builds every target
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"

# Building, and running on a virtual desktop when there is no display
# (Xvfb, openbox, tint2 as the tray, the X tools that wait for them, and
# the screenshot); fonts-wine holds the font the notes are drawn in. The
# translations are built with Qt's lrelease, and Qt's own strings come from
# Debian's Qt translations.
packages=(g++ cmake ninja-build qt6-base-dev libxcb1-dev libxfixes-dev
          qt6-l10n-tools qt6-translations-l10n
          xvfb openbox tint2 xdotool x11-utils imagemagick fonts-wine)
if [ "$mode" = --package ] || [ "$mode" = --tests ]; then
  packages+=(dpkg-dev file desktop-file-utils)
fi
# What only the tests use: the sanitizer and fuzzing compiler, the shell
# checker, a loopback Syncthing pair, a real Xfce session with its
# accessibility bus, a nested X server whose screen can change size, a
# colour emoji font, Debian's package checker, and headless GNOME Shell and
# KDE Plasma sessions on Wayland (about 1.2 GB).
if [ "$mode" = --tests ]; then
  packages+=(clang libclang-rt-14-dev shellcheck syncthing
             xfce4-session xfwm4 xfce4-panel xfdesktop4 dbus-x11 xfconf xfce4-settings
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
if [ "$mode" = --tests ]; then
  cmake --build "$root/build"
else
  # The program alone: the tests and tools are the test command's.
  cmake --build "$root/build" --target tackbloom
fi
