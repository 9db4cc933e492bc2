# shellcheck shell=bash
# Shared by the benchmarks: installing what they need, building what they
# measure, a work folder beside a virtual desktop, and writing note files.

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bench_build="$bench_root/build"
bench_bin="$bench_build/bench"

# The number of notes a counting benchmark compares with one: its first
# argument, else DEFAULT (sets n).
#   bench_notes_arg DEFAULT [ARG]
bench_notes_arg() {
    n=${2:-$1}
    if ! [[ $n =~ ^[0-9]+$ ]] || ((n < 2)); then
        echo "N must be a number more than 1" >&2
        exit 2
    fi
}

# Installs what is missing (the packages below plus any named), builds the
# program and the micro-benchmark in build/ and the probe and the floor in
# build/bench/.
bench_prepare() {
    # What building the program and the benchmarks and running them on a
    # virtual desktop takes (scripts/setup.sh installs the same for the
    # program).
    local packages=(g++ gcc cmake ninja-build qt6-base-dev libxcb1-dev xvfb openbox x11-utils
                    xdotool fonts-wine xpad libx11-dev libxdamage-dev libbenchmark-dev "$@")
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo_cmd=()
        [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
        "${sudo_cmd[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi

    # Only what is measured is built: the program and the micro-benchmark
    # (RelWithDebInfo unless the build folder says otherwise).
    if [ ! -f "$bench_build/CMakeCache.txt" ]; then
        cmake -S "$bench_root" -B "$bench_build" -G Ninja \
            -DCMAKE_BUILD_TYPE="${TACKBLOOM_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
    else
        cmake "$bench_build" >/dev/null # finds the benchmark library once it is installed
    fi
    local targets=(tackbloom)
    grep -q '^benchmark_DIR:PATH=/' "$bench_build/CMakeCache.txt" && targets+=(bench_record)
    cmake --build "$bench_build" --target "${targets[@]}"

    mkdir -p "$bench_bin"
    cc -O2 -Wall -o "$bench_bin/probe" "$bench_root/bench/probe.c" -lX11 -lXdamage
    cc -O2 -Wall -o "$bench_bin/floor" "$bench_root/bench/floor.c" -lX11
}

# Fails with a message naming the first of the tools that is missing.
#   bench_need_tools TOOL...
bench_need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "missing: $tool (bench/run.sh or scripts/setup.sh installs it)" >&2
            exit 1
        }
    done
}

# Makes $work, a folder of the benchmark's own, and loads the virtual
# desktop's functions (tests/e2e/desktop.sh); on exit `bench_on_exit` (when
# the script defines it) runs, then the desktop stops and $work goes. The
# machine may be busy with other work (builds, tests): when run as root, the
# benchmark and all it starts get a raised priority (BENCH_NICE, default
# -10; 0 leaves it alone) so that it disturbs the timings less.
#   bench_start_work NAME
bench_start_work() {
    local nice_level=${BENCH_NICE:--10}
    if [ "$(id -u)" -eq 0 ] && [ "$nice_level" != 0 ]; then
        renice -n "$nice_level" -p $$ >/dev/null
        ionice -c 2 -n 0 -p $$ 2>/dev/null || true
    fi
    work="$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")"
    # shellcheck source=../tests/e2e/desktop.sh
    source "$bench_root/tests/e2e/desktop.sh"
    trap _bench_cleanup EXIT
}

_bench_cleanup() {
    if declare -F bench_on_exit >/dev/null; then bench_on_exit; fi
    desktop_stop
    rm -rf "$work"
}

# The place of note i in pixels (sets px, py): a 40 x 25 grid, 26 px apart
# across and 25 px down, so that 1000 notes have places of their own on a
# 1280 x 800 screen (beyond that, one pixel lower per thousand).
bench_place() {
    px=$((10 + ($1 % 40) * 26))
    py=$((10 + ($1 / 40 % 25) * 25 + $1 / 1000))
}

# Tackbloom's records, at the design size (204 x 167 px). The strip width is
# 0 (as in a file that never had one), so every note has something to save:
# the program writes it as the note's width.
#   bench_make_records FOLDER N
bench_make_records() {
    local dir=$1 n=$2 i
    mkdir -p "$dir"
    for ((i = 0; i < n; i++)); do
        bench_place "$i"
        printf '%d,%d,2505,3060,"Note %d\r\nA few words to remember.",10,-2147483640,#FALSE#,0\r\n' \
            $((py * 15)) $((px * 15)) "$i" >"$dir/note$(printf %04d "$i").txt"
    done
}

# xpad's own files (as xpad writes them): a style file with the tray off and
# no wait for a tray, and per pad an info file and a content file, at the
# same places and size as the records above.
#   bench_make_xpad_home HOME N
bench_make_xpad_home() {
    local home=$1 n=$2 i id
    local dir="$home/.config/xpad"
    mkdir -p "$dir"
    cat >"$dir/default-style" <<'EOF'
decorations 0
height 300
width 300
confirm_destroy 1
edit_lock 0
sticky_on_start 0
tray_enabled 0
tray_click_configuration 1
back rgb(255,238,153)
use_back 1
text rgb(0,0,0)
use_text 1
fontname Sans 9
toolbar 1
auto_hide_toolbar 1
scrollbar 1
buttons New, Delete, Separator, Cut, Copy, Paste, Separator, Undo, Redo, Separator, Find
autostart_wait_systray 0
autostart_delay 0
autostart_new_pad 0
autostart_display_pads 2
hide_from_taskbar 0
hide_from_task_switcher 0
line_numbering 0
EOF
    for ((i = 0; i < n; i++)); do
        bench_place "$i"
        id=$(printf %06d "$i")
        printf 'width 204\nheight 167\nx %d\ny %d\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\nback rgb(238,238,236)\ntext rgb(0,0,0)\nfontname Sans 9\ncontent content-%s\n' \
            "$px" "$py" "$id" >"$dir/info-$id"
        printf 'Note %d\nA few words to remember.' "$i" >"$dir/content-$id"
    done
}
