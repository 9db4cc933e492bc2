#!/usr/bin/env bash
# A thousand notes: every one opens in its own window at its place and size,
# and SIGTERM writes every file back byte for byte (the fixtures are in the
# form the program saves: unrolled, strip width equal to the client width),
# losing nothing. Prints how long the start and the shutdown took.
# A new-note shortcut pressed while they open (tackbloom --add TEXT, just
# after login) is kept until they are open: it ends with status 0 and its
# note is the only one added.
#   many_notes.sh [PROGRAM] [COUNT]      (COUNT defaults to 1000)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"
count=${2:-1000}
# Skipped steps: the added note has no file until it is first saved (52).
e2e_expect_skipped 52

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
# The second start comes once the first holds the folder, while it opens.
lock="$(tb_lock_paths "$notes" | head -n 1)"
_desktop_poll 10 test -e "$lock" || e2e_fail "no lock at $lock 10 s after the start"
shown="$(tb_client_windows "$tb_pid" | grep -c .)"
_tb_exec "$app" --add "Added while opening" </dev/null >"$e2e_tmp/added.log" 2>&1 &
added_pid=$!
e2e_note "--add sent while $shown of $count windows were shown"
((shown < count)) || e2e_fail "--add was sent only once every note was open"
tb_wait_window_count "$((count + 1))" 80 || e2e_fail "expected $count note windows and the added one, saw $tb_count"
e2e_note "$tb_count windows after $((SECONDS - start)) s"
_desktop_poll 30 eval '! kill -0 "$added_pid" 2>/dev/null' || kill -KILL "$added_pid"
wait "$added_pid"
e2e_check_eq "status of --add sent while the notes opened" 0 "$?"
[ ! -s "$e2e_tmp/added.log" ] || e2e_note "--add said: $(head -c 300 "$e2e_tmp/added.log")"
# Each window at its note's place and size (compared as sorted lists, since
# which window belongs to which note does not matter here); the added note's
# window is the one more.
places="$(tb_client_windows "$tb_pid" | cut -d' ' -f2- | sort)"
differ="$(diff <(sort <<<"${expected%$'\n'}") <(echo "$places") | grep '^[<>]' |
    sed '0,/^>/{/^>/d}' | head -n 10)"
[ -z "$differ" ] || e2e_fail "window places and sizes differ from the notes (< wanted, > shown; first 10):
$(sed 's/^/   /' <<<"$differ")"

start=$SECONDS
tb_stop 60
e2e_note "the shutdown took $((SECONDS - start)) s"

added="$(comm -13 <(ls "$e2e_tmp/fixture") <(ls "$notes"))"
e2e_check_eq "files added" 1 "$(grep -c . <<<"$added")"
if [ "$(grep -c . <<<"$added")" = 1 ]; then
    grep -qF '"Added while opening"' "$notes/$added" ||
        e2e_fail "the added note $added holds: $(tb_show "$notes/$added")"
    changed="$(diff -r -x "$added" "$e2e_tmp/fixture" "$notes" 2>&1)"
else
    changed="$(diff -r "$e2e_tmp/fixture" "$notes" 2>&1)"
fi
if [ -n "$changed" ]; then
    e2e_fail "$(grep -c . <<<"$changed") difference(s) after SIGTERM, first ones:
$(head -n 5 <<<"$changed" | sed 's/^/   /')"
    for f in $(diff -rq "$e2e_tmp/fixture" "$notes" 2>/dev/null | awk '/ differ$/ { print $2 }' | head -n 3); do
        echo "   $(basename "$f") was: $(tb_show "$f")" >&2
        echo "   $(basename "$f") is:  $(tb_show "$notes/$(basename "$f")")" >&2
    done
fi

e2e_finish
