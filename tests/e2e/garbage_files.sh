#!/usr/bin/env bash
# Files in Notes that are damaged or were never notes: each still opens as a
# note window and nothing crashes. A file that is not a note record (text
# that does not start with four numbers and a quoted text, or anything with
# NUL bytes) is the user's as it is: untouched, it keeps every byte through
# SIGTERM. A damaged note record is saved as a complete, valid one. A second
# run on the saved files shows every note again and writes nothing.
#   garbage_files.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
# Skipped steps: damaged records that end early (62).
e2e_expect_skipped 62

e2e_app_with_notes

# Writes the bytes a perl expression yields into a note file.
#   make NAME PERL_EXPRESSION
make() { perl -e 'binmode STDOUT; print eval $ARGV[0]; die $@ if $@' "$2" >"$notes/$1" || e2e_abort "cannot make $1"; }

# Not note records: left byte for byte.
make binary-no-quote.txt 'join "", map { chr } grep { $_ != 0x22 } 0 .. 255'
make long-line.txt '"word " x 209715 . "end"'                      # 1 MB, no line break
make lone-cr.txt '"\r"'
make commas.txt '"," x 40'
make utf16.txt '"\xff\xfe" . join "", map { "$_\0" } split //, "Hello, world\r\n"'
make nul-lines.txt '"first\0line\r\nsecond\0\0line\n\0"'
make only-quote.txt '"\""'
make nul-in-text.txt '"1500,4500,1500,3000,\"a\0b\",10,0,#FALSE#,3000\r\n"'
make binary-with-quotes.txt 'srand 7; join "", map { chr int rand 256 } 1 .. 4096'
make junk-items.txt '"x,y,z,w,unquoted text,big,red,maybe,wide\r\n"'
foreign=(binary-no-quote.txt long-line.txt lone-cr.txt commas.txt utf16.txt nul-lines.txt
    only-quote.txt nul-in-text.txt binary-with-quotes.txt junk-items.txt)

# Damaged or odd records, and an empty file (a note with nothing in it yet).
make empty.txt '""'
make no-closing-quote.txt '"1500,1500,1500,3000,\"no closing quote, 10, 255, #FALSE#, 3000\r\n"'
make twenty-digits.txt '"12345678901234567890,98765432109876543210,11111111111111111111,22222222222222222222,\"twenty digits\",33333333333333333333,-44444444444444444444,#FALSE#,55555555555555555555\r\n"'
make twenty-digits-up.txt '"3000,3000,1500,3000,\"rolled up, huge widths\",99999999999999999999,0,#TRUE#,99999999999999999999\r\n"'
make two-records.txt '"1500,7500,1500,3000,\"one\",10,0,#FALSE#,3000\r\n4500,7500,1500,3000,\"two\",10,0,#FALSE#,3000\r\n"'
make lf-only.txt '"3000,7500,1500,3000,\"unix\nline ends\",10,0,#FALSE#,3000\n"'
make too-few-items.txt '"4500,1500,1500,3000,\"four items then text\"\r\n"'
make huge-place.txt '"900000000,-900000000,900000000,900000000,\"far away\",10,0,#FALSE#,900000000\r\n"'

mapfile -t all < <(ls -A "$notes")
declare -A original=()
for name in "${all[@]}"; do original[$name]="$(sha256sum <"$notes/$name" | cut -c1-64)"; done
e2e_note "${#all[@]} files"

tb_start "$app"
tb_wait_window_count ${#all[@]} 40 || e2e_fail "expected one window for each of the ${#all[@]} files"
sleep 1
tb_running || e2e_abort "the program ended on its own after opening the files"
tb_stop 20

# Foreign files as they were; each record a valid one.
declare -A saved=()
for name in "${all[@]}"; do
    file="$notes/$name"
    saved[$name]="$(sha256sum <"$file" | cut -c1-64)"
    if [[ " ${foreign[*]} " == *" $name "* ]]; then
        [ "${saved[$name]}" = "${original[$name]}" ] ||
            e2e_fail "$name is not a note record and nobody changed it, yet it was rewritten: $(head -c 200 "$file" | tb_escape)"
    elif ! tb_record_items "$file" >/dev/null; then
        e2e_fail "$name is not a valid record after SIGTERM: $(head -c 300 "$file" | tb_escape)"
    fi
done
e2e_check_eq "files in Notes after SIGTERM" "${all[*]}" "$(ls -A "$notes" | tr '\n' ' ' | sed 's/ $//')"

e2e_note "second run on the saved files"
tb_start "$app"
tb_wait_window_count ${#all[@]} 40 || e2e_fail "second run: expected one window for each of the ${#all[@]} files"
tb_stop 20
for name in "${all[@]}"; do
    [ -n "${saved[$name]:-}" ] || continue
    now="$(sha256sum <"$notes/$name" | cut -c1-64)"
    [ "$now" = "${saved[$name]}" ] ||
        e2e_fail "$name changed in the second run: $(head -c 200 "$notes/$name" | tb_escape)"
done

e2e_finish
