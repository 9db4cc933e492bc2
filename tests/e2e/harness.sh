# shellcheck shell=bash
# Shared by the end-to-end tests: a private desktop, sandboxes holding a copy
# of the real program, starting and stopping it, reading note records and
# reporting what differed. Each test script sources this and calls
# e2e_setup "$@" first. With E2E_KEEP=1 the temporary folder (program
# folders, notes, program output) is kept for a look afterwards.

e2e_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
e2e_root="$(cd "$e2e_here/../.." && pwd)"
# shellcheck source=desktop.sh
source "$e2e_here/desktop.sh"

e2e_name="$(basename "$0" .sh)"
e2e_failures=0
e2e_tmp=
tb_pid=
tb_start_time=
tb_runs=0

# Records a failed check and goes on, so that one run reports every
# difference it finds.
e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_failures=$((e2e_failures + 1))
}

# Stops the test at once: for failures after which nothing else can be checked.
e2e_abort() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_note() { echo "-- $*"; }

#   e2e_check_eq WHAT EXPECTED ACTUAL
e2e_check_eq() {
    [ "$2" = "$3" ] || e2e_fail "$1: expected '$2', got '$3'"
}

# The error numbers of continue-on-error steps this test expects the program
# to skip (its runs report each skipped step on the tackbloom.skipped logging
# category); any other number fails the test at e2e_finish.
#   e2e_expect_skipped NUMBER...
e2e_expected_skips=()
e2e_expect_skipped() { e2e_expected_skips+=("$@"); }

_e2e_check_skips() {
    local log line number
    for log in "$e2e_tmp"/run-*.log; do
        [ -f "$log" ] || continue
        while IFS= read -r line; do
            number="${line#tackbloom.skipped: error }"
            number="${number%% *}"
            if [[ " ${e2e_expected_skips[*]} " != *" $number "* ]]; then
                e2e_fail "a step was skipped on an error nobody expected ($(basename "$log")): ${line#tackbloom.skipped: }"
            fi
        done < <(grep '^tackbloom.skipped: error ' "$log")
    done
}

e2e_finish() {
    _e2e_check_skips
    if ((e2e_failures)); then
        echo "$e2e_name: $e2e_failures check(s) failed"
        exit 1
    fi
    echo "$e2e_name: all checks passed"
    exit 0
}

# Folders a test mounted something on, and folders it made immutable
# (chattr +i): undone at exit, after the program has ended (a mount in use
# cannot be undone) and before the temporary folder is removed.
e2e_mounts=()
e2e_immutable=()

_e2e_cleanup() {
    local status=$? m
    trap - EXIT
    tb_kill
    for m in ${e2e_mounts[@]+"${e2e_mounts[@]}"}; do
        mountpoint -q "$m" && { umount "$m" 2>/dev/null || umount -l "$m"; }
    done
    for m in ${e2e_immutable[@]+"${e2e_immutable[@]}"}; do chattr -R -i "$m" 2>/dev/null; done
    desktop_stop
    [ -n "$e2e_tmp" ] && e2e_drop_folder "$e2e_tmp" "the test files"
    exit "$status"
}

# Removes a folder the test made, or with E2E_KEEP=1 keeps it and says where.
#   e2e_drop_folder FOLDER WHAT
e2e_drop_folder() {
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        echo "kept $2 in $1" >&2
    else
        rm -rf "$1"
    fi
}

# Runs FUNCTION when the test exits, before whatever was set to run at exit
# until then (what started last stops first), keeping the exit status. Once
# per function.
#   e2e_at_exit FUNCTION
declare -gA _e2e_exit_next=()
e2e_at_exit() {
    local previous
    [ -n "${_e2e_exit_next[$1]+set}" ] && return 0
    previous="$(trap -p EXIT)"
    previous="${previous#trap -- \'}"
    previous="${previous%\' EXIT}"
    _e2e_exit_next[$1]=$previous
    # shellcheck disable=SC2064 # the function's name, as it is now
    trap "_e2e_on_exit $1" EXIT
}

_e2e_on_exit() {
    local status=$?
    "$1"
    (exit "$status")
    eval "${_e2e_exit_next[$1]}"
    exit "$status"
}

# Checks the program, makes the temporary folder, starts the desktop.
#   e2e_setup [PROGRAM]    (default: build/tackbloom of this repository)
e2e_setup() {
    e2e_binary="${1:-$e2e_root/build/tackbloom}"
    if [ ! -f "$e2e_binary" ] || [ ! -x "$e2e_binary" ]; then
        e2e_abort "no program at $e2e_binary (build it first)"
    fi
    command -v perl >/dev/null || e2e_abort "perl is needed to read note records"
    trap _e2e_cleanup EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    e2e_tmp="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-e2e.XXXXXX")" || e2e_abort "cannot make a temporary folder"
    e2e_tmp="$(cd "$e2e_tmp" && pwd -P)"
    desktop_start || e2e_abort "the virtual desktop did not start"
    e2e_user default
}

# A fresh home with its own configuration and data folders for the next runs,
# so that nothing of the real user is read or written.
#   e2e_user NAME
e2e_user() {
    e2e_home="$e2e_tmp/user-$1/home"
    e2e_config="$e2e_tmp/user-$1/config"
    e2e_data="$e2e_tmp/user-$1/data"
    e2e_cache="$e2e_tmp/user-$1/cache"
    e2e_state="$e2e_tmp/user-$1/state"
    mkdir -p "$e2e_home" "$e2e_config" "$e2e_data" "$e2e_cache" "$e2e_state"
}

# Makes a program folder holding a copy of the program and prints its path.
# The program keeps its notes beside itself, so each folder is a separate
# installation.
#   e2e_program_dir NAME
e2e_program_dir() {
    local dir="$e2e_tmp/$1"
    mkdir -p "$dir" || return 1
    cp "$e2e_binary" "$dir/tackbloom" || return 1
    (cd "$dir" && pwd -P)
}

# The usual start of a test: a program folder "app" with an empty Notes
# folder; sets app and notes (or aborts the test).
e2e_app_with_notes() {
    app="$(e2e_program_dir app)" || e2e_abort "cannot make the program folder"
    notes="$app/Notes"
    mkdir "$notes" || e2e_abort "cannot make the notes folder"
}

# The key of the notes folder NOTES, which names its lock and socket: the
# first 16 hex digits of the SHA-1 of the folder's canonical path.
#   tb_folder_key NOTES
tb_folder_key() {
    printf '%s' "$(realpath -m "$1")" | sha1sum | cut -c1-16
}

# The home of the account the tests run as, as the user database gives it:
# the program keeps its private folder there whatever HOME says.
tb_account_home() {
    getent passwd "$(id -u)" | cut -d: -f6
}

# The name of the lock and the socket of the notes folder NOTES on this
# machine: the folder's key, then the first 8 hex digits of the machine's id.
#   tb_instance_name NOTES
tb_instance_name() {
    local machine
    machine="$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id 2>/dev/null)"
    echo "$(tb_folder_key "$1")${machine:+-${machine:0:8}}"
}

# The lock file of the notes folder NOTES in the folder the program keeps
# it in: its private folder, ~/.local/state/tackbloom of the account's home.
#   tb_lock_paths NOTES
tb_lock_paths() {
    echo "$(tb_account_home)/.local/state/tackbloom/$(tb_instance_name "$1").lock"
}

# True when no copy of the program holds a lock on the notes folder NOTES:
# no lock file names it (tb_lock_paths), and nothing
# lock-like lies in or beside the folder.
#   tb_no_lock_left NOTES
tb_no_lock_left() {
    local lock
    while IFS= read -r lock; do
        [ ! -e "$lock" ] || return 1
    done < <(tb_lock_paths "$1")
    ! compgen -G "$1/*lock*" >/dev/null && ! compgen -G "$(dirname "$1")/.*lock*" >/dev/null
}

# Starts the program of a program folder on the desktop; sets tb_pid.
# The working folder is the home, not the program folder, so a program that
# looks for Notes relative to where it was started shows up.
#   tb_start PROGRAM_DIR
#   tb_start PROGRAM_DIR [ARGUMENTS...]
tb_start() {
    local dir=$1
    shift
    tb_runs=$((tb_runs + 1))
    tb_log="$e2e_tmp/run-$tb_runs.log"
    _tb_exec "$dir" "$@" </dev/null >"$tb_log" 2>&1 &
    tb_pid=$!
    tb_start_time="$(_desktop_starttime "$tb_pid")" || true
}

# NAME=VALUE settings a test adds to the program's environment (e.g. a
# scale factor, which is otherwise left out).
tb_extra_env=()

# A command the program is started through, e.g. setpriv to run it as
# another user; nothing by default.
tb_launcher=()

# Becomes the program, as a user would start it from this session. Only
# ever run in the background (&), so the process started is the program
# itself and its PID is $!.
#   _tb_exec PROGRAM_DIR [ARGUMENTS...]
_tb_exec() {
    local dir=$1
    shift
    cd "$e2e_home" || exit 1
    exec ${tb_launcher[@]+"${tb_launcher[@]}"} env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
        -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING -u QT_FONT_DPI \
        -u SESSION_MANAGER -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
        HOME="$e2e_home" XDG_CONFIG_HOME="$e2e_config" XDG_DATA_HOME="$e2e_data" \
        XDG_CACHE_HOME="$e2e_cache" XDG_STATE_HOME="$e2e_state" LANG=C.UTF-8 \
        QT_LOGGING_RULES="tackbloom.skipped.info=true;tackbloom.folder.info=true" \
        ${tb_extra_env[@]+"${tb_extra_env[@]}"} "$dir/tackbloom" "$@"
}

# A second start while the first runs (or not): waits up to 10 s for it to
# end; its output goes to tb_again_out and its status is returned.
#   tb_start_again PROGRAM_DIR [ARGUMENTS...]
tb_start_again() {
    tb_again_out="$e2e_tmp/again-$((++tb_runs)).log"
    _tb_exec "$@" </dev/null >"$tb_again_out" 2>&1 &
    local pid=$! i
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 124
    fi
    wait "$pid"
}

tb_running() { _desktop_alive "$tb_pid" "$tb_start_time"; }

_tb_show_log() {
    [ -s "$tb_log" ] || return 0
    echo "   program output (last lines):" >&2
    tail -n 20 "$tb_log" | sed 's/^/   | /' >&2
}

# Waits for the program's windows (see tb_wait_windows) and puts their
# listing in tb_seen, also when it fails; aborts the test if the program
# died meanwhile.
#   tb_windows_when_steady COUNT [TIMEOUT]
tb_windows_when_steady() {
    # shellcheck disable=SC2034 # read by the test scripts
    tb_seen="$(tb_wait_windows "$tb_pid" "$@")" && return 0
    tb_abort_if_gone "before showing its windows"
    return 1
}

# Aborts the test when the program has died (nothing after that can be
# checked), with its status and last output.
#   tb_abort_if_gone WHEN
tb_abort_if_gone() {
    local status
    tb_running && return 0
    wait "$tb_pid" 2>/dev/null
    status=$?
    tb_pid=
    echo "FAIL: the program ended on its own (status $status) $*" >&2
    _tb_show_log
    exit 1
}

# Asks the program to quit with SIGTERM and waits for it; fails the check if
# it does not exit with status 0 within GRACE seconds (then it is killed).
#   tb_stop [GRACE_SECONDS]
tb_stop() {
    local grace=${1:-5} status
    [ -n "$tb_pid" ] || return 0
    if ! tb_running; then
        wait "$tb_pid" 2>/dev/null
        status=$?
        e2e_fail "the program had already ended (status $status) before SIGTERM"
        _tb_show_log
        tb_pid=
        return 1
    fi
    kill -TERM "$tb_pid"
    tb_wait_exit "$grace" SIGTERM
}

# Waits up to GRACE seconds for the program, asked to end by WHAT, to end;
# fails the check if it does not end with status 0 (one still running is
# killed).
#   tb_wait_exit GRACE_SECONDS WHAT
tb_wait_exit() {
    local grace=$1 what=$2 status
    if ! _desktop_poll "$grace" eval '! tb_running'; then
        e2e_fail "the program did not exit within ${grace}s of $what; killed"
        tb_kill
        return 1
    fi
    wait "$tb_pid" 2>/dev/null
    status=$?
    tb_pid=
    if ((status != 0)); then
        e2e_fail "the program exited with status $status after $what (expected 0)"
        _tb_show_log
        return 1
    fi
    return 0
}

# Ends the program without asking (cleanup); nothing if it is not running.
tb_kill() {
    [ -n "${tb_pid:-}" ] || return 0
    _desktop_terminate "$tb_pid" "$tb_start_time" 2
    tb_pid=
}

# ---------------------------------------------------------------------------
# Note records

# Prints the items of the one record in FILE, each followed by a NUL byte
# (quoted text without its quotes, CR LF inside kept). Fails, saying why, if
# the file is not exactly one record ended by CR LF.
tb_items() {
    perl -e '
        binmode STDIN; binmode STDOUT;
        local $/; my $s = <STDIN>;
        $s =~ s/\r\n\z// or die "the record does not end with CR LF\n";
        my @items;
        while (1) {
            if ($s =~ /\G"([^"]*)"/gc) { push @items, $1 }
            else { $s =~ /\G([^,"\r\n]*)/gc; push @items, $1 }
            last unless $s =~ /\G,/gc;
        }
        my $p = pos($s) // 0;
        die "unexpected bytes at offset $p\n" if $p != length $s;
        print "$_\0" for @items;
    ' <"$1"
}

# Shows bytes readably on one line: CR and LF as \r \n, other control and
# non-ASCII bytes as \xHH.
tb_escape() {
    perl -e '
        binmode STDIN; local $/; my $s = <STDIN>;
        $s =~ s/\\/\\\\/g; $s =~ s/\r/\\r/g; $s =~ s/\n/\\n/g;
        $s =~ s/([^\x20-\x7e])/sprintf("\\x%02x", ord $1)/ge;
        print $s;
    '
}

tb_show() { tb_escape <"$1"; }

# Compares a file with the bytes it should hold.
#   tb_check_bytes WHAT FILE EXPECTED_BYTES
tb_check_bytes() {
    local actual
    if [ ! -f "$2" ]; then
        e2e_fail "$1: $2 is missing"
        return 1
    fi
    if ! printf '%s' "$3" | cmp -s - "$2"; then
        actual="$(tb_show "$2")"
        e2e_fail "$1: file differs
   expected: $(printf '%s' "$3" | tb_escape)
   actual:   $actual"
        return 1
    fi
}

# ---------------------------------------------------------------------------
# Windows

# Matches the program's windows against expected places and sizes, one per
# note, failing for every note without its window and every extra window.
# Each expected line is "LABEL X Y W H"; X may be a range "LO-HI" where twips
# do not fall on a whole pixel. Also checks that no window has a frame.
#   tb_check_windows WINDOWS_LISTING EXPECTED_LINES
tb_check_windows() {
    local windows=$1 expected=$2 label ex ey ew eh lo hi wid x y w h found outer i
    local -a left=()
    [ -n "$windows" ] && mapfile -t left <<<"$windows"
    while read -r label ex ey ew eh; do
        [ -n "$label" ] || continue
        lo=${ex%-*} hi=${ex#*-}
        found=
        for i in "${!left[@]}"; do
            read -r wid x y w h <<<"${left[$i]}"
            if ((x >= lo && x <= hi && y == ey && w == ew && h == eh)); then
                found=$wid
                unset 'left[i]'
                break
            fi
        done
        if [ -z "$found" ]; then
            e2e_fail "note $label: no window at x=$ex y=$ey size ${ew}x$eh"
            continue
        fi
        outer="$(tb_outer_geometry "$found")"
        e2e_check_eq "note $label: outer geometry (no frame)" "$x $y $w $h" "$outer"
    done <<<"$expected"
    for i in "${!left[@]}"; do
        read -r wid x y w h <<<"${left[$i]}"
        e2e_fail "unexpected window $wid at x=$x y=$y size ${w}x$h"
    done
    if ((${#left[@]})); then
        echo "   all windows (id x y w h):" >&2
        sed 's/^/   /' <<<"$windows" >&2
    fi
}

# ---------------------------------------------------------------------------
# Many windows, hard kills and strict record checks

# Lists the process's viewable windows of one kind (note: those the window
# manager shows; menu; tooltip), one a line as "WINDOW_ID X Y W H", ordered
# by place, with the pid-windows probe, built on first use. Quicker than
# tb_windows for hundreds of windows; tray icons are left out.
#   _tb_windows_of PID KIND
_tb_windows_of() {
    if [ ! -x "$e2e_tmp/pid-windows" ]; then
        cc -O -o "$e2e_tmp/pid-windows" "$e2e_here/pid-windows.c" -lX11 \
            2>"$e2e_tmp/pid-windows.cc.log" ||
            e2e_abort "cannot build the pid-windows probe (needs cc and libx11-dev): $(cat "$e2e_tmp/pid-windows.cc.log")"
    fi
    "$e2e_tmp/pid-windows" "$1" "$2"
}

#   tb_client_windows PID
tb_client_windows() { _tb_windows_of "${1:?tb_client_windows needs a PID}" note; }

# Waits until the running program shows COUNT windows (counted with
# tb_client_windows) and the count has held for two looks; sets tb_count to
# the last count. Fails when the time is up, when more windows than wanted
# have held for 3 s, or (aborting the test) when the program has ended.
#   tb_wait_window_count COUNT [TIMEOUT_SECONDS [PATIENCE]]
tb_wait_window_count() {
    # patience: how many half-second looks a wrong count above the wanted
    # one may stay before the wait gives up early.
    local count=$1 limit=${2:-30} patience=${3:-6} end steady=0 prev=-1
    end=$((SECONDS + limit))
    tb_count=0
    while :; do
        tb_abort_if_gone "while $tb_count of $count windows were shown"
        tb_count="$(tb_client_windows "$tb_pid" | grep -c .)"
        if ((tb_count == prev)); then steady=$((steady + 1)); else steady=0; fi
        prev=$tb_count
        ((tb_count == count && steady >= 1)) && return 0
        if ((tb_count > count && steady >= patience)); then
            echo "tb_wait_window_count: wanted $count windows, $tb_count stayed" >&2
            return 1
        fi
        if ((SECONDS >= end)); then
            echo "tb_wait_window_count: wanted $count windows, $tb_count shown after ${limit}s" >&2
            return 1
        fi
        sleep 0.5
    done
}

# The colour of one pixel of the screen, as "srgb(R,G,B)"; the screenshot
# is kept as FILE.
#   tb_pixel X Y FILE
tb_pixel() {
    desktop_screenshot "$3" || return 1
    convert "$3" -format '%[pixel:p{'"$1,$2"'}]' info:
}

# The notes kept for this user's notes folder NOTES because they could not
# be saved there, one path per line.
#   tb_rescued NOTES
tb_rescued() {
    local root="$e2e_state/tackbloom/unsaved"
    [ -d "$root" ] || return 0
    find "$root" -type f -name '*.txt' | sort
}

# Kills the running program with SIGKILL (no chance to save) and reaps it.
tb_kill9() {
    [ -n "${tb_pid:-}" ] || return 0
    if tb_running; then
        kill -KILL "$tb_pid" 2>/dev/null || true
    fi
    wait "$tb_pid" 2>/dev/null || true
    tb_pid=
}

# Checks that FILE holds exactly one complete note record as the program
# writes it: nine items; items 1-4, 6, 7 and 9 integers; item 5 text in
# double quotes with each quote inside doubled; item 8 #TRUE# or #FALSE#;
# CR LF at the end and nowhere outside the text. On success prints the nine
# items, each followed by a NUL byte (text unquoted); otherwise prints why on
# stderr and fails.
#   tb_record_items FILE
tb_record_items() {
    perl -e '
        binmode STDIN; binmode STDOUT;
        local $/; my $s = <STDIN>;
        defined $s && length $s or die "the file is empty\n";
        $s =~ s/\r\n\z// or die "the record does not end with CR LF\n";
        my $int = qr/-?[0-9]+/;
        $s =~ /\A($int),($int),($int),($int),"((?:[^"]++|"")*+)",($int),($int),(#TRUE#|#FALSE#),($int)\z/s
            or die "not nine items of the right kinds\n";
        my @items = ($1, $2, $3, $4, $5, $6, $7, $8, $9);
        for my $i (0, 1, 2, 3, 5, 6, 8) {
            my $v = $items[$i];
            die "item " . ($i + 1) . " ($v) is not a 32-bit integer\n"
                if $v > 2147483647 || $v < -2147483648 || $v =~ /^-?0[0-9]/;
        }
        $items[4] =~ s/""/"/g;
        print "$_\0" for @items;
    ' <"$1"
}

# Clicks into the text box of the note whose client area has its top left at
# X Y (pixels, as the window listings give it) and types TEXT with real key
# presses; "\n" in TEXT presses Return. ASCII only: xdotool types other
# characters by remapping a key, which now and then drops one.
#   tb_type_into_note X Y TEXT
tb_type_into_note() {
    local x=$1 y=$2 text=$3 line first=1
    xdotool mousemove $((x + 60)) $((y + 50)) click 1
    sleep 0.3
    while IFS= read -r line; do
        ((first)) || xdotool key Return
        first=0
        [ -z "$line" ] || xdotool type --delay 40 -- "$line"
    done <<<"$text"
}

# One line per entry of a folder (hidden ones too, not descending): name,
# kind, size, inode, modification time in ns and a digest of the content.
# Equal before and after means nothing in the folder was written, replaced,
# added or removed, even with the same bytes.
#   tb_folder_fingerprint DIR
tb_folder_fingerprint() {
    local dir=${1:?tb_folder_fingerprint needs a folder} path
    [ -d "$dir" ] || { echo "no folder $dir"; return 0; }
    printf 'folder: %s\n' "$(stat -c '%i %.9Y' "$dir")"
    for path in "$dir"/* "$dir"/.[!.]* "$dir"/..?*; do
        [ -e "$path" ] || [ -L "$path" ] || continue
        printf '%s: %s %s\n' "${path##*/}" "$(stat -c '%F %s %i %.9Y' "$path")" \
            "$([ -f "$path" ] && sha256sum <"$path" | cut -c1-16)"
    done
}

# A session bus of the test's own with the accessibility bus on it, as a
# screen reader's session has, so that the program's windows and menus can
# be read as a screen reader reads them (xfce/atspi_tree.py). Sets a11y_bus;
# false when it cannot be had. The program joins it through tb_extra_env:
#   tb_extra_env=(DBUS_SESSION_BUS_ADDRESS="$a11y_bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
a11y_start() {
    local launched i
    launched="$(dbus-launch --sh-syntax 2>/dev/null)" || return 1
    a11y_bus="$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';\$/\1/p" <<<"$launched")"
    a11y_bus_pid="$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$launched")"
    [ -n "$a11y_bus" ] && [ -n "$a11y_bus_pid" ] || return 1
    e2e_at_exit a11y_stop
    DBUS_SESSION_BUS_ADDRESS="$a11y_bus" /usr/libexec/at-spi-bus-launcher --launch-immediately \
        >/dev/null 2>&1 &
    for ((i = 0; i < 100; i++)); do
        DBUS_SESSION_BUS_ADDRESS="$a11y_bus" gdbus call --session --dest org.a11y.Bus \
            --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    for key in IsEnabled ScreenReaderEnabled; do
        DBUS_SESSION_BUS_ADDRESS="$a11y_bus" gdbus call --session --dest org.a11y.Bus \
            --object-path /org/a11y/bus --method org.freedesktop.DBus.Properties.Set \
            org.a11y.Status "$key" '<true>' >/dev/null 2>&1 || return 1
    done
}
a11y_stop() {
    [ -n "${a11y_bus_pid:-}" ] && kill "$a11y_bus_pid" 2>/dev/null
    return 0
}
