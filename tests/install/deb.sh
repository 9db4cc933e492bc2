#!/usr/bin/env bash
# CPack's Debian package: what it installs (read from `dpkg-deb -c` and from
# the unpacked files), and that its Depends name a package for every library
# the program loads, plus the Qt xcb platform plugin; fonts-wine and
# fonts-noto-color-emoji are recommended. It holds what Debian asks of a
# package (a machine-readable copyright, a changelog for its version, a
# manual page), and lintian finds no error and no warning in it.
#   deb.sh BUILD_DIR [CMAKE] [CPACK]
set -uo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build=${1:?deb.sh needs the build folder}
cpack=${3:-cpack}
install_need dpkg-deb dpkg dpkg-parsechangelog readelf desktop-file-validate identify /usr/bin/convert \
    gzip lintian
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-deb.XXXXXX")" || e2e_abort "cannot make a temporary folder"
trap 'rm -rf "$tmp"' EXIT

# Into a folder of our own, so the build folder's package is left alone.
if ! (cd "$tmp" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    e2e_abort "cpack -G DEB failed"
fi
debs=("$tmp"/out/*.deb)
if [ "${#debs[@]}" != 1 ] || [ ! -f "${debs[0]}" ]; then
    e2e_abort "expected one .deb, found: $(ls -A "$tmp/out")"
fi
deb=${debs[0]}
e2e_note "$(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
e2e_check_eq "Package" tackbloom "$(field Package)"
e2e_check_eq "Architecture" "$(dpkg --print-architecture)" "$(field Architecture)"
e2e_check_eq "file name" "tackbloom_$(field Version)_$(field Architecture).deb" "$(basename "$deb")"
description="$(field Description)"
[ -n "$description" ] || e2e_fail "no Description"
# A CMake list slipping into the text shows as semicolons.
[[ "$description" != *";"* ]] || e2e_fail "the Description holds a semicolon: $description"
[ -n "$(field Maintainer)" ] || e2e_fail "no Maintainer"

# The package names of a relationship field, without versions or choices.
names_of() { tr ',|' '\n' <<<"$1" | sed -E 's/\(.*\)//; s/:any//; s/^ +//; s/ +$//' | grep -v '^$' | sort -u; }
depends="$(names_of "$(field Depends)")"
for want in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qx "$want" <<<"$depends" || e2e_fail "Depends lacks $want: $(field Depends)"
done
e2e_check_eq "Recommends" "$(printf '%s\n' fonts-noto-color-emoji fonts-wine qt6-translations-l10n)" \
    "$(names_of "$(field Recommends)")"

# The files, as dpkg would unpack them.
listing="$(dpkg-deb -c "$deb")" || e2e_abort "dpkg-deb -c failed"
files="$(awk '$1 !~ /^d/ { print $NF }' <<<"$listing" | LC_ALL=C sort)"
expected="./usr/bin/tackbloom
./usr/share/applications/tackbloom.desktop
./usr/share/doc/tackbloom/changelog.gz
./usr/share/doc/tackbloom/copyright
./usr/share/man/man1/tackbloom.1.gz"
for size in "${install_icon_sizes[@]}"; do
    expected+=$'\n'"./usr/share/icons/hicolor/${size}x$size/apps/tackbloom.png"
done
e2e_check_eq "files in the package" "$(LC_ALL=C sort <<<"$expected")" "$files"
line="$(grep ' \./usr/bin/tackbloom$' <<<"$listing")"
[[ "$line" == -rwxr-xr-x\ root/root\ * ]] || e2e_fail "usr/bin/tackbloom should be -rwxr-xr-x root/root: $line"
if others="$(awk '$2 != "root/root"' <<<"$listing")" && [ -n "$others" ]; then
    e2e_fail "entries not owned by root: $others"
fi

root="$tmp/root"
dpkg-deb -x "$deb" "$root" || e2e_abort "dpkg-deb -x failed"
program="$root/usr/bin/tackbloom"

# Every library the program asks for comes from a package it depends on.
needed="$(readelf -d "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')"
[ -n "$needed" ] || e2e_fail "readelf found no NEEDED libraries in usr/bin/tackbloom"
while read -r lib; do
    [ -n "$lib" ] || continue
    path="$(ldconfig -p | awk -v lib="$lib" '$1 == lib { print $NF; exit }')"
    if [ -z "$path" ]; then
        e2e_fail "$lib is not a library of this machine"
        continue
    fi
    owner="$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | sed 's/[:,].*//')"
    [ -n "$owner" ] || owner="$(dpkg -S "$path" 2>/dev/null | head -n 1 | sed 's/[:,].*//')"
    if [ -z "$owner" ]; then
        e2e_fail "no package of this machine holds $path ($lib)"
    elif ! grep -qx "$owner" <<<"$depends"; then
        e2e_fail "the program needs $lib from $owner, which Depends does not name: $(field Depends)"
    fi
done <<<"$needed"

if runpath="$(readelf -d "$program" 2>/dev/null | grep -E 'R(UN)?PATH')"; then
    e2e_fail "the packaged program carries a library path: $runpath"
fi
# A package holds no trace of the folder it was built in.
if grep -rlF "$build" "$root" >"$tmp/traces" 2>/dev/null; then
    e2e_fail "files naming the build folder: $(sed "s|^$root/||" "$tmp/traces" | tr '\n' ' ')"
fi

check_menu_entry "$root/usr/share/applications/tackbloom.desktop" "$root/usr/bin" "$root/usr/share/icons/hicolor"
check_icon_theme "$root/usr/share/icons/hicolor"

# The copyright file in Debian's machine-readable format, its licence terms
# those of LICENSE.
doc="$root/usr/share/doc/tackbloom"
copyright="$doc/copyright"
e2e_check_eq "copyright, first line" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -n 1 "$copyright")"
for want in "Upstream-Name: Tackbloom" "Files: *" "Copyright: 2026 Larkspur Softworks" "License: Expat"; do
    grep -qxF "$want" "$copyright" || e2e_fail "the copyright file has no line '$want'"
done
# The text of the License field: its continuation lines, unindented, " ."
# for an empty line.
terms="$(awk '/^License: Expat$/ { on = 1; next } on && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next } { on = 0 }' "$copyright")"
want_terms="$(awk 'seen && (text || NF) { text = 1; print } /^Copyright / { seen = 1 }' "$source_dir/LICENSE")"
[ -n "$terms" ] && [ "$terms" = "$want_terms" ] ||
    e2e_fail "the copyright file's License: Expat text is not the terms of LICENSE"

# Compressed as Debian does (gzip -9n): no file name, no time stored.
for gz in "$doc/changelog.gz" "$root/usr/share/man/man1/tackbloom.1.gz"; do
    if ! gzip -t "$gz" 2>/dev/null; then
        e2e_fail "${gz#"$root"/} is not gzip data"
        continue
    fi
    e2e_check_eq "${gz#"$root"/}, gzip flags, time, best compression" "00 00 00 00 00 02" \
        "$(od -An -tx1 -j3 -N6 "$gz" | xargs)"
done
gzip -dc "$doc/changelog.gz" >"$tmp/changelog" 2>/dev/null
e2e_check_eq "the changelog's latest version" "$(field Version)" \
    "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1)"

# Debian's own checks: an error or a warning fails; info tags are advice.
if ! lintian_out="$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1)"; then
    e2e_fail "lintian finds errors or warnings in $(basename "$deb"):"$'\n'"$lintian_out"
fi

e2e_finish
