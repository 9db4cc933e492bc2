#!/usr/bin/env bash
# A full disk must not cost a note, nor go unseen: with the Notes folder on
# a small tmpfs that is full, saves fail, but every note file keeps its old
# bytes, nothing that would open as a note is left behind, the program keeps
# running while its autosave fails, and the note that could not be saved
# shows it (its top strip turns orange). SIGTERM still ends the program at
# once with status 0, leaving what was typed in the user's rescue folder, and
# the next start, once there is space, puts it back beside its note.
#   Case 1: no free space (a filler file takes every block).
#   Case 2: no free inode (no new file can be made at all).
#   Case 3: space runs out while typing and comes back before the shutdown:
#           the shutdown save then writes what was typed, and nothing is
#           rescued.
# Needs root and the right to mount a tmpfs; without it the test says SKIPPED
# and passes, since nothing can be checked.
#   full_disk.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"

probe="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-mount-probe.XXXXXX")" || exit 1
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
    rmdir "$probe"
    echo "SKIPPED: cannot mount a tmpfs here (needs root with CAP_SYS_ADMIN); nothing was checked"
    exit 0
fi
umount "$probe" && rmdir "$probe"

e2e_setup "$@"
# Skipped steps: saves that cannot be written (75).
e2e_expect_skipped 75

# Three notes, 200 x 100 pixels, in a row. Item 9 is not the width, so every
# shutdown save has different bytes to write.
declare -A fixture=(
    [first.txt]=$'1500,1500,1500,3000,"",10,-2147483640,#FALSE#,2985\r\n'
    [second.txt]=$'1500,6000,1500,3000,"second note, ""quoted""\r\nline 2",10,255,#FALSE#,2970\r\n'
    [third.txt]=$'1500,10500,1500,3000,"'"$(printf 'long text %.0s' {1..300})"$'",12,-2147483640,#FALSE#,2955\r\n'
)
typed='typed while the disk was full'

# Mounts a tmpfs of the given options on a fresh program folder's Notes and
# writes the notes into it; sets app and notes.
#   notes_on_tmpfs NAME OPTIONS
notes_on_tmpfs() {
    local name
    app="$(e2e_program_dir "$1")" || e2e_abort "cannot make the program folder"
    notes="$app/Notes"
    mkdir "$notes"
    mount -t tmpfs -o "$2" tmpfs "$notes" || e2e_abort "cannot mount a tmpfs on $notes"
    e2e_mounts+=("$notes")
    for name in "${!fixture[@]}"; do
        printf '%s' "${fixture[$name]}" >"$notes/$name" || e2e_abort "cannot write $name"
    done
}

# Fills the tmpfs: every block, or every inode. The fillers' names start
# with a dot, so the program never takes them for notes.
fill_blocks() {
    dd if=/dev/zero of="$notes/.filler" bs=4096 2>/dev/null
    local avail
    avail="$(df --output=avail -B1 "$notes" | tail -n 1 | tr -d ' ')"
    e2e_check_eq "free bytes left on the full tmpfs" 0 "$avail"
}
fill_inodes() {
    local i
    for ((i = 0; i < 1000; i++)); do
        { : >"$notes/.filler$i"; } 2>/dev/null || break
    done
    { : >"$notes/.one-more"; } 2>/dev/null && e2e_abort "the tmpfs still takes new files after $i"
    return 0
}

# Starts the program, types into the first note and waits past the autosave;
# the program must still be running.
start_and_type() {
    tb_start "$app"
    tb_windows_when_steady 3 || e2e_fail "$1: expected one window per note"
    tb_type_into_note 100 100 "$typed"
    sleep 3
    tb_running || e2e_abort "$1: the program ended while its autosave met a full disk; output: $(tail -n 5 "$tb_log")"
}

# The first note, where the text was typed, shows that it is not saved: its
# top strip, beside the '?', is orange.
check_warning() {
    local colour
    colour="$(tb_pixel 130 108 "$e2e_tmp/$2.png")"
    e2e_check_eq "$1: the unsaved note's top strip ($e2e_tmp/$2.png)" "srgb(255,128,64)" "$colour"
}

# The first note tells a screen reader why it is not saved.
# The notes join the accessibility tree a little after the program does.
check_described() {
    local described i
    for ((i = 0; i < 50; i++)); do
        described="$(DBUS_SESSION_BUS_ADDRESS="$a11y_bus" /usr/bin/python3 \
            "$(dirname "${BASH_SOURCE[0]}")/xfce/atspi_tree.py" "$tb_pid" described 2>>"$e2e_tmp/atspi.log")"
        grep -qP '^(frame|window)\tNote: ' <<<"$described" && break
        sleep 0.2
    done
    grep -qP '^(frame|window)\tNote: [^\t]*\tNot saved: No space left on device$' <<<"$described" ||
        e2e_fail "$1: the note's accessible description does not say why it is not saved: ${described:-nothing described}"
}

# What was typed is in the rescue folder, as a copy of the first note.
check_rescued() {
    local kept
    kept="$(tb_rescued)"
    case "$(basename "$kept")" in
    "first (unsaved "*").txt") ;;
    *) e2e_fail "$1: expected one rescued copy of first.txt, found: ${kept:-nothing}"; return ;;
    esac
    tb_check_bytes "$1: the rescued copy" "$kept" \
        $'1500,1500,1500,3000,"'"$typed"$'",10,-2147483640,#FALSE#,3000\r\n'
}

# Started again with space: the rescued copy is back beside the note, which
# is as it was, and the rescue folder is empty.
check_comes_back() {
    local back
    tb_start "$app"
    # Note windows only: the message that says so may show for a while as
    # a window of its own.
    tb_notes_when_steady 4 30 || e2e_fail "$1: expected the rescued note beside the others: $tb_notes"
    back="$(find "$notes" -maxdepth 1 -name 'first (unsaved *).txt')"
    [ -n "$back" ] || e2e_fail "$1: the rescued note did not come back; Notes holds: $(ls -A "$notes" | tr '\n' ' ')"
    [ -z "$back" ] || grep -qF "\"$typed\"" "$back" || e2e_fail "$1: the note that came back lacks the typed text: $(tb_show "$back")"
    tb_check_bytes "$1: first.txt beside it" "$notes/first.txt" "${fixture[first.txt]}"
    [ -z "$(tb_rescued)" ] || e2e_fail "$1: still in the rescue folder: $(tb_rescued)"
    tb_stop 10
}

# Every note file holds its old bytes, and nothing was added but the fillers.
check_untouched() {
    local name extra
    for name in "${!fixture[@]}"; do
        tb_check_bytes "$1: $name" "$notes/$name" "${fixture[$name]}"
    done
    # The test made every name in the folder; the listing is plain.
    # shellcheck disable=SC2010
    extra="$(ls -A "$notes" | grep -v -e '^\.filler' -e '^\.one-more$' | grep -v -x -e first.txt -e second.txt -e third.txt)"
    [ -z "$extra" ] || e2e_fail "$1: new files in Notes: $extra"
}

e2e_note "case 1: no free space"
notes_on_tmpfs nospace size=256k
fill_blocks
# The accessibility bus, for this case only.
if a11y_start; then
    tb_extra_env=(DBUS_SESSION_BUS_ADDRESS="$a11y_bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
else
    a11y_bus=
fi
start_and_type "no free space"
check_untouched "no free space, after the failed autosave"
check_warning "no free space" nospace
if [ -n "${a11y_bus:-}" ]; then
    check_described "no free space"
else
    e2e_note "the accessible description is not checked here: no accessibility bus could be started"
fi
tb_stop 10
check_untouched "no free space, after SIGTERM"
tb_extra_env=()
check_rescued "no free space"
rm -f "$notes/.filler"
check_comes_back "no free space, then space"

e2e_note "case 2: no free inode"
notes_on_tmpfs noinode size=1m,nr_inodes=8
fill_inodes
start_and_type "no free inode"
check_untouched "no free inode, after the failed autosave"
check_warning "no free inode" noinode
tb_stop 10
check_untouched "no free inode, after SIGTERM"
check_rescued "no free inode"
rm -f "$notes"/.filler*
check_comes_back "no free inode, then inodes"

e2e_note "case 3: space comes back before the shutdown"
notes_on_tmpfs spaceback size=256k
fill_blocks
start_and_type "space comes back"
check_untouched "space comes back, after the failed autosave"
rm -f "$notes/.filler"
tb_stop 10
[ -z "$(tb_rescued)" ] || e2e_fail "space comes back: rescued though it could be saved: $(tb_rescued)"
# The shutdown writes every note: the typed text into the first, the width
# as strip width into all.
tb_check_bytes "space comes back: first.txt holds what was typed" "$notes/first.txt" \
    $'1500,1500,1500,3000,"'"$typed"$'",10,-2147483640,#FALSE#,3000\r\n'
for name in second.txt third.txt; do
    expected="${fixture[$name]%,*}"
    tb_check_bytes "space comes back: $name" "$notes/$name" "$expected,3000"$'\r\n'
done
e2e_check_eq "files in Notes once space came back" "first.txt second.txt third.txt" \
    "$(ls -A "$notes" | tr '\n' ' ' | sed 's/ $//')"

e2e_finish
