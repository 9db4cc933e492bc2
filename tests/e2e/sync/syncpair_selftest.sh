#!/usr/bin/env bash
# The Syncthing pair the sync tests rely on, proved on plain files without
# the program: a file made on one side arrives byte for byte on the other, a
# change comes back, a removal travels, the wait for "in sync" is not
# fooled while the link is cut, and two changes to one file made while the
# link was cut both survive on both sides, one as a conflict copy. Also that
# neither instance has a socket anywhere but on 127.0.0.1, and that stopping
# the pair ends both.
#   syncpair_selftest.sh
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../harness.sh
source "$here/../harness.sh"
# shellcheck source=syncpair.sh
source "$here/syncpair.sh"

# The harness's clean-up and temporary folder, without a desktop or the
# program: nothing here needs them.
trap _e2e_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
e2e_tmp="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-e2e.XXXXXX")" || e2e_abort "cannot make a temporary folder"
e2e_tmp="$(cd "$e2e_tmp" && pwd -P)"

side_a="$e2e_tmp/a/Notes"
side_b="$e2e_tmp/b/Notes"
mkdir -p "$side_a" "$side_b"

# Writes bytes to a file as an editor would: a temporary file, then a rename
# over the old one.
#   replace_file FILE BYTES
replace_file() {
    printf '%s' "$2" >"$1.new-$$" && mv -f "$1.new-$$" "$1"
}

#   same_bytes FILE BYTES
same_bytes() { printf '%s' "$2" | cmp -s - "$1"; }

# Checks that FILE appears (or, with "gone", disappears) within TIMEOUT s.
wait_file() {
    local file=$1 want=$2 limit=${3:-30}
    if [ "$want" = gone ]; then
        _desktop_poll "$limit" eval '[ ! -e "$file" ]'
    else
        _desktop_poll "$limit" test -f "$file"
    fi
}

start=$SECONDS
syncpair_start "$side_a" "$side_b" || e2e_abort "the Syncthing pair did not start"
e2e_note "the pair is linked after $((SECONDS - start)) s"

sockets="$(syncpair_sockets)" || e2e_fail "cannot list the sockets of the pair"
stray="$(grep ' OUTSIDE$' <<<"$sockets")"
[ -z "$stray" ] || e2e_fail "sockets off the loopback:
$stray"
# Each side's own GUI/REST and sync listeners, on 127.0.0.1 (the REST calls
# and the link work, so they exist: this says where, and that the list above
# is the instances' own).
for side in a b; do
    for port in "${_syncpair_gui[$side]}" "${_syncpair_listen[$side]}"; do
        grep -q "^$side tcp 127.0.0.1:$port 0.0.0.0:0 0A loopback$" <<<"$sockets" ||
            e2e_fail "Syncthing $side does not listen on 127.0.0.1:$port; its sockets:
$(grep "^$side " <<<"$sockets")"
    done
    grep -q "^$side tcp 127.0.0.1:[0-9]* 127.0.0.1:[0-9]* 01 loopback$" <<<"$sockets" ||
        e2e_fail "Syncthing $side has no connection on the loopback (the link)"
done

e2e_note "a file made on A arrives on B byte for byte"
content=$'first line\r\n"quoted", comma\r\nna\xc3\xafve caf\xe9\r\n'
start=$SECONDS
printf '%s' "$content" >"$side_a/one.txt"
wait_file "$side_b/one.txt" present || e2e_fail "one.txt made on A did not reach B within 30 s"
syncpair_wait_in_sync || e2e_fail "not in sync after one.txt was made on A"
tb_check_bytes "one.txt made on A, on B" "$side_b/one.txt" "$content"
e2e_note "arrived and settled after $((SECONDS - start)) s"

e2e_note "a change on B comes back to A"
changed=$'changed on B\r\n'
replace_file "$side_b/one.txt" "$changed"
syncpair_wait_in_sync || e2e_fail "not in sync after one.txt was changed on B"
tb_check_bytes "one.txt changed on B, on A" "$side_a/one.txt" "$changed"
tb_check_bytes "one.txt changed on B, on B" "$side_b/one.txt" "$changed"

e2e_note "a removal on A reaches B"
printf 'stays\r\n' >"$side_a/two.txt"
syncpair_wait_in_sync || e2e_fail "not in sync after two.txt was made on A"
rm -f "$side_a/one.txt"
wait_file "$side_b/one.txt" gone || e2e_fail "one.txt removed on A is still on B after 30 s"
syncpair_wait_in_sync || e2e_fail "not in sync after one.txt was removed on A"
[ ! -e "$side_b/one.txt" ] || e2e_fail "one.txt removed on A is still on B"
tb_check_bytes "two.txt, untouched, on B" "$side_b/two.txt" $'stays\r\n'

e2e_note "the link cut: changes stay apart, and the wait for sync says so"
syncpair_pause || e2e_abort "cannot pause the link"
text_a=$'the text from A\r\n'
text_b=$'the text from B, written later\r\n'
replace_file "$side_a/two.txt" "$text_a"
sleep 1.5
replace_file "$side_b/two.txt" "$text_b"
printf 'only on A\r\n' >"$side_a/three.txt"
if syncpair_wait_in_sync 6 2>/dev/null; then
    e2e_fail "syncpair_wait_in_sync reported the sides in step while the link was cut and they differ"
fi
[ ! -e "$side_b/three.txt" ] || e2e_fail "three.txt crossed the cut link"
tb_check_bytes "two.txt on A while cut" "$side_a/two.txt" "$text_a"
tb_check_bytes "two.txt on B while cut" "$side_b/two.txt" "$text_b"

e2e_note "the link back: both changes survive on both sides"
start=$SECONDS
syncpair_resume || e2e_abort "cannot resume the link"
syncpair_wait_in_sync 90 || e2e_fail "not in sync after the link came back"
e2e_note "settled $((SECONDS - start)) s after the resume"
tb_check_bytes "three.txt made on A while cut, on B" "$side_b/three.txt" $'only on A\r\n'
for side in "$side_a" "$side_b"; do
    where=${side%/Notes}
    where=${where##*/}
    shopt -s nullglob
    copies=("$side"/two.sync-conflict-*.txt)
    shopt -u nullglob
    e2e_check_eq "conflict copies of two.txt on $where" 1 "${#copies[@]}"
    ((${#copies[@]} == 1)) || continue
    # Which side wins is Syncthing's choice (the later change); both texts
    # must be there, one in each file.
    if ! { same_bytes "$side/two.txt" "$text_b" && same_bytes "${copies[0]}" "$text_a"; } &&
        ! { same_bytes "$side/two.txt" "$text_a" && same_bytes "${copies[0]}" "$text_b"; }; then
        e2e_fail "on $where two.txt and its conflict copy do not hold the two texts:
   two.txt: $(tb_show "$side/two.txt")
   ${copies[0]##*/}: $(tb_show "${copies[0]}")"
    fi
done

e2e_note "stopping the pair ends both instances"
# Each side's monitor process and the instance it runs.
started=()
for side in a b; do
    started+=("$side ${_syncpair_pid[$side]} ${_syncpair_pstart[$side]}"
        "$side ${_syncpair_inner[$side]} ${_syncpair_istart[$side]}")
done
syncpair_stop
for entry in "${started[@]}"; do
    read -r side pid pstart <<<"$entry"
    ! _desktop_alive "$pid" "$pstart" || e2e_fail "Syncthing $side (process $pid) still runs after syncpair_stop"
done

e2e_finish
