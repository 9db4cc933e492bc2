#!/usr/bin/env bash
# A power cut or SIGKILL in the middle of the shutdown save of 500 notes
# must leave every note file exactly as it was before or exactly as the save
# writes it, never cut short or mixed, and no temporary file that would open
# as a note next time.
#
# The fixtures carry a strip width (item 9) different from the client width,
# and the save writes the window's width there, so each file's old and new
# bytes differ and a kill shows which files the save had reached. Each round
# restores the old files, starts the program, waits for all 500 windows,
# sends SIGTERM and SIGKILLs it at a random point of the save: once a random
# number K of the files has been replaced (0 to 500; a replaced file has a
# new inode), plus a random 0-30 ms, so the kill may fall inside the writing
# of the next file. K is drawn from a different slice of 0..500 in each
# round, so that the rounds together hit the start, the middle and the end
# of the save, however fast the disk. Temporary files left by a kill stay for
# the next rounds, and so does the lock of the killed copy: the next start
# must neither show such files as notes nor refuse to run. A last run on
# what the kills left shuts down without a kill and must save every note.
#   kill_exit_save.sh [PROGRAM] [ROUNDS] [SEED]
# ROUNDS defaults to 3, or 17 with TACKBLOOM_E2E_LONG=1; SEED to a random one
# (printed, so that a failing run can be repeated).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_setup "$@"

if [ -n "${2:-}" ]; then
    rounds=$2
elif [ "${TACKBLOOM_E2E_LONG:-0}" = 1 ]; then
    rounds=17
else
    rounds=3
fi
seed=${3:-$(((RANDOM << 15 | RANDOM) % 1000000))}
RANDOM=$seed
e2e_note "$rounds rounds, seed $seed"
count=500

app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
notes="$app/Notes"
old="$e2e_tmp/old"
new="$e2e_tmp/new"
mkdir "$notes" "$old" "$new"

# Notes in a grid that stays on the screen (windows placed off-screen or
# under the panel could be moved by the window manager, which is not what
# this test is about). Texts differ in length, some a few kilobytes, some
# with doubled quotes, line breaks or UTF-8, so that a cut-short write or a
# record put together from pieces of two saves cannot look right.
filler="$(printf 'the quick brown fox jumps over the lazy dog %.0s' {1..70})"
for ((i = 0; i < count; i++)); do
    left_tw=$(((i % 25) * 40 * 15 + 150))
    top=$(((i / 25) * 30 * 15 + 150))
    width=$((2400 + (i % 3) * 600))
    strip=$((width - 15 * (1 + i % 9)))
    text="note $i"
    ((i % 5 == 0)) && text+=$'\r\n'"$filler"
    ((i % 7 == 0)) && text+=' said ""hello"" twice'
    ((i % 11 == 0)) && text+=$' caf\xc3\xa9\r\n\r\nend'
    name="$(printf 'note%03d.txt' "$i")"
    printf '%s,%s,1500,%s,"%s",10,-2147483640,#FALSE#,%s\r\n' "$top" "$left_tw" "$width" "$text" "$strip" >"$old/$name"
    printf '%s,%s,1500,%s,"%s",10,-2147483640,#FALSE#,%s\r\n' "$top" "$left_tw" "$width" "$text" "$width" >"$new/$name"
done

# Puts the old notes back; anything else in Notes stays.
restore() { cp "$old"/*.txt "$notes"/ || e2e_abort "cannot restore the fixture notes"; }

# Compares Notes with the old and new bytes of every note. Prints one summary
# line "NEW OLD" (how many files hold which), then one line per problem:
#   BAD name: what is wrong          (a note file neither old nor new)
#   NOTE name                        (an extra file that would open as a note)
#   LEFT name size                   (another extra file, e.g. a temporary)
classify() {
    perl -e '
        my ($notes, $old, $new) = @ARGV;
        sub slurp { open my $f, "<:raw", $_[0] or return undef; local $/; my $s = <$f>; $s // "" }
        sub show { my $s = shift; $s = substr($s, 0, 120) . "...(" . length($s) . " bytes)" if length $s > 140;
                   $s =~ s/\r/\\r/g; $s =~ s/\n/\\n/g; $s =~ s/([^\x20-\x7e])/sprintf("\\x%02x", ord $1)/ge; $s }
        opendir my $d, $old or die; my @names = sort grep { /\.txt$/ } readdir $d; closedir $d;
        my %known = map { $_ => 1 } @names;
        my ($n_new, $n_old, @problems) = (0, 0);
        for my $name (@names) {
            my $have = slurp("$notes/$name");
            if (!defined $have) { push @problems, "BAD $name: missing"; next }
            if ($have eq slurp("$new/$name")) { $n_new++ }
            elsif ($have eq slurp("$old/$name")) { $n_old++ }
            else { push @problems, "BAD $name: neither old nor new, " . length($have) . " bytes: " . show($have) }
        }
        opendir $d, $notes or die; my @all = sort readdir $d; closedir $d;
        for my $name (@all) {
            next if $name eq "." || $name eq ".." || $known{$name};
            my $path = "$notes/$name";
            # What the program loads: visible regular files named *.txt in any case.
            if ($name !~ /^\./ && -f $path && $name =~ /\.txt\z/i) { push @problems, "NOTE $name" }
            else { push @problems, "LEFT $name " . (-s $path // 0) }
        }
        print "$n_new $n_old\n", map { "$_\n" } @problems;
    ' "$notes" "$old" "$new"
}

# Starts the program on the notes and waits until every note has its window.
start_and_wait() {
    tb_start "$app"
    tb_wait_window_count "$count" 60 ||
        e2e_abort "$1: expected $count note windows, saw $tb_count"
}

# Puts the inode of each restored note in a list: the watcher below tells
# a replaced file by its new inode.
inodes() { (cd "$notes" && stat -c '%n %i' -- *.txt) >"$e2e_tmp/inodes"; }

# Sends SIGTERM, then SIGKILL once at least K note files have been replaced
# and a further MS milliseconds have passed (or after 60 s, or not at all if
# the program has ended by then). Prints "REPLACED ELAPSED_MS STATE": files
# replaced when the kill went out, time since SIGTERM, and "killed" or
# "exited".
#   term_then_kill K MS
term_then_kill() {
    perl -e '
        use Time::HiRes qw(time sleep);
        my ($pid, $k, $ms, $dir, $list) = @ARGV;
        open my $f, "<", $list or die "$list: $!\n";
        my %inode = map { chomp; split / / } <$f>;
        sub replaced { scalar grep { ((stat "$dir/$_")[1] // 0) != $inode{$_} } keys %inode }
        sub ended { open my $s, "<", "/proc/$pid/stat" or return 1; (split / /, <$s>)[2] eq "Z" }
        my $t0 = time;
        kill "TERM", $pid or die "cannot signal $pid: $!\n";
        my $n = replaced();
        while ($n < $k && time - $t0 < 60 && !ended()) { sleep 0.005; $n = replaced() }
        sleep $ms / 1000;
        $n = replaced();
        my $state = ended() ? "exited" : "killed";
        kill "KILL", $pid if $state eq "killed";
        printf "%d %d %s\n", $n, (time - $t0) * 1000, $state;
    ' "$tb_pid" "$1" "$2" "$notes" "$e2e_tmp/inodes"
}

mixed=0
leftovers=()
declare -A seen_left=()
for ((round = 1; round <= rounds; round++)); do
    # K from the round's own slice of 0..count.
    k=$(((round - 1) * (count + 1) / rounds + RANDOM % ((count + 1) / rounds)))
    extra_ms=$((RANDOM % 31))
    restore
    inodes
    start_and_wait "round $round"
    read -r replaced elapsed state <<<"$(term_then_kill "$k" "$extra_ms")"
    tb_kill9
    result="$(classify)"
    read -r n_new n_old <<<"$(head -n 1 <<<"$result")"
    problems="$(sed 1d <<<"$result")"
    what="SIGKILL after $replaced files were replaced (aimed at $k + $extra_ms ms), ${elapsed} ms after SIGTERM"
    [ "$state" = exited ] && what="no SIGKILL: the program had exited ${elapsed} ms after SIGTERM"
    e2e_note "round $round: $what; $n_new new, $n_old old"
    ((n_new > 0 && n_old > 0)) && mixed=$((mixed + 1))
    while read -r kind name rest; do
        case "$kind" in
        BAD) e2e_fail "round $round ($what): $name $rest" ;;
        NOTE) e2e_fail "round $round ($what): a leftover file would open as a note: $name" ;;
        LEFT)
            if [ -z "${seen_left[$name]:-}" ]; then
                seen_left[$name]=1
                leftovers+=("round $round: $name ($rest bytes)")
            fi
            ;;
        esac
    done <<<"$problems"
    ((e2e_failures == 0)) || break
done

# The old notes once more, with the temporary files and the stale lock the
# kills left: the program starts and, undisturbed, saves every note.
if ((e2e_failures == 0)); then
    e2e_note "an uninterrupted shutdown on what the kills left"
    restore
    start_and_wait "last run"
    start=$SECONDS
    tb_stop 60
    e2e_note "the shutdown took $((SECONDS - start)) s"
    result="$(classify)"
    read -r n_new n_old <<<"$(head -n 1 <<<"$result")"
    e2e_check_eq "files holding the new record after an uninterrupted shutdown" "$count" "$n_new"
    grep -E '^(BAD|NOTE)' <<<"$result" | sed 's/^/   /' >&2
    ! grep -qE '^(BAD|NOTE)' <<<"$result" || e2e_fail "the uninterrupted shutdown left bad files (above)"
fi

e2e_note "$mixed of $rounds kills landed while some files were saved and others not"
if ((${#leftovers[@]})); then
    e2e_note "temporary files left by kills (allowed, they are not *.txt):"
    printf '   %s\n' "${leftovers[@]}"
else
    e2e_note "no kill left a temporary file"
fi

e2e_finish
