# shellcheck shell=bash
# Shared by the install tests: reading desktop entries and checking the
# installed desktop entry and icon files. Sources the end-to-end harness for
# its checks and its desktop (only the tests that call e2e_setup start one).

install_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../e2e/harness.sh
source "$install_here/../e2e/harness.sh"

# The icon sizes installed; each must be a whole multiple of the 32 px design.
install_icon_sizes=(32 64 128)

# The value of KEY in the [Desktop Entry] group of a desktop entry, as
# written (escapes not undone); fails when the key is not there.
#   desktop_value FILE KEY
desktop_value() {
    perl -e '
        my ($file, $key) = @ARGV;
        open my $fh, "<", $file or die "$file: $!\n";
        my $group = "";
        while (<$fh>) {
            s/\r?\n\z//;
            if (/^\[(.*)\]$/) { $group = $1; next }
            next unless $group eq "Desktop Entry";
            if (/^\Q$key\E\s*=\s*(.*)$/) { print $1; exit 0 }
        }
        exit 1;
    ' "$1" "$2"
}

# The program an Exec key runs: its first argument with the string escapes
# and the quoting undone.
#   exec_program FILE
exec_program() {
    local exec
    exec="$(desktop_value "$1" Exec)" || return 1
    perl -e '
        my $v = shift;
        $v =~ s/\\([sntr\\])/{s=>" ",n=>"\n",t=>"\t",r=>"\r","\\"=>"\\"}->{$1}/ge;
        my $p;
        if ($v =~ /^"((?:[^"\\]|\\.)*)"/) { ($p = $1) =~ s/\\(.)/$1/g }
        else { ($p) = $v =~ /^(\S*)/ }
        print $p;
    ' "$exec"
}

install_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            e2e_abort "missing tool: $tool (scripts/setup.sh --tests installs it)"
    done
}

# Checks the menu entry of an installed tree.
#   check_menu_entry ENTRY_FILE BIN_DIR ICON_THEME_DIR
check_menu_entry() {
    local entry=$1 bin=$2 theme=$3 out value program
    if [ ! -f "$entry" ]; then
        e2e_fail "no desktop entry at $entry"
        return 1
    fi
    if ! out="$(desktop-file-validate "$entry" 2>&1)" || [ -n "$out" ]; then
        e2e_fail "desktop-file-validate $(basename "$entry"): ${out:-failed}"
    fi
    e2e_check_eq "Type" Application "$(desktop_value "$entry" Type)"
    e2e_check_eq "Name" Tackbloom "$(desktop_value "$entry" Name)"
    e2e_check_eq "Icon" tackbloom "$(desktop_value "$entry" Icon)"
    e2e_check_eq "Exec" tackbloom "$(desktop_value "$entry" Exec)"
    e2e_check_eq "Categories" "Utility;" "$(desktop_value "$entry" Categories)"
    value="$(desktop_value "$entry" Comment)" || value=
    [ -n "$value" ] || e2e_fail "the desktop entry has no Comment"
    # What a menu would run and show must be in the same tree.
    program="$(exec_program "$entry")"
    [ -x "$bin/$program" ] || e2e_fail "Exec names $program, which is not a program in $bin"
    value="$(desktop_value "$entry" Icon)" || value=
    [ -f "$theme/32x32/apps/$value.png" ] || e2e_fail "Icon names $value, which is not in $theme"
}

# The pixels of a PNG, one "x,y: (r,g,b,a)" a line.
_install_pixels() {
    /usr/bin/convert "$1" "${@:2}" -depth 8 txt:- | awk 'NR > 1 { print $1, $2 }'
}

# Prints "r,g,b,a" of one pixel.
_install_pixel() {
    _install_pixels "$1" | awk -v at="$2:" '$1 == at { gsub(/[()]/, "", $2); print $2 }'
}

# Checks the icon files of an installed tree: the 32 x 32 design (a yellow
# note with a black edge, olive lines and a red tack, on a transparent
# ground) and the larger sizes, which must be the same pixels, each repeated.
#   check_icon_theme ICON_THEME_DIR
check_icon_theme() {
    local theme=$1 small="$1/32x32/apps/tackbloom.png" size file geometry factor at want got
    if [ ! -f "$small" ]; then
        e2e_fail "no 32x32 icon in $theme"
        return 1
    fi
    for size in "${install_icon_sizes[@]}"; do
        file="$theme/${size}x$size/apps/tackbloom.png"
        if [ ! -f "$file" ]; then
            e2e_fail "no ${size}x$size icon in $theme"
            continue
        fi
        geometry="$(identify -format '%m %wx%h' "$file" 2>&1)"
        e2e_check_eq "format and size of the ${size}x$size icon" "PNG ${size}x$size" "$geometry"
        ((size == 32)) && continue
        factor=$((size * 100 / 32))
        if ! diff -q <(_install_pixels "$small" -sample "$factor%") <(_install_pixels "$file") >/dev/null; then
            e2e_fail "the ${size}x$size icon is not the 32x32 picture with each pixel repeated"
        fi
    done
    # "r,g,b,a" patterns; the tack is drawn smoothed, so its red may vary.
    while read -r at want; do
        got="$(_install_pixel "$small" "$at")"
        [[ "$got" =~ ^$want$ ]] || e2e_fail "32x32 icon, pixel $at: expected $want, got '$got'"
    done <<'EOF'
0,0 [0-9]+,[0-9]+,[0-9]+,0
31,31 [0-9]+,[0-9]+,[0-9]+,0
5,10 255,255,0,255
20,27 255,255,0,255
3,20 0,0,0,255
12,14 128,128,0,255
24,19 128,128,0,255
12,6 2[0-9][0-9],0,0,255
19,6 2[0-9][0-9],0,0,255
EOF
}
