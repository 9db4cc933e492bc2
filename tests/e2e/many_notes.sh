#!/usr/bin/env bash
# A thousand notes: every one opens in its own window at its place and size,
# and SIGTERM writes every file back byte for byte (the fixtures are in the
# form the program saves: unrolled, strip width equal to the client width),
# adding and losing nothing. Prints how long the start and the shutdown took.
#   many_notes.sh [PROGRAM] [COUNT]      (COUNT defaults to 1000)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
count=${2:-1000}

e2e_app_with_notes

# Places on whole pixels in a grid that stays on the screen, three widths
# and three heights; texts with doubled quotes, line breaks, UTF-8 and a
# Latin-1 byte, which must come back unchanged.
expected=
for ((i = 0; i < count; i++)); do
    x=$(((i % 40) * 25 + 5)) y=$((((i / 40) % 25) * 25 + 5))
    w=$((160 + (i % 3) * 40)) h=$((80 + (i / 3 % 3) * 20))
    text="note $i"
    ((i % 4 == 1)) && text+=$'\r\nsecond line'
    ((i % 6 == 2)) && text+=' ""quoted""'
    ((i % 9 == 3)) && text+=$' na\xc3\xafve'
    ((i % 13 == 4)) && text+=$' caf\xe9'
    printf '%d,%d,%d,%d,"%s",%d,%d,#FALSE#,%d\r\n' $((y * 15)) $((x * 15)) $((h * 15)) $((w * 15)) \
        "$text" $((8 + i % 5)) $((i * 7919 % 16777216)) $((w * 15)) >"$notes/$(printf 'n%04d.txt' "$i")"
    expected+="$x $y $w $h"$'\n'
done
cp -a "$notes" "$e2e_tmp/fixture"

start=$SECONDS
tb_start "$app"
tb_wait_window_count "$count" 80 || e2e_fail "expected $count note windows, saw $tb_count"
e2e_note "$tb_count windows after $((SECONDS - start)) s"
# Each window at its note's place and size (compared as sorted lists, since
# which window belongs to which note does not matter here).
places="$(tb_client_windows "$tb_pid" | cut -d' ' -f2- | sort)"
differ="$(diff <(sort <<<"${expected%$'\n'}") <(echo "$places") | grep '^[<>]' | head -n 10)"
[ -z "$differ" ] || e2e_fail "window places and sizes differ from the notes (< wanted, > shown; first 10):
$(sed 's/^/   /' <<<"$differ")"

start=$SECONDS
tb_stop 60
e2e_note "the shutdown took $((SECONDS - start)) s"

changed="$(diff -r "$e2e_tmp/fixture" "$notes" 2>&1)"
if [ -n "$changed" ]; then
    e2e_fail "$(grep -c . <<<"$changed") difference(s) after SIGTERM, first ones:
$(head -n 5 <<<"$changed" | sed 's/^/   /')"
    for f in $(diff -rq "$e2e_tmp/fixture" "$notes" 2>/dev/null | awk '/ differ$/ { print $2 }' | head -n 3); do
        echo "   $(basename "$f") was: $(tb_show "$f")" >&2
        echo "   $(basename "$f") is:  $(tb_show "$notes/$(basename "$f")")" >&2
    done
fi

e2e_finish
