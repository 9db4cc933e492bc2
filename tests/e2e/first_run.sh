#!/usr/bin/env bash
# First run: a program folder without Notes gets Notes/Hello.txt, a welcome
# note shown in the middle of the screen, and an autostart entry; on SIGTERM
# the welcome note is saved as a complete record. Run once from a plain
# folder and once from a folder whose name has spaces.
#   first_run.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
# Skipped steps: the welcome record ends after its text (62).
e2e_expect_skipped 62

# The first program argument of a desktop entry's Exec key, unquoted.
exec_program() {
    perl -ne '
        $group = $1 if /^\[(.*)\]\s*$/;
        next unless $group eq "Desktop Entry" && /^Exec\s*=\s*(.*?)\r?$/;
        my $v = $1;
        $v =~ s/\\([sntr\\])/{s=>" ",n=>"\n",t=>"\t",r=>"\r","\\"=>"\\"}->{$1}/ge;
        if ($v =~ /^"((?:[^"\\]|\\.)*)"/) { ($p = $1) =~ s/\\(.)/$1/g }
        else { ($p) = $v =~ /^(\S*)/ }
        print $p; exit;
    ' "$1"
}

# Half the 1280 x 800 screen in twips: top 400 * 15, left 640 * 15.
welcome_start='6000,9600,2550,3435,"Enjoy your Tackbloom from'
welcome_end=$'thanks!"\r\n'

for folder in "app" "Tack Bloom apps"; do
    e2e_note "program folder \"$folder\""
    unset welcome_text items
    e2e_user "$folder"
    app="$(e2e_program_dir "$folder")" || e2e_abort "cannot make the program folder"
    hello="$app/Notes/Hello.txt"
    tb_start "$app"

    tb_windows_when_steady 1 || e2e_fail "expected the welcome note's window and no other"
    # 3435 x 2550 twips.
    tb_check_windows "$tb_seen" "Hello.txt 640 400 229 170"
    icons="$(tb_tray_icons "$tb_pid")"
    [ "$(grep -c . <<<"$icons")" = 1 ] || e2e_fail "expected one tray icon, found: ${icons:-none}"

    # Written at start, not only at exit.
    _desktop_poll 5 test -f "$hello" || true
    if [ ! -d "$app/Notes" ]; then
        e2e_fail "no Notes folder beside the program while it runs"
    elif [ ! -f "$hello" ]; then
        e2e_fail "no Notes/Hello.txt while the program runs; Notes holds: $(ls -A "$app/Notes")"
    else
        content="$(tb_show "$hello")"
        [ "$(head -c ${#welcome_start} "$hello")" = "$welcome_start" ] ||
            e2e_fail "Hello.txt should start with $welcome_start; it is: $content"
        [ "$(tail -c ${#welcome_end} "$hello" | tb_escape)" = "$(printf '%s' "$welcome_end" | tb_escape)" ] ||
            e2e_fail "Hello.txt should end with thanks!\" CR LF; it is: $content"
        if mapfile -d '' items < <(tb_items "$hello") && ((${#items[@]})); then
            e2e_check_eq "items in Hello.txt while running" 5 "${#items[@]}"
            welcome_text=${items[4]-}
        else
            e2e_fail "Hello.txt is not one record: $content"
        fi
    fi

    entries=("$e2e_config"/autostart/*.desktop)
    if [ ! -f "${entries[0]}" ]; then
        e2e_fail "no .desktop file in \$XDG_CONFIG_HOME/autostart: $(ls -A "$e2e_config" 2>/dev/null)"
    else
        matched=
        for entry in "${entries[@]}"; do
            [ "$(exec_program "$entry")" = "$app/tackbloom" ] && matched=$entry
        done
        if [ -z "$matched" ]; then
            e2e_fail "no autostart entry runs $app/tackbloom; Exec lines: $(grep -h '^Exec' "${entries[@]}")"
        else
            grep -qx 'Type=Application' "$matched" ||
                e2e_fail "$(basename "$matched") lacks Type=Application: $(tb_show "$matched")"
        fi
    fi

    tb_stop
    if mapfile -d '' items < <(tb_items "$hello") && ((${#items[@]})); then
        e2e_check_eq "items in Hello.txt after SIGTERM" 9 "${#items[@]}"
        e2e_check_eq "place and size in Hello.txt after SIGTERM" "6000 9600 2550 3435" "${items[*]:0:4}"
        [ "${items[4]-}" = "${welcome_text-}" ] ||
            e2e_fail "the welcome text changed on saving: $(printf '%s' "${welcome_text-}" | tb_escape) became $(printf '%s' "${items[4]-}" | tb_escape)"
        [[ "${items[5]-}" =~ ^[0-9]+$ && "${items[6]-}" =~ ^-?[0-9]+$ ]] ||
            e2e_fail "font size and colour should be integers: $(tb_show "$hello")"
        e2e_check_eq "rolled up" "#FALSE#" "${items[7]-}"
        e2e_check_eq "strip width (outer width in twips)" 3435 "${items[8]-}"
    else
        e2e_fail "Hello.txt after SIGTERM is not one record: $(tb_show "$hello")"
    fi
    e2e_check_eq "files in Notes" "Hello.txt" "$(ls -A "$app/Notes")"
done

e2e_finish
