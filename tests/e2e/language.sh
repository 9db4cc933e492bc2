#!/usr/bin/env bash
# The program in German, as a German user's session starts it (LANGUAGE=de):
# a first run's welcome note is German and its file holds that text, in the
# record's encoding (UTF-8 here); a screen reader reads the tray menu's and
# the note menu's items in German; Exit, chosen by its German access key,
# ends the program with status 0, the welcome note saved whole and every
# other note byte for byte as it was.
#   language.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
source "$(dirname "${BASH_SOURCE[0]}")/interact.sh"
here="$(dirname "${BASH_SOURCE[0]}")"
e2e_setup "$@"
# Skipped steps: the welcome record ends after its text (62).
e2e_expect_skipped 62
ts="$here/../../translations/tackbloom_de.ts"

# The German of a text of the program.
de() { /usr/bin/python3 "$here/translation.py" "$ts" "$1" "$2" || e2e_abort "no German for \"$2\" ($1)"; }
# A menu item as a screen reader says it: without its access key's '&'.
spoken() { sed 's/&&/\x01/g; s/&//g; s/\x01/\&/g' <<<"$1"; }
# The access key of a menu item, lower case.
access_key() { perl -CS -Mutf8 -ne 'print lc $1 if /(?<!&)&([^&])/' <<<"$1"; }

# Opens a menu with OPEN (a command), then moves through it with the
# keyboard, as a screen reader user does, and checks what the screen reader
# is told of each item against the German of ITEMS, in order; Escape closes
# the menu.
#   check_menu CONTEXT OPEN ITEMS...
check_menu() {
    local context=$1 open=$2 item i listener expected=() heard
    shift 2
    for item in "$@"; do expected+=("$(spoken "$(de "$context" "$item")")"); done
    DBUS_SESSION_BUS_ADDRESS="$a11y_bus" /usr/bin/python3 "$here/atspi_menu.py" "$tb_pid" 6 \
        >"$e2e_tmp/heard" 2>"$e2e_tmp/listener.log" &
    listener=$!
    _desktop_poll 5 grep -q listening "$e2e_tmp/listener.log" ||
        e2e_fail "$context: the screen reader's side did not start: $(cat "$e2e_tmp/listener.log")"
    # shellcheck disable=SC2086 # OPEN is a command and its arguments
    if $open && tb_menus_when_steady 1; then
        for ((i = 0; i <= $#; i++)); do
            xdotool key Down
            sleep 0.1
        done
        xdotool key Escape
    else
        e2e_fail "$context: the menu did not open"
    fi
    wait "$listener"
    heard="$(paste -sd'|' "$e2e_tmp/heard")"
    e2e_check_eq "$context: the menu's items as a screen reader hears them" \
        "$(printf '%s\n' "${expected[@]}" | paste -sd'|')" "$heard"
    tb_park_pointer
    tb_menus_when_steady 0 || e2e_fail "$context: the menu stayed open after Escape"
}

tray_items=("&Roll Up/Down Notes" "&Show/Hide Notes" "&Add Note" "&Find Note..." "&Exit")
note_items=("&Roll Up/Down" "&Delete" "Font &Size" "Font &Color" "&Note Color" "Keep on &Top"
            "E&xit this menu")

a11y_start || e2e_abort "no accessibility bus could be started (at-spi2-core)"
tb_extra_env=(DBUS_SESSION_BUS_ADDRESS="$a11y_bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANGUAGE=de)

# A right click on the tray icon.
click_tray_icon() {
    local middle mx my
    middle="$(tb_tray_icon_middle "$tb_pid")" || return 1
    read -r mx my <<<"$middle"
    tb_click 3 "$mx" "$my"
}
open_tray_menu() {
    click_tray_icon || { e2e_fail "$1: no tray icon"; return 1; }
    tb_menus_when_steady 1 || { e2e_fail "$1: the tray menu did not open"; return 1; }
}

exit_by_key() {
    local key
    key="$(access_key "$(de Tray "&Exit")")"
    [ -n "$key" ] || e2e_abort "the German Exit has no access key"
    open_tray_menu "$1" || return
    xdotool key "$key"
    tb_wait_exit 10 "$1: Exit, by its German access key \"$key\""
}

# -- A first run.
e2e_note "first run in German"
app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
notes="$app/Notes"
tb_start "$app"
tb_park_pointer
tb_windows_when_steady 1 || e2e_fail "expected the welcome note's window: $tb_seen"
read -r _ nx ny _ <<<"$tb_seen"

welcome="$(de Welcome "Enjoy your Tackbloom from %1 (%2).")"
welcome="${welcome//%1/Larkspur Softworks}"
welcome="${welcome//%2/www.larkspursoft.example}"
welcome+=$'\r\n\r\n'"$(de Welcome "You will see a small icon in your system tray, which you can click on to add notes and control them as a group.")"
welcome+=$'\r\n\r\n'"$(de Welcome "Individual notes can be controlled by the '?' menu.  Please visit our web site occasionally for updates ... thanks!")"
_desktop_poll 5 test -f "$notes/Hello.txt" || true
mapfile -d '' items < <(tb_items "$notes/Hello.txt")
e2e_check_eq "the welcome note's text, in German and UTF-8" "$(tb_escape <<<"$welcome")" \
    "$(tb_escape <<<"${items[4]-}")"

# -- The menus, as a screen reader reads them.
check_menu Tray click_tray_icon "${tray_items[@]}"
check_menu NoteMenu "tb_click 1 $((nx + 8)) $((ny + 8))" "${note_items[@]}"

exit_by_key "first run"
mapfile -d '' items < <(tb_items "$notes/Hello.txt")
e2e_check_eq "items in Hello.txt after Exit" 9 "${#items[@]}"
e2e_check_eq "the welcome note's text after Exit" "$(tb_escape <<<"$welcome")" \
    "$(tb_escape <<<"${items[4]-}")"

# -- Again, with a note of text in several scripts beside it: Exit leaves
# every note as it was.
e2e_note "second run in German"
printf '%s' $'3000,4500,3000,4500,"Grüße aus Köln\r\n東京 · Ἀθῆναι · مرحبا",10,-2147483640,#FALSE#,4500\r\n' \
    >"$notes/words.txt"
hello_before="$(tb_escape <"$notes/Hello.txt")"
words_before="$(tb_escape <"$notes/words.txt")"
tb_start "$app"
tb_park_pointer
tb_windows_when_steady 2 || e2e_fail "expected two note windows: $tb_seen"
exit_by_key "second run"
e2e_check_eq "Hello.txt after Exit" "$hello_before" "$(tb_escape <"$notes/Hello.txt")"
e2e_check_eq "words.txt after Exit" "$words_before" "$(tb_escape <"$notes/words.txt")"

e2e_finish
