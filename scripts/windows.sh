#!/usr/bin/env bash
# The Windows build, made on Debian: MinGW-w64 and Qt 6.4.2 for Windows (the
# kit) cross-build tackbloom.exe and its tests into build-windows/; Wine runs
# them.
#
#   scripts/windows.sh [build]   the program, the unit and widget tests, the test tools
#   scripts/windows.sh test      build, then the unit and widget tests under Wine
#   scripts/windows.sh package   build, then the portable zip and the installer
#   scripts/windows.sh e2e       package, then the end-to-end tests under Wine
#   scripts/windows.sh all       all of that: what the test command runs
#
# The kit: ../shared/qt-windows/qt-6.4.2-mingw-x64.tar.xz beside the project
# when it is there (unpacked once into the user's cache), else built once
# from Debian's own Qt source with packaging/windows/qt-kit/build-kit.sh into
# the user's cache (about an hour on 2 cores). TACKBLOOM_QT_KIT names a kit
# folder of your own instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
what="${1:-build}"

kit_name=qt-6.4.2-mingw-x64
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tackbloom"

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev-tools qt6-l10n-tools
          qt6-translations-l10n cmake ninja-build
          wine wine64 fonts-wine nsis xz-utils)
if [ "$what" = e2e ] || [ "$what" = all ]; then
  packages+=(xvfb openbox tint2 xdotool x11-utils)
fi

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

# Prints the kit's folder, unpacking or building it first when needed.
find_kit() {
  if [ -n "${TACKBLOOM_QT_KIT:-}" ]; then
    echo "$TACKBLOOM_QT_KIT"
    return
  fi
  local kit="$cache/$kit_name"
  local ready="$root/../shared/qt-windows/$kit_name.tar.xz"
  if [ -f "$ready" ]; then
    # Unpacked again when the archive is not the one unpacked last.
    local sum
    sum=$(sha256sum "$ready" | cut -d' ' -f1)
    if [ "$(cat "$kit/.tackbloom-archive" 2>/dev/null)" != "$sum" ]; then
      echo "Unpacking the Qt kit into $kit" >&2
      rm -rf "$kit" "$kit.unpacking"
      mkdir -p "$kit.unpacking"
      tar -xJf "$ready" -C "$kit.unpacking" --strip-components=1
      echo "$sum" >"$kit.unpacking/.tackbloom-archive"
      mv "$kit.unpacking" "$kit"
    fi
  elif [ ! -f "$kit/.tackbloom-built" ]; then
    echo "No ready Qt kit beside the project: building Qt for Windows from Debian's source" >&2
    echo "into $kit, once. This takes about an hour on 2 cores." >&2
    rm -rf "$kit"
    mkdir -p "$cache"
    "$root/packaging/windows/qt-kit/build-kit.sh" "$kit" "$cache/qt-kit-work" >&2
    rm -rf "$cache/qt-kit-work"
    touch "$kit/.tackbloom-built"
  fi
  echo "$kit"
}

configure_and_build() {
  install_missing "${packages[@]}"
  local kit
  kit=$(find_kit)
  # The kit's toolchain file finds Qt in the kit and loads ours for the
  # compiler; Qt's host tools (moc, rcc, uic) are Debian's.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/packaging/windows/mingw-w64.cmake" >/dev/null
  cmake --build "$build" -j "${TACKBLOOM_JOBS:-2}"
}

# The build's own Wine prefix, made once (about 15 s): every test uses it.
make_prefix() {
  export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
}

run_tests() {
  local status=0
  make_prefix
  # The Wine server and the prefix's own processes (services, the desktop)
  # for the whole run, started here with no test's output: started by the
  # first test, they would hold that test's output open, and CTest would
  # wait on it until the last test ended and time it out.
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
  # Widget tests on Qt's offscreen platform, as on Linux (the wrapper hands
  # Qt's variables through Wine).
  (cd "$build" && ctest -L 'unit|widget' --output-on-failure -j "${TACKBLOOM_JOBS:-2}") || status=$?
  wineserver -k
  return "$status"
}

package() {
  cmake --build "$build" -j "${TACKBLOOM_JOBS:-2}" --target windows_zip windows_installer
}

run_e2e() {
  make_prefix
  "$root/tests/windows/e2e.sh" "$build"
}

# Runs a step and says how long it took; its failure is the script's.
timed() {
  local start=$SECONDS status=0
  "$@" || status=$?
  echo "windows.sh: $1 took $((SECONDS - start)) s"
  return "$status"
}

case "$what" in
  build) timed configure_and_build ;;
  test) timed configure_and_build && timed run_tests ;;
  package) timed configure_and_build && timed package ;;
  e2e) timed configure_and_build && timed package && timed run_e2e ;;
  all) timed configure_and_build && timed run_tests && timed package && timed run_e2e ;;
  *)
    echo "unknown step: $what (build, test, package, e2e or all)" >&2
    exit 2
    ;;
esac
