#!/usr/bin/env bash
# Every start of the user on one notes folder meets the same lock, whatever
# its session set in the environment and whatever another user or a cleaner
# did to the temporary folder. The program runs in a mount namespace of its
# own with a fresh folder over the account's home (the one the user
# database gives, where the program keeps its lock), so the real home is
# neither read nor written. The temporary folders are open to all with the
# sticky bit, as /tmp is; another user (setpriv) plants things in them.
#   case 1: two sessions with different TMPDIR and HOME (libpam-tmpdir, su):
#           --add from the other session reaches the running copy, and
#           --exit from it ends that copy and reports 0;
#   case 2: another user made tackbloom-UID in the temporary folder before
#           the start and removes it afterwards: the next start gives way;
#   case 3: another user filled the temporary folder: the copy holds its
#           lock all the same, and the next start gives way;
#   case 4: a cleaner removes the lock file and the socket while the copy
#           runs: it puts them back, and the next start gives way;
#   case 5: the private folder cannot be made (a file in its place): the
#           start stops with status 1, says why, and shows nothing.
#   planted_lock.sh [PROGRAM]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null || ! command -v unshare >/dev/null; then
    echo "SKIPPED: needs root, setpriv and unshare, to give the program a home of the test's own and plant files as another user"
    exit 0
fi
probe="$(mktemp -d)" || exit 1
if ! unshare --mount --propagation private -- mount --bind "$probe" "$probe" 2>/dev/null ||
    ! mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
    rmdir "$probe"
    echo "SKIPPED: cannot make a mount namespace or mount a tmpfs here (needs CAP_SYS_ADMIN); nothing was checked"
    exit 0
fi
umount "$probe" && rmdir "$probe"
e2e_setup "$@"
# Skipped steps: an added note has no file until it is first saved (52).
e2e_expect_skipped 52

other=65533
as_other() { setpriv --reuid="$other" --regid="$other" --clear-groups "$@"; }

e2e_app_with_notes
printf '%s' $'1500,1500,1500,3000,"first",10,0,#FALSE#,3000\r\n' >"$notes/first.txt"
key="$(tb_instance_name "$notes")"

# The account's home as the program sees it.
account="$e2e_tmp/account-home"
mkdir -m 700 "$account"
private="$account/.local/state/tackbloom"
tb_launcher=(unshare --mount --propagation private -- sh -c
    'mount --bind "$1" "$2" || exit 111; shift 2; exec "$@"' sh "$account" "$(tb_account_home)")

# The other user reaches the temporary folders and nothing else of the test's.
chmod 711 "$e2e_tmp"
shared="$e2e_tmp/shared"
mkdir -m 755 "$shared"
# A temporary folder as /tmp is: open to all, with the sticky bit.
#   temp_folder NAME
temp_folder() { mkdir -p "$shared/$1" && chmod 1777 "$shared/$1" && echo "$shared/$1"; }
tmp_a="$(temp_folder a)"
tmp_b="$(temp_folder b)"
mkdir -p "$e2e_tmp/home-b"

windows=1
# Starts the copy in the session whose TMPDIR is TMP.
#   start_copy WHAT TMP
start_copy() {
    tb_extra_env=(TMPDIR="$2")
    tb_start "$app"
    tb_wait_window_count "$windows" 20 || e2e_fail "$1: expected $windows note windows, saw $tb_count"
}

# A second start with --add TEXT from the session given as NAME=VALUE
# words: it must hand the note over and end with status 0, not become a
# second copy.
#   hand_over WHAT TEXT [NAME=VALUE...]
hand_over() {
    local what=$1 text=$2 status
    shift 2
    tb_extra_env=("$@")
    tb_start_again "$app" --add "$text"
    status=$?
    e2e_check_eq "$what: status of a second start" 0 "$status"
    ((status == 124)) && e2e_fail "$what: the second start became a second copy (killed after 10 s)"
    ((status == 0)) || echo "   it said: $(tb_show "$tb_again_out")" >&2
    windows=$((windows + 1))
    tb_wait_window_count "$windows" 20 || e2e_fail "$what: the running copy added no note"
}

e2e_note "case 1: another session's TMPDIR and HOME"
start_copy "case 1" "$tmp_a"
hand_over "case 1" "From the other session" TMPDIR="$tmp_b" HOME="$e2e_tmp/home-b"
tb_extra_env=(TMPDIR="$tmp_b" HOME="$e2e_tmp/home-b")
tb_start_again "$app" --exit
e2e_check_eq "case 1: status of --exit from the other session" 0 "$?"
tb_wait_exit 10 "--exit from the other session"
grep -lF '"From the other session"' "$notes"/*.txt >/dev/null ||
    e2e_fail "case 1: no note holds what the other session added"
[ -d "$private" ] && e2e_check_eq "case 1: the private folder" "directory 700" "$(stat -c '%F %a' "$private")"
[ ! -e "$private/$key.lock" ] || e2e_fail "case 1: the lock outlived the program"

e2e_note "case 2: another user's tackbloom-UID, made before the start and removed after"
tmp_c="$(temp_folder c)"
as_other mkdir -m 777 "$tmp_c/tackbloom-$(id -u)" || e2e_abort "cannot plant as user $other"
start_copy "case 2" "$tmp_c"
as_other rm -rf "$tmp_c/tackbloom-$(id -u)"
hand_over "case 2" "After the planted folder went" TMPDIR="$tmp_c"
tb_stop 10

e2e_note "case 3: a temporary folder another user filled"
tmp_d="$(temp_folder d)"
mount -t tmpfs -o size=64k,mode=1777 tmpfs "$tmp_d" || e2e_abort "cannot mount a tmpfs on $tmp_d"
e2e_mounts+=("$tmp_d")
as_other sh -c 'cat /dev/zero >"$1/filler" 2>/dev/null' sh "$tmp_d"
start_copy "case 3" "$tmp_d"
[ -e "$private/$key.lock" ] || e2e_fail "case 3: no lock at $private/$key.lock"
hand_over "case 3" "Despite the full temporary folder" TMPDIR="$tmp_d"
tb_stop 10

e2e_note "case 4: a cleaner removes the lock and the socket"
start_copy "case 4" "$tmp_a"
removed=0
while IFS= read -r -d '' file; do
    rm -f "$file" && removed=$((removed + 1))
done < <(find "$private" "$shared" -maxdepth 3 \( -name "${key%-*}*.lock" -o -name "${key%-*}*.sock" \) -print0 2>/dev/null)
e2e_check_eq "case 4: lock and socket found to remove" 2 "$removed"
sleep 1
e2e_check_eq "case 4: the lock made again, naming the copy" "$tb_pid" "$(head -n 1 "$private/$key.lock" 2>/dev/null)"
[ -S "$private/$key.sock" ] || e2e_fail "case 4: no socket at $private/$key.sock again"
hand_over "case 4" "After the cleaner" TMPDIR="$tmp_b"
tb_stop 10
for text in "After the planted folder went" "Despite the full temporary folder" "After the cleaner"; do
    grep -lF "\"$text\"" "$notes"/*.txt >/dev/null || e2e_fail "no note holds '$text'"
done

e2e_note "case 5: no private folder"
rm -rf "$private"
mkdir -p "$(dirname "$private")"
printf 'not a folder\n' >"$private"
tb_extra_env=(TMPDIR="$tmp_a")
tb_start_again "$app"
e2e_check_eq "case 5: status of a start with no private folder" 1 "$?"
grep -qF "$(tb_account_home)/.local/state/tackbloom" "$tb_again_out" && grep -q 'not a folder' "$tb_again_out" ||
    e2e_fail "case 5: the start did not say why: $(tb_show "$tb_again_out")"
rm -f "$private"

e2e_finish
