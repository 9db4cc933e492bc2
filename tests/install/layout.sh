#!/usr/bin/env bash
# `cmake --install` into a fresh prefix (its name has a space) lays out the
# program, its menu entry, its icons, its copyright and changelog and its
# manual page, and nothing else.
#   layout.sh BUILD_DIR [CMAKE]
set -uo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=${1:?layout.sh needs the build folder}
cmake=${2:-cmake}
install_need desktop-file-validate identify /usr/bin/convert readelf

tmp="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-install.XXXXXX")" || e2e_abort "cannot make a temporary folder"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/Tack Bloom"

if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log" >&2
    e2e_abort "cmake --install failed"
fi

expected="bin/tackbloom
share/applications/tackbloom.desktop
share/doc/tackbloom/changelog.gz
share/doc/tackbloom/copyright
share/man/man1/tackbloom.1.gz"
for size in "${install_icon_sizes[@]}"; do
    expected+=$'\n'"share/icons/hicolor/${size}x$size/apps/tackbloom.png"
done
actual="$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
e2e_check_eq "files installed" "$(LC_ALL=C sort <<<"$expected")" "$actual"

program="$prefix/bin/tackbloom"
[ -x "$program" ] || e2e_fail "bin/tackbloom is not executable"
# An installed program that still looks in the build folder for libraries
# works only on the machine it was built on.
if runpath="$(readelf -d "$program" 2>/dev/null | grep -E 'R(UN)?PATH')"; then
    e2e_fail "the installed program carries a library path: $runpath"
fi

check_menu_entry "$prefix/share/applications/tackbloom.desktop" "$prefix/bin" "$prefix/share/icons/hicolor"
check_icon_theme "$prefix/share/icons/hicolor"

e2e_finish
