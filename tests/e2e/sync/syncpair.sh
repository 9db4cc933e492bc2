# shellcheck shell=bash
# Two Syncthing instances on this machine keeping two folders in step, as two
# computers would: the sync engine a notes folder really meets. Sourced after
# harness.sh (it keeps its files under e2e_tmp and stops at exit before the
# harness removes them).
#
#   syncpair_start DIR_A DIR_B     # starts both, waits until they are linked
#   syncpair_wait_in_sync [SECS]   # both idle, nothing needed, same files
#   syncpair_pause / syncpair_resume   # cut and restore the link
#   syncpair_check_loopback        # lists any socket not on 127.0.0.1
#   syncpair_stop                  # also run at exit
#
# Everything stays on the loopback: the GUI/REST and sync listeners bind
# 127.0.0.1 on free ports, each device dials the other at 127.0.0.1, and
# discovery (global and local), relays, NAT traversal, usage and crash
# reporting and upgrades are off; syncpair_start reads the settings back from
# the running instances and refuses to go on if any is not as written.
# REST calls go through curl, else wget, else perl's HTTP::Tiny (perl is
# needed by the harness anyway), never through a proxy.

syncpair_folder_id=tackbloom-notes
# Seconds between full rescans; the file watcher (1 s delay) does the work,
# the rescan only catches what it missed.
: "${SYNCPAIR_RESCAN_S:=10}"

_syncpair_dir=
_syncpair_sides=(a b)
declare -A _syncpair_home=() _syncpair_path=() _syncpair_gui=() _syncpair_listen=() \
    _syncpair_key=() _syncpair_id=() _syncpair_pid=() _syncpair_pstart=() \
    _syncpair_inner=() _syncpair_istart=()

_syncpair_log() { echo "syncpair: $*" >&2; }

_syncpair_other() { if [ "$1" = a ]; then echo b; else echo a; fi; }

# Prints N free TCP ports on 127.0.0.1, all held open together while chosen
# so that they differ.
_syncpair_free_ports() {
    perl -MIO::Socket::INET -e '
        my @s = map { IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0,
                                            Proto => "tcp", Listen => 1, ReuseAddr => 0)
                      or die "no free port: $!\n" } 1 .. $ARGV[0];
        print join(" ", map { $_->sockport } @s), "\n";
    ' "$1"
}

# One REST call to one side; prints the body, fails on an error status.
#   _syncpair_rest SIDE GET|POST PATH
_syncpair_rest() {
    local side=$1 method=$2 path=$3
    local url="http://127.0.0.1:${_syncpair_gui[$side]}$path" key=${_syncpair_key[$side]}
    if command -v curl >/dev/null; then
        curl -sS -f --noproxy '*' --max-time 15 -X "$method" -H "X-API-Key: $key" "$url"
    elif command -v wget >/dev/null; then
        wget -q -O - --no-proxy --timeout=15 --tries=1 --method="$method" \
            --header="X-API-Key: $key" "$url"
    else
        perl -MHTTP::Tiny -e '
            my ($method, $url, $key) = @ARGV;
            my $r = HTTP::Tiny->new(timeout => 15, proxy => undef, http_proxy => undef,
                                    no_proxy => ["127.0.0.1"])
                ->request($method, $url, { headers => { "X-API-Key" => $key } });
            print $r->{content};
            exit($r->{success} ? 0 : 1);
        ' "$method" "$url" "$key"
    fi
}

# Reads fields from JSON on stdin, one a line ("a.b" descends; true/false as
# words, lists and objects as JSON, a missing field as an empty line).
_syncpair_json() {
    perl -MJSON::PP -e '
        my $d = eval { decode_json(join "", <STDIN>) };
        for my $p (@ARGV) {
            my $v = $d;
            for my $k (split /\./, $p) {
                $v = ref $v eq "HASH" ? $v->{$k} : ref $v eq "ARRAY" && $k =~ /^\d+$/ ? $v->[$k] : undef;
            }
            print !defined $v ? "" : JSON::PP::is_bool($v) ? ($v ? "true" : "false")
                : ref $v ? JSON::PP->new->canonical->encode($v) : $v, "\n";
        }
    ' "$@"
}

# Rewrites a freshly generated config.xml: loopback addresses, every kind of
# outside contact off, the other device, and the one shared folder (copied
# from the generated folder defaults, with both devices, a 1 s watcher delay
# and conflict copies kept: a missing maxConflicts would read as 0, and the
# older side of a conflict would be dropped).
#   _syncpair_configure SIDE
_syncpair_configure() {
    local side=$1 other
    other="$(_syncpair_other "$side")"
    perl -0777 -e '
        my ($file, $gui, $listen, $me, $name, $peer, $peer_name, $peer_port, $fid, $path, $rescan) = @ARGV;
        open my $in, "<", $file or die "$file: $!\n";
        local $/; my $x = <$in>; close $in;
        sub esc { my $s = shift; $s =~ s/&/&amp;/g; $s =~ s/</&lt;/g; $s =~ s/>/&gt;/g; $s =~ s/"/&quot;/g; $s }
        $x =~ s{(<gui\b[^>]*>.*?<address>)[^<]*(</address>)}{${1}127.0.0.1:$gui$2}s or die "no gui address\n";
        $x =~ m{<apikey>[^<]+</apikey>}s or die "no API key\n";
        my %opt = (
            listenAddress => "tcp://127.0.0.1:$listen",
            globalAnnounceEnabled => "false", localAnnounceEnabled => "false",
            relaysEnabled => "false", natEnabled => "false", crashReportingEnabled => "false",
            startBrowser => "false", announceLANAddresses => "false", urAccepted => "-1",
            autoUpgradeIntervalH => "0", stunKeepaliveStartS => "0", reconnectionIntervalS => "1",
            urURL => "", releasesURL => "", crashReportingURL => "",
        );
        for my $k (sort keys %opt) {
            $x =~ s{(<options>.*?<$k\b[^>]*>)[^<]*(</$k>)}{$1$opt{$k}$2}s or die "no option $k\n";
        }
        $x =~ s{[ \t]*<(globalAnnounceServer|stunServer)>[^<]*</\1>\n?}{}g;
        # The own device: a readable name.
        $x =~ s{(<device id="\Q$me\E" name=")[^"]*(")}{$1$name$2} or die "no own device\n";
        # The other device, dialled on the loopback only.
        my ($tmpl) = $x =~ m{<defaults>.*?(<device id=""[^>]*>.*?</device>)}s or die "no device defaults\n";
        my $dev = $tmpl;
        $dev =~ s{<device id=""}{<device id="$peer" name="$peer_name"};
        $dev =~ s{<address>[^<]*</address>}{<address>tcp://127.0.0.1:$peer_port</address>};
        # The shared folder, from the folder defaults.
        my ($ftmpl) = $x =~ m{<defaults>\s*(<folder\b.*?</folder>)}s or die "no folder defaults\n";
        my $folder = $ftmpl;
        my $p = esc($path);
        $folder =~ s{<folder id="" label="" path="[^"]*"}{<folder id="$fid" label="Notes" path="$p"} or die "folder attributes\n";
        $folder =~ s{type="[^"]*"}{type="sendreceive"};
        $folder =~ s{rescanIntervalS="[^"]*"}{rescanIntervalS="$rescan"} or die "no rescanIntervalS\n";
        $folder =~ s{fsWatcherEnabled="[^"]*"}{fsWatcherEnabled="true"} or die "no fsWatcherEnabled\n";
        $folder =~ s{fsWatcherDelayS="[^"]*"}{fsWatcherDelayS="1"} or die "no fsWatcherDelayS\n";
        my $devs = qq{<device id="$me" introducedBy=""><encryptionPassword></encryptionPassword></device>\n}
                 . qq{            <device id="$peer" introducedBy=""><encryptionPassword></encryptionPassword></device>};
        $folder =~ s{<device id="[^"]*" introducedBy="">.*?</device>}{$devs}s or die "no folder device\n";
        $folder =~ s{<maxConflicts>[^<]*</maxConflicts>}{<maxConflicts>10</maxConflicts>}
            or $folder =~ s{</folder>$}{    <maxConflicts>10</maxConflicts>\n        </folder>};
        $x =~ s{(\n[ \t]*<gui\b)}{\n    $folder\n    $dev$1} or die "no place for the folder\n";
        open my $out, ">", "$file.new" or die "$file.new: $!\n";
        print $out $x; close $out or die "$file.new: $!\n";
        rename "$file.new", $file or die "$file: $!\n";
    ' "${_syncpair_home[$side]}/config.xml" "${_syncpair_gui[$side]}" "${_syncpair_listen[$side]}" \
        "${_syncpair_id[$side]}" "$side" "${_syncpair_id[$other]}" "$other" \
        "${_syncpair_listen[$other]}" "$syncpair_folder_id" "${_syncpair_path[$side]}" "$SYNCPAIR_RESCAN_S"
}

_syncpair_alive() { _desktop_alive "${_syncpair_pid[$1]:-}" "${_syncpair_pstart[$1]:-}"; }

# Syncthing runs as a monitor process and the instance proper, its child,
# which holds the sockets and does the work. Prints the child's PID.
#   _syncpair_child_of PID
_syncpair_child_of() {
    local stat rest
    for stat in /proc/[0-9]*/stat; do
        rest="$(cat "$stat" 2>/dev/null)" || continue
        [[ "$rest" == *") "* ]] || continue
        rest="${rest##*) }"
        rest="${rest#* }"
        [ "${rest%% *}" = "$1" ] || continue
        stat="${stat#/proc/}"
        echo "${stat%/stat}"
        return 0
    done
    return 1
}

_syncpair_find_inner() {
    local side=$1 pid
    pid="$(_syncpair_child_of "${_syncpair_pid[$side]}")" || return 1
    _syncpair_inner[$side]=$pid
    _syncpair_istart[$side]="$(_desktop_starttime "$pid")"
}

_syncpair_show_logs() {
    local side
    for side in "${_syncpair_sides[@]}"; do
        [ -s "$_syncpair_dir/$side.log" ] || continue
        _syncpair_log "--- last lines of Syncthing $side:"
        tail -n 15 "$_syncpair_dir/$side.log" >&2
    done
}

# Checks what a running instance really uses against what was written.
_syncpair_verify() {
    local side=$1 got want
    got="$(_syncpair_rest "$side" GET /rest/config/options | _syncpair_json listenAddresses \
        globalAnnounceEnabled localAnnounceEnabled relaysEnabled natEnabled urAccepted \
        crashReportingEnabled autoUpgradeIntervalH announceLANAddresses | tr '\n' ' ')"
    want="[\"tcp://127.0.0.1:${_syncpair_listen[$side]}\"] false false false false -1 false 0 false "
    if [ "$got" != "$want" ]; then
        _syncpair_log "Syncthing $side runs with other options than written: got '$got', wanted '$want'"
        return 1
    fi
    got="$(_syncpair_rest "$side" GET "/rest/config/folders/$syncpair_folder_id" |
        _syncpair_json path fsWatcherEnabled fsWatcherDelayS maxConflicts type | tr '\n' ' ')"
    want="${_syncpair_path[$side]} true 1 10 sendreceive "
    if [ "$got" != "$want" ]; then
        _syncpair_log "Syncthing $side shares its folder otherwise than written: got '$got', wanted '$want'"
        return 1
    fi
    got="$(_syncpair_rest "$side" GET /rest/config/folders | _syncpair_json 0.id 1.id | tr '\n' ' ')"
    if [ "$got" != "$syncpair_folder_id  " ]; then
        _syncpair_log "Syncthing $side has other folders than the shared one: $got"
        return 1
    fi
}

_syncpair_connected() {
    # true/false: whether SIDE is linked to the other device now.
    local side=$1
    _syncpair_rest "$side" GET /rest/system/connections 2>/dev/null |
        _syncpair_json "connections.${_syncpair_id[$(_syncpair_other "$side")]}.connected"
}

_syncpair_both_connected() {
    [ "$(_syncpair_connected a)" = true ] && [ "$(_syncpair_connected b)" = true ]
}

_syncpair_both_apart() {
    [ "$(_syncpair_connected a)" = false ] && [ "$(_syncpair_connected b)" = false ]
}

# Starts the pair sharing DIR_A (side a) and DIR_B (side b), which must
# exist; returns once both run with the settings written and are linked.
#   syncpair_start DIR_A DIR_B
syncpair_start() {
    local side dir ports gui_a gui_b listen_a listen_b
    if [ -n "$_syncpair_dir" ]; then
        _syncpair_log "syncpair_start: the pair is already running"
        return 1
    fi
    command -v syncthing >/dev/null || { _syncpair_log "missing tool: syncthing (scripts/setup.sh installs it)"; return 1; }
    [ -n "${e2e_tmp:-}" ] || { _syncpair_log "syncpair_start: source harness.sh and set up the test first"; return 1; }
    _syncpair_dir="$e2e_tmp/syncpair"
    mkdir -p "$_syncpair_dir" || return 1
    e2e_at_exit syncpair_stop
    for side in a b; do
        if [ "$side" = a ]; then dir=$1; else dir=$2; fi
        [ -d "$dir" ] || { _syncpair_log "syncpair_start: no folder $dir"; return 1; }
        _syncpair_path[$side]="$(cd "$dir" && pwd -P)"
        _syncpair_home[$side]="$_syncpair_dir/home-$side"
        syncthing generate --home="${_syncpair_home[$side]}" --no-default-folder \
            >"$_syncpair_dir/generate-$side.log" 2>&1 ||
            { _syncpair_log "syncthing generate failed: $(tail -n 3 "$_syncpair_dir/generate-$side.log")"; return 1; }
        _syncpair_id[$side]="$(syncthing serve --home="${_syncpair_home[$side]}" --device-id 2>/dev/null)"
        [[ "${_syncpair_id[$side]}" =~ ^[A-Z0-9-]{63}$ ]] ||
            { _syncpair_log "no device ID for side $side: ${_syncpair_id[$side]}"; return 1; }
        _syncpair_key[$side]="$(sed -n 's:.*<apikey>\([^<]*\)</apikey>.*:\1:p' "${_syncpair_home[$side]}/config.xml")"
    done
    ports="$(_syncpair_free_ports 4)" || { _syncpair_log "no free ports on 127.0.0.1"; return 1; }
    read -r gui_a gui_b listen_a listen_b <<<"$ports"
    _syncpair_gui[a]=$gui_a _syncpair_gui[b]=$gui_b
    _syncpair_listen[a]=$listen_a _syncpair_listen[b]=$listen_b
    for side in a b; do
        _syncpair_configure "$side" || { _syncpair_log "cannot write the configuration of side $side"; return 1; }
        # No proxy variables: Syncthing would dial its peer through them.
        (
            cd "${_syncpair_home[$side]}" || exit 1
            exec env -u all_proxy -u ALL_PROXY -u http_proxy -u HTTP_PROXY -u https_proxy \
                -u HTTPS_PROXY -u no_proxy -u NO_PROXY \
                HOME="${_syncpair_home[$side]}" STNOUPGRADE=1 STNORESTART=1 STNODEFAULTFOLDER=1 \
                syncthing serve --home="${_syncpair_home[$side]}" --no-browser --no-restart \
                --no-upgrade
        ) </dev/null >"$_syncpair_dir/$side.log" 2>&1 &
        _syncpair_pid[$side]=$!
        _syncpair_pstart[$side]="$(_desktop_starttime "${_syncpair_pid[$side]}")" || true
    done
    for side in a b; do
        if ! _desktop_poll 30 eval '! _syncpair_alive '"$side"' || _syncpair_rest '"$side"' GET /rest/system/ping >/dev/null 2>&1' ||
            ! _syncpair_alive "$side"; then
            _syncpair_log "Syncthing $side did not answer on 127.0.0.1:${_syncpair_gui[$side]} within 30 s"
            _syncpair_show_logs
            return 1
        fi
        if ! _syncpair_find_inner "$side"; then
            _syncpair_log "Syncthing $side answers, but its instance process is not a child of the one started"
            return 1
        fi
        _syncpair_verify "$side" || { _syncpair_show_logs; return 1; }
    done
    if ! _desktop_poll 30 _syncpair_both_connected; then
        _syncpair_log "the two Syncthing instances did not link within 30 s"
        _syncpair_show_logs
        return 1
    fi
    return 0
}

# The REST view of one side as one line of words (see syncpair_wait_in_sync).
_syncpair_state() {
    local side=$1 other
    other="$(_syncpair_other "$side")"
    _syncpair_rest "$side" GET "/rest/db/status?folder=$syncpair_folder_id" 2>/dev/null |
        _syncpair_json state needTotalItems pullErrors errors \
            globalFiles globalDirectories globalDeleted globalBytes \
            localFiles localDirectories localDeleted localBytes sequence | tr '\n' ' '
    _syncpair_rest "$side" GET "/rest/db/completion?folder=$syncpair_folder_id&device=${_syncpair_id[$other]}" 2>/dev/null |
        _syncpair_json completion needItems needDeletes | tr '\n' ' '
}

# Every file under a shared folder with a digest of its content, leaving out
# Syncthing's own marker and temporary files.
syncpair_listing() {
    (cd "$1" && find . -mindepth 1 \( -name .stfolder -o -name .stversions \) -prune -o \
        -type f ! -name '.syncthing.*.tmp' ! -name '~syncthing~*.tmp' ! -name .stignore -print0 |
        sort -z | xargs -0 -r sha256sum)
}

# Judges the states of both sides: prints why they are not in step, or
# nothing when they are.
_syncpair_judge() {
    local sa=$1 sb=$2 la=$3 lb=$4
    local -a a b
    read -r -a a <<<"$sa"
    read -r -a b <<<"$sb"
    # Fields: 0 state, 1 needTotalItems, 2 pullErrors, 3 errors, 4-7 global,
    # 8-11 local, 12 sequence, 13 completion, 14 needItems, 15 needDeletes.
    ((${#a[@]} == 16 && ${#b[@]} == 16)) || { echo "no status from both"; return; }
    [ "${a[0]}" = idle ] && [ "${b[0]}" = idle ] || { echo "not idle (${a[0]}, ${b[0]})"; return; }
    [ "${a[1]}${a[2]}${a[3]}" = 000 ] && [ "${b[1]}${b[2]}${b[3]}" = 000 ] ||
        { echo "items needed or errors"; return; }
    [ "${a[*]:4:4}" = "${b[*]:4:4}" ] || { echo "global states differ"; return; }
    [ "${a[*]:4:4}" = "${a[*]:8:4}" ] && [ "${b[*]:4:4}" = "${b[*]:8:4}" ] ||
        { echo "a local state differs from the global one"; return; }
    [ "${a[13]} ${a[14]} ${a[15]}" = "100 0 0" ] && [ "${b[13]} ${b[14]} ${b[15]}" = "100 0 0" ] ||
        { echo "the other side is not complete"; return; }
    [ "$la" = "$lb" ] || { echo "the folders hold different files"; return; }
}

# Waits until both sides are linked, idle, need nothing, agree on the global
# state, each holds all of it, and the two folders hold the same files with
# the same bytes, all unchanged for 2 s (longer than the watcher's delay, so a
# change not yet scanned cannot pass for a settled state).
#   syncpair_wait_in_sync [TIMEOUT_SECONDS]    (default 60)
syncpair_wait_in_sync() {
    local limit=${1:-60} end sa sb la lb why sig prev="" since=0
    end=$((SECONDS + limit))
    while :; do
        sa="$(_syncpair_state a)" sb="$(_syncpair_state b)"
        la="$(syncpair_listing "${_syncpair_path[a]}")" lb="$(syncpair_listing "${_syncpair_path[b]}")"
        why="$(_syncpair_judge "$sa" "$sb" "$la" "$lb")"
        [ -n "$why" ] || _syncpair_both_connected || why="not linked"
        if [ -z "$why" ]; then
            sig="$sa|$sb|$la"
            if [ "$sig" != "$prev" ]; then prev=$sig since=$SECONDS; fi
            ((SECONDS - since >= 2)) && return 0
        else
            prev=""
        fi
        if ((SECONDS >= end)); then
            _syncpair_log "not in sync after ${limit}s: ${why:-still changing}"
            _syncpair_log "  a: $sa"
            _syncpair_log "  b: $sb"
            [ "$la" = "$lb" ] || diff <(echo "$la") <(echo "$lb") | grep '^[<>]' | head -n 10 |
                sed 's/^/syncpair:   /' >&2
            return 1
        fi
        sleep 0.5
    done
}

# Cuts the link on both sides (each pauses the other device) and waits until
# both see it down.
syncpair_pause() {
    local side other
    for side in a b; do
        other="$(_syncpair_other "$side")"
        _syncpair_rest "$side" POST "/rest/system/pause?device=${_syncpair_id[$other]}" >/dev/null ||
            { _syncpair_log "side $side did not take the pause"; return 1; }
    done
    _desktop_poll 20 _syncpair_both_apart || { _syncpair_log "the link stayed up after the pause"; return 1; }
}

# Restores the link and waits until both sides are connected again.
syncpair_resume() {
    local side other
    for side in a b; do
        other="$(_syncpair_other "$side")"
        _syncpair_rest "$side" POST "/rest/system/resume?device=${_syncpair_id[$other]}" >/dev/null ||
            { _syncpair_log "side $side did not take the resume"; return 1; }
    done
    _desktop_poll 30 _syncpair_both_connected || { _syncpair_log "the link did not come back within 30 s"; return 1; }
}

# Lists the sockets of both sides' processes (monitor and instance), read
# from /proc so that no tool is needed, one a line:
#   SIDE PROTOCOL LOCAL_ADDRESS:PORT REMOTE_ADDRESS:PORT STATE loopback|OUTSIDE
# (STATE as /proc gives it, 0A = listening). Fails when a side is not running.
syncpair_sockets() {
    local side pid inodes
    for side in a b; do
        _syncpair_alive "$side" && _desktop_alive "${_syncpair_inner[$side]:-}" "${_syncpair_istart[$side]:-}" ||
            { echo "Syncthing $side is not running" >&2; return 1; }
        inodes=
        for pid in "${_syncpair_pid[$side]}" "${_syncpair_inner[$side]}"; do
            inodes+=" $(find "/proc/$pid/fd" -maxdepth 1 -type l -printf '%l\n' 2>/dev/null |
                sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p' | tr '\n' ' ')"
        done
        perl -e '
            my ($side, $inodes) = @ARGV;
            my %mine = map { $_ => 1 } split " ", $inodes;
            sub show {
                my ($hex, $port) = split /:/, shift;
                my $addr = length $hex == 8
                    ? join(".", reverse map { hex } unpack "(A2)4", $hex) : "[$hex]";
                return ("$addr:" . hex($port), $hex);
            }
            for my $kind (qw(tcp udp tcp6 udp6)) {
                open my $f, "<", "/proc/net/$kind" or next;
                <$f>;
                while (<$f>) {
                    my @c = split;
                    next unless $mine{$c[9]};
                    my ($local, $lhex) = show($c[1]);
                    my ($remote, $rhex) = show($c[2]);
                    my $loop = qr/^(0100007F|0000000000000000FFFF00000100007F|00000000000000000000000001000000)$/;
                    # A socket not connected anywhere has an all-zero remote end.
                    my $ok = $lhex =~ $loop && ($rhex =~ $loop || $c[2] =~ /^0+:0000$/);
                    print "$side $kind $local $remote $c[3] ", ($ok ? "loopback" : "OUTSIDE"), "\n";
                }
            }
        ' "$side" "$inodes"
    done
}

# Prints every socket of the pair that is bound to or connected with anything
# but 127.0.0.1; nothing when all stay on the loopback. Fails when a side is
# not running.
syncpair_check_loopback() {
    local all
    all="$(syncpair_sockets)" || return 1
    grep ' OUTSIDE$' <<<"$all"
    return 0
}

# Stops both instances: TERM to each monitor, which ends its instance; after
# 10 s whatever still runs is killed, the instance first. Safe to call again.
syncpair_stop() {
    local side
    for side in a b; do
        [ -n "${_syncpair_pid[$side]:-}" ] || continue
        # A start interrupted before the instance was looked up.
        [ -n "${_syncpair_inner[$side]:-}" ] || _syncpair_find_inner "$side" || true
        if _syncpair_alive "$side"; then kill -TERM "${_syncpair_pid[$side]}" 2>/dev/null || true; fi
    done
    for side in a b; do
        [ -n "${_syncpair_pid[$side]:-}" ] || continue
        _desktop_poll 10 eval '! _desktop_alive "${_syncpair_inner[$side]:-}" "${_syncpair_istart[$side]:-}"' ||
            _desktop_terminate "${_syncpair_inner[$side]}" "${_syncpair_istart[$side]}" 2
        _desktop_terminate "${_syncpair_pid[$side]}" "${_syncpair_pstart[$side]}" 5
        _syncpair_pid[$side]='' _syncpair_inner[$side]=''
    done
    return 0
}

# The folder of a side and the files of the pair, for the tests.
syncpair_path() { echo "${_syncpair_path[$1]}"; }
syncpair_device_id() { echo "${_syncpair_id[$1]}"; }
