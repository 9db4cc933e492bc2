#!/usr/bin/env bash
# End to end under Wine, on the tests' virtual desktop (Xvfb, openbox, tint2:
# Wine docks its tray icons in tint2's XEmbed tray), with the Windows build's
# portable zip and installer, in one Wine prefix:
#   - the zip and the installed folder hold the licences of Qt and of the
#     MinGW-w64 runtime;
#   - the first run from the unpacked zip: Hello.txt byte for byte as on
#     Linux, its note centred, the Startup shortcut read back through
#     IShellLinkW (readshortcut.exe);
#   - a folder of notes opened at their places, a drag and the grip, an
#     outside change taken in, a second start and --add, all written back
#     byte for byte at the end of the session (wineboot --end-session --shutdown);
#   - the tray menu adds a note, and its Exit ends the program with status 0;
#   - a note whose file is read-only, moved, then --exit: its change is kept
#     in the rescue folder and the program ends with status 0;
#   - the note menu's Note Color paints a note and saves "color=", its Keep
#     on Top makes the note topmost as Windows sees it (topwindows.exe),
#     also when another program's window comes to the front, and a restart
#     keeps both; Find Note narrows as a query is typed and Enter brings a
#     hidden, rolled note forward, unrolled and in front;
#   - the installer, silently; the installed program keeps its notes in
#     %LOCALAPPDATA%\Tackbloom\Notes; an install over the running copy and
#     the uninstaller have it save its notes and end first; the uninstaller
#     keeps the notes.
#
#   tests/windows/e2e.sh BUILD_DIR      (scripts/windows.sh e2e runs it)
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?usage: e2e.sh BUILD_DIR}" && pwd)"
source "$here/../e2e/desktop.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$build/tackbloom-$version-windows-x64.zip"
setup="$build/tackbloom-$version-setup.exe"
readshortcut="$build/tests/windows/readshortcut.exe"
topwindows="$build/tests/windows/topwindows.exe"
for f in "$zip" "$setup" "$readshortcut" "$topwindows"; do
  [ -f "$f" ] || { echo "missing $f (scripts/windows.sh package builds it)" >&2; exit 1; }
done

export WINEPREFIX="${WINEPREFIX:-$build/wine}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's user folders (Wine spells the Startup folder "StartUp").
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
startup="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/StartUp"
local_app_data="$user_dir/AppData/Local"

work="$(mktemp -d "${TMPDIR:-/tmp}/tackbloom-wine-e2e.XXXXXX")"
checks=0 failures=0
finish() {
  wineserver -k 2>/dev/null || true
  desktop_stop
  rm -rf "$work"
}
trap finish EXIT

pass() { checks=$((checks + 1)); echo "ok    $*"; }
fail() {
  checks=$((checks + 1)) failures=$((failures + 1))
  echo "FAIL  $*"
  # What the desktop shows then.
  note_windows | sed 's/^/        window /'
}
skipped=0
skip() { skipped=$((skipped + 1)); echo "SKIP  $*"; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; return 1; fi; }
# Polls a command for up to SECONDS.
within() {
  local limit=$1 end
  shift
  end=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.2
  done
}
same_bytes() { cmp -s "$1" "$2"; }
# The file holds exactly this line; when not, shows what it holds.
holds_line() {
  grep -qx "$2" "$1" && return 0
  echo "        $1 holds: $(tr '\r' '|' <"$1" 2>/dev/null | head -c 300)"
  return 1
}

# The licences of Qt and of the MinGW-w64 runtime beside the program.
licences_in() {
  grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$1/licences/LGPL-3.txt" &&
    grep -q "Upstream-Name: qtbase" "$1/licences/Qt.txt" &&
    grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$1/licences/MinGW-w64-GCC-runtime.txt" &&
    grep -q "winpthreads" "$1/licences/MinGW-w64-runtime-and-winpthreads.txt"
}

# A program folder unpacked from the zip.
unpack() {
  mkdir -p "$work/$1"
  (cd "$work/$1" && cmake -E tar xf "$zip")
  echo "$work/$1/Tackbloom"
}

# Starts the program in a folder; sets pid (the Wine loader, which ends with
# the program and returns its status).
start() {
  local dir=$1
  shift
  (cd "$dir" && exec wine ./tackbloom.exe "$@") >>"$work/program.log" 2>&1 &
  pid=$!
}
# The same, with the program's move log (where Wine reports its windows and
# what the program makes of it) in moves.log. Wine keeps Linux's QT_
# variables from Windows programs and hands on WINEQT_NAME as QT_NAME; Qt
# logs to the debugger without a console, to standard error when forced.
start_logging_moves() {
  local dir=$1
  shift
  (cd "$dir" && WINEQT_LOGGING_RULES="tackbloom.moves.debug=true" WINEQT_FORCE_STDERR_LOGGING=1 \
    exec wine ./tackbloom.exe "$@") >>"$work/moves.log" 2>&1 &
  pid=$!
}
#   show_moves [LOG]      (moves.log unless another log is named)
show_moves() {
  echo "        the move log:"
  grep 'tackbloom.moves' "${1:-$work/moves.log}" | sed 's/^/        /'
}
running() { kill -0 "$pid" 2>/dev/null; }
# Waits for the program to end; sets status.
ended() {
  status=""
  within "${1:-20}" eval '! running' || return 1
  wait "$pid"
  status=$?
  return 0
}

# The running program's visible windows off the panel, "x y width height"
# each, sorted (Wine gives each X window the process's id).
note_windows() {
  local w
  running || return 0
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | awk '
      /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
      END { if (y < 760 && w > 40) print x, y, w, h }'
  done | sort -n
}
windows_are() { [ "$(note_windows)" = "$1" ]; }
window_count_is() { [ "$(note_windows | grep -c .)" = "$1" ]; }
# The tray icon: a small window inside the panel (Wine's explorer.exe docks
# the program's icon there).
tray_icon_middle() {
  local w geometry
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    geometry=$(xwininfo -id "$w" 2>/dev/null | awk '
      /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
      END { if (y >= 760 && w <= 48) print x + int(w / 2), y + int(h / 2) }')
    [ -n "$geometry" ] && { echo "$geometry"; return 0; }
  done
  return 1
}
# Wine 8 docks the icon as an X window of explorer.exe inside the tray, and
# in about half the runs keeps the wrong place for it: the screen's top left
# corner, taken from a configure event it reads after the tray has already
# moved the window in (its trace shows the window at -8,-764 in the tray's
# slot at 8,764). Clicks on the icon then fall outside where Wine thinks the
# icon is and are dropped: the icon's window gets no mouse message at all.
# Moving the window in its slot and back gives Wine the real place again.
tray_icon_replace() {
  local w
  for w in $(xdotool search --class explorer.exe 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | awk '/Absolute upper-left Y/ {y = $NF} /^ *Width:/ {w = $NF}
      END { exit !(y >= 760 && w <= 48) }' || continue
    xdotool windowmove "$w" 1 0 && xdotool windowmove "$w" 0 0
  done
}
# Logoff: every program is asked to end. --shutdown: without it wineboot goes
# on to start the Startup folder's programs again, as at a logon.
end_session() { wineboot --end-session --shutdown >/dev/null 2>&1; }
park_pointer() { xdotool mousemove 1270 10; }

# A drag with the left button from X1 Y1 to X2 Y2, through Windows's own
# move or size loop. Wine's loop now and then (about one drag in ten on a
# loaded machine) misses the release and goes on following the pointer, as
# if the button were still down; a user then clicks to let go. So: after
# the release the pointer is nudged, and if a note follows, it goes back to
# where the button came up and clicks there, which ends the loop in place.
#   drag X1 Y1 X2 Y2
drag() {
  local before
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.3 mousemove "$3" "$4" sleep 0.6 mouseup 1
  sleep 0.5
  before="$(note_windows | sort)"
  xdotool mousemove $(($3 + 3)) $(($4 + 3))
  sleep 0.4
  if [ "$(note_windows | sort)" != "$before" ]; then
    echo "        Wine's move loop missed the release: ended with a click where it came"
    xdotool mousemove "$3" "$4" sleep 0.3 click 1
    sleep 0.5
  fi
  park_pointer
}

record() { printf '%s\r\n' "$1"; }

desktop_start || exit 1
wineserver -p 2>/dev/null || true

# -- First run from the unpacked zip: in a folder whose name has a space.
echo "== first run"
rm -f "$startup/Shortcut to Tackbloom.lnk"
app="$(unpack "first run")"
check "the zip holds the licences" licences_in "$app"
start "$app"
check "Hello.txt written" within 30 test -s "$app/Notes/Hello.txt"
record '6000,9600,2550,3435,"Enjoy your Tackbloom from Larkspur Softworks (www.larkspursoft.example).'$'\r\n\r\n''You will see a small icon in your system tray, which you can click on to add notes and control them as a group.'$'\r\n\r\n''Individual notes can be controlled by the '"'?'"' menu.  Please visit our web site occasionally for updates ... thanks!"' >"$work/hello.expected"
check "Hello.txt byte for byte as on Linux" same_bytes "$app/Notes/Hello.txt" "$work/hello.expected"
# 3435 x 2550 twips, in the middle of the 1280 x 800 screen.
check "the welcome note centred, 229 x 170" within 15 windows_are "640 400 229 170"
check "the Startup shortcut made" within 10 test -f "$startup/Shortcut to Tackbloom.lnk"
app_win="$(winepath -w "$app")"
(cd "$startup" && wine "$(winepath -w "$readshortcut")" "Shortcut to Tackbloom.lnk") | tr -d '\r' >"$work/link.txt"
sed 's/^/        /' "$work/link.txt"
check "its target is the program file" grep -qxF "target=$app_win\\tackbloom.exe" "$work/link.txt"
check "its working folder is the program folder" grep -qxF "workdir=$app_win" "$work/link.txt"
end_session
check "the end of the session ends the program" ended 20
check "... with status 0" test "${status:-1}" = 0
check "the welcome note saved whole at the end" \
  grep -q $'thanks!",10,0,#FALSE#,3435\r$' "$app/Notes/Hello.txt"
check "... from where it was" grep -q '^6000,9600,2550,3435,"Enjoy' "$app/Notes/Hello.txt"

# -- A folder of notes: places, a drag, the grip, an outside change, a
# second start and --add, written back at the end of the session.
echo "== a folder of notes"
app="$(unpack "notes")"
mkdir -p "$app/Notes"
record '3000,3000,3000,4500,"alone",10,-2147483640,#FALSE#,4500' >"$app/Notes/alone.txt"
record '6000,12000,1500,3000,"untouched",12,255,#FALSE#,3000' >"$app/Notes/untouched.txt"
record '1500,10500,1800,3000,"sized",10,-2147483640,#FALSE#,3000' >"$app/Notes/sized.txt"
record '9000,1500,1500,3000,"changed outside",10,-2147483640,#FALSE#,3000' >"$app/Notes/outside.txt"
cp -a "$app/Notes" "$work/notes-before"
start_logging_moves "$app"
park_pointer
check "four notes at their places" within 30 windows_are "$(printf '%s\n' \
  "100 600 200 100" "200 200 300 200" "700 100 200 120" "800 400 200 100" | sort -n)"
# The band at the top of "alone" (200,200 300x200), dragged by 100,50.
# Wine's move loop reads the button as it handles each motion: the pointer
# rests before the release.
drag 230 208 330 258
check "a drag moves the note" within 5 eval 'note_windows | grep -qx "300 250 300 200"'
# The grip of "sized" (700,100 200x120), bottom right, dragged by 48,38.
drag 892 212 940 250
check "the grip sizes the note" within 5 eval 'note_windows | grep -qx "700 100 248 158"'
# Another program rewrites a note: the note takes it in and keeps it.
record '9000,1500,1500,3000,"rewritten by another program",10,-2147483640,#FALSE#,3000' >"$work/outside.new"
cp "$work/outside.new" "$app/Notes/outside.txt.tmp" && mv "$app/Notes/outside.txt.tmp" "$app/Notes/outside.txt"
record '12000,15000,1500,3000,"arrived",10,-2147483640,#FALSE#,3000' >"$app/Notes/arrived.txt"
# It lies below the screen's bottom: it comes up into reach.
check "a note file put in the folder opens" within 15 eval 'note_windows | grep -q "^1000 [0-9]* 200 100$"' 
# A second start hands its request to the running copy and ends.
second=$(
  cd "$app" || exit
  timeout 30 wine ./tackbloom.exe >/dev/null 2>&1
  echo $?
)
check "a second start ends with status 0" test "$second" = 0
check "... and the first copy still runs" running
(cd "$app" && timeout 30 wine ./tackbloom.exe --add "from a second start" >/dev/null 2>&1)
check "--add adds a note in the running copy" within 15 eval \
  'grep -l "from a second start" "$app"/Notes/*.txt >/dev/null 2>&1 || window_count_is 6'
end_session
check "the end of the session ends the program" ended 20
check "... with status 0" test "${status:-1}" = 0
check "an untouched note written back byte for byte" same_bytes "$app/Notes/untouched.txt" "$work/notes-before/untouched.txt"
check "the outside change kept" same_bytes "$app/Notes/outside.txt" "$work/outside.new"
check "the drag saved exactly" holds_line "$app/Notes/alone.txt" $'3750,4500,3000,4500,"alone",10,-2147483640,#FALSE#,4500\r' ||
  show_moves
check "the grip saved exactly" holds_line "$app/Notes/sized.txt" $'1500,10500,2370,3720,"sized",10,-2147483640,#FALSE#,3720\r' ||
  show_moves
check "the added note saved" grep -lq "from a second start" "$app"/Notes/*.txt

# -- The tray menu: Add Note, then Exit.
echo "== the tray"
start "$app"
park_pointer
check "the notes open again" within 30 window_count_is 6
icon=""
within 15 eval 'icon=$(tray_icon_middle)' || true
check "the tray icon docked in the panel" test -n "$icon"
# Pops up the tray menu with a left click on the icon and clicks the item
# ROW pixels below the menu's top (the menu is not given the keyboard under
# Wine, so its access keys do not reach it).
#   tray_choose ROW|bottom
# A popup menu carries no process id: it is the new window on the desktop.
popups() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    echo "$w $(xwininfo -id "$w" 2>/dev/null | awk '
      /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END { print x, y, w, h }')"
  done | sort
}
tray_choose() {
  local before popup x y w h
  before="$(popups)"
  # New windows as tall as a menu: the icon's tooltip is a new window too.
  new_menus() { popups | grep -vxF "$before" | awk '$5 >= 60'; }
  # Clicked again, seconds apart (never a double-click), should Wine still
  # have dropped the click.
  local clicks
  for clicks in 1 2 3; do
    tray_icon_replace
    # shellcheck disable=SC2086 # "X Y"
    xdotool mousemove $icon click 1
    within 4 eval '[ -n "$(new_menus)" ]' && break
  done
  if [ -z "$(new_menus)" ]; then
    desktop_screenshot "$build/e2e-tray-menu.png" || true
    echo "        no menu popped up (the desktop then: $build/e2e-tray-menu.png)"
    return 1
  fi
  popup="$(new_menus | head -1 | cut -d' ' -f2-)"
  echo "        menu at $popup (clicks: $clicks)"
  read -r x y w h <<<"$popup"
  if [ "$1" = bottom ]; then y=$((y + h - 14)); else y=$((y + $1)); fi
  xdotool mousemove $((x + w / 3)) "$y" click 1
  sleep 0.5
  park_pointer
}
# Moving the icon's window does not always win against the tray's own
# configure events (one run in seven here, three clicks apart): a run where
# no menu pops up says so and skips the menu's checks, which stay failures
# once the menu is there.
if [ -n "$icon" ]; then
  # Add Note is the third item, Exit the last.
  if ! tray_choose 57; then
    skip "the tray menu (Wine dropped the clicks on its icon)"
  else
    check "the tray menu adds a note" within 10 window_count_is 7
    if ! tray_choose bottom; then
      skip "the tray menu's Exit (Wine dropped the clicks on its icon)"
    else
      check "the tray menu's Exit ends the program" ended 20
      check "... with status 0" test "${status:-1}" = 0
      check "every note saved: the added one is a file" test "$(find "$app/Notes" -name '*.txt' | grep -c .)" = 7
    fi
  fi
fi
running && { end_session; ended 20; }

# -- A note that cannot be saved at Exit: its file is read-only. Its change
# goes to the rescue folder, and the program still ends with status 0.
echo "== a read-only note at Exit"
app="$(unpack "read-only")"
mkdir -p "$app/Notes"
record '3000,3000,3000,4500,"kept read-only",10,-2147483640,#FALSE#,4500' >"$app/Notes/locked.txt"
cp "$app/Notes/locked.txt" "$work/locked.before"
# Wine shows a file its user may not write as one with the read-only
# attribute, which Windows's own calls then honour.
chmod a-w "$app/Notes/locked.txt"
rm -rf "$local_app_data/Tackbloom/unsaved"
start "$app"
park_pointer
check "the read-only note opens" within 30 windows_are "200 200 300 200"
drag 230 208 330 258
check "a drag moves it" within 5 windows_are "300 250 300 200"
stopped=$(
  cd "$app" || exit
  timeout 60 wine ./tackbloom.exe --exit >/dev/null 2>&1
  echo $?
)
check "--exit answers with status 0" test "$stopped" = 0
check "the program ends" ended 30
check "... with status 0: the note was kept" test "${status:-1}" = 0
check "the note's file is as it was" same_bytes "$app/Notes/locked.txt" "$work/locked.before"
rescued() {
  grep -lqx $'3750,4500,3000,4500,"kept read-only",10,-2147483640,#FALSE#,4500\r' \
    "$local_app_data"/Tackbloom/unsaved/*/*.txt 2>/dev/null && return 0
  echo "        the rescue folder holds: $(cd "$local_app_data/Tackbloom" 2>/dev/null && find unsaved 2>/dev/null | tr '\n' ' ')"
  return 1
}
check "its moved place kept in %LOCALAPPDATA%\\Tackbloom\\unsaved" rescued
chmod u+w "$app/Notes/locked.txt"
rm -rf "$local_app_data/Tackbloom/unsaved"

# -- Note colours, Keep on Top and Find Note. Whether a note is kept on top
# is read from Windows itself (topwindows.exe): Wine hands a captionless
# tool window to the window manager only once it has been active, so X
# shows it for some notes and not for others.
echo "== colour, keep on top, Find Note"
app="$(unpack "colours")"
mkdir -p "$app/Notes"
# At 200,200 (200 x 100), 500,200, 800,200 (240 x 150 each), and a rolled
# one at 500,350 under where the Find Note window opens.
dark_rec='3000,3000,1500,3000,"dark and on top",10,-2147483640,#FALSE#,3000,"color=dark","ontop=1"'
paint_rec='3000,7500,2250,3600,"colour me",10,-2147483640,#FALSE#,3600'
plain_rec='3000,12000,2250,3600,"plain",10,-2147483640,#FALSE#,3600'
rolled_rec='5250,7500,2250,3600,"Rolled'$'\r\n''the secret word",10,-2147483640,#TRUE#,3600'
record "$dark_rec" >"$app/Notes/dark.txt"
record "$paint_rec" >"$app/Notes/paint.txt"
record "$plain_rec" >"$app/Notes/plain.txt"
record "$rolled_rec" >"$app/Notes/rolled.txt"
cp -a "$app/Notes" "$work/colours-before"

# The shown top-level windows as Windows orders them, the front one first:
# "X Y WIDTH HEIGHT topmost|normal TITLE".
windows_list() { wine "$(winepath -w "$topwindows")" list 2>/dev/null | tr -d '\r'; }
# Whether Windows keeps the window at "X Y WIDTH HEIGHT" topmost or normal.
#   kept_as topmost|normal GEOMETRY...
kept_as() {
  local want=$1 list g
  shift
  list="$(windows_list)"
  for g in "$@"; do
    awk -v g="$g" -v want="$want" '$1 " " $2 " " $3 " " $4 == g { found = 1; ok = $5 == want }
      END { exit !(found && ok) }' <<<"$list" && continue
    echo "        Windows's windows: $(tr '\n' ';' <<<"$list")"
    return 1
  done
}
# Whether the window at FRONT comes before the one at BACK in Windows's order.
ahead_of() {
  windows_list | awk -v a="$1" -v b="$2" '{ g = $1 " " $2 " " $3 " " $4 }
    g == a && !ia { ia = NR } g == b && !ib { ib = NR } END { exit !(ia && ib && ia < ib) }'
}
# The colours of the screen (#RRGGBB) at the points "X Y" given, one a line.
pixels() {
  local p
  for p in "$@"; do
    timeout 30 import -display "$DISPLAY" -window root -crop "1x1+${p% *}+${p#* }" -depth 8 txt:- 2>/dev/null |
      grep -o '#[0-9A-F]\{6\}' | head -1
  done
}
# Each point "X Y" shows its colour: pixels_are POINT COLOUR [POINT COLOUR]...
pixels_are() {
  local points=() want="" got
  while (($# >= 2)); do
    points+=("$1") want+="$2 "
    shift 2
  done
  got="$(pixels "${points[@]}" | tr '\n' ' ')"
  [ "$got" = "$want" ] && return 0
  last_pixels="$got"
  return 1
}
show_pixels() { echo "        the screen shows: $last_pixels"; }
# The note's file comes to hold exactly this line within 5 s (a note is
# saved a moment after a change).
saved_as() { within 5 grep -qxF -- "$2" "$1" || holds_line "$1" "$2"; }
# The note menu popped up at X Y (its top left corner): "WINDOW X Y WIDTH HEIGHT".
menu_at() { popups | awk -v x="$1" -v y="$2" '$2 == x && $3 == y && $5 >= 60'; }
# Another menu beside it, right of its left edge: its submenu. (A note the
# click made active may come into the window manager's hands: a frame of
# the note's own size then appears, at the note's left edge.)
submenu_of() { popups | awk -v x="$1" -v y="$2" '$2 > x && !($2 == x && $3 == y) && $5 >= 60' | grep -vxF "$3"; }
# Opens the note menu with a click on the '?' of the note at X Y and presses
# KEY, then SUBKEY once KEY's submenu is open; waits until the menu has
# closed. (Unlike the tray's, this menu has the keyboard under Wine: the
# click made the note the active window.)
#   note_menu X Y KEY [SUBKEY]
note_menu() {
  local mx=$(($1 + 8)) my=$(($2 + 8)) before
  before="$(popups)"
  xdotool mousemove "$mx" "$my" click 1
  if ! within 5 eval '[ -n "$(menu_at "$mx" "$my")" ]'; then
    echo "        no note menu after a click on '?'"
    park_pointer
    return 1
  fi
  xdotool key "$3"
  if [ -n "${4:-}" ]; then
    if ! within 5 eval '[ -n "$(submenu_of "$mx" "$my" "$before")" ]'; then
      echo "        no submenu after $3"
      xdotool key Escape Escape
      park_pointer
      return 1
    fi
    xdotool key "$4"
  fi
  park_pointer
  within 5 eval '[ -z "$(menu_at "$mx" "$my")" ]' || { echo "        the menu stayed open"; return 1; }
}
# The Find Note window's last complete list, from the program's own account
# of it: the count's text, then each row ("FIRST LINE | STATES"), sorted.
find_list() {
  tr -d '\r' <"$work/find.log" | awk '
    /^tackbloom\.find: list: / { sub(/^tackbloom\.find: list: /, ""); sub(/ \| query:.*/, "")
                                 head = $0; n = 0; open = 1; next }
    open && /^tackbloom\.find: row: / { sub(/^tackbloom\.find: row: /, ""); sub(/ \| $/, ""); rows[++n] = $0; next }
    open && /^tackbloom\.find: end$/ { open = 0; last = head "\n"
                                       for (i = 1; i <= n; i++) last = last rows[i] "\n" }
    END { printf "%s", last }' | { IFS= read -r head; echo "$head"; LC_ALL=C sort; }
}
#   find_list_is COUNT_TEXT ROW...
find_list_is() {
  local want
  want="$(printf '%s\n' "$1"; shift; printf '%s\n' "$@" | LC_ALL=C sort)"
  [ "$(find_list)" = "$want" ]
}
show_find_list() { echo "        the list: $(find_list | tr '\n' ';')"; }
# The Find Note window's place and size as Windows has them.
find_geometry() { windows_list | awk '/ Find Note$/ { print $1, $2, $3, $4; exit }'; }

# With the move log too: Keep on Top can have Wine report a note somewhere
# it is not.
(cd "$app" && WINEQT_LOGGING_RULES="tackbloom.find.info=true;tackbloom.moves.debug=true" \
  WINEQT_FORCE_STDERR_LOGGING=1 \
  exec wine ./tackbloom.exe) >>"$work/find.log" 2>&1 &
pid=$!
park_pointer
check "four notes open" within 30 window_count_is 4
check "the dark note drawn dark" within 10 pixels_are "260 218" "#3B3D40" || show_pixels
check "Windows keeps the note with ontop=1 topmost" within 10 kept_as topmost "200 200 200 100"
check "... and the others not" kept_as normal "500 200 240 150" "800 200 240 150" "500 350 240 16"

# Green by the note menu's access keys: the '?' picture's ground (its top
# left pixel), the note's ground and its text box.
check "the note menu's Note Color, Green" note_menu 500 200 n g
check "... paints the note green" within 5 pixels_are \
  "500 200" "#C6EFA8" "503 280" "#C6EFA8" "600 300" "#E4F7D6" || show_pixels
check "... and is saved as color=green" saved_as "$app/Notes/paint.txt" "$paint_rec,\"color=green\""$'\r'
check "the note menu's Keep on Top" note_menu 500 200 t
check "... has Windows keep the note topmost" within 10 kept_as topmost "500 200 240 150" ||
  show_moves "$work/find.log"
check "... saved as ontop=1" saved_as "$app/Notes/paint.txt" "$paint_rec,\"color=green\",\"ontop=1\""$'\r'
check "... and leaves the other notes as they were" kept_as normal "800 200 240 150" "500 350 240 16"

# Another program's window brought to the front over all the notes: Windows
# puts it over the plain notes, below the two kept on top. (On the screen
# Wine 8 shows every note over it: it restacks an X window only when it
# comes first in Windows's order, which a note not kept on top never does
# here; so the screen shows only that the notes kept on top stay visible.)
wine "$(winepath -w "$topwindows")" cover 150 150 1000 350 8 >/dev/null 2>&1 &
cover_pid=$!
check "another program's window comes up over the notes" within 10 eval \
  'windows_list | grep -q "^150 150 1000 350 normal cover$" && pixels_are "170 400" "#FF0000"'
check "... Windows puts it over the notes not kept on top" eval \
  'ahead_of "150 150 1000 350" "800 200 240 150" && ahead_of "150 150 1000 350" "500 350 240 16"'
check "... and keeps both notes kept on top over it" eval \
  'ahead_of "200 200 200 100" "150 150 1000 350" && ahead_of "500 200 240 150" "150 150 1000 350"'
check "... which show over it on the screen" pixels_are "260 218" "#3B3D40" "503 280" "#C6EFA8" || show_pixels
wait "$cover_pid"

# Every note hidden; Find Note lists them, narrows as a query is typed,
# and Enter brings the hidden, rolled note forward.
(cd "$app" && timeout 30 wine ./tackbloom.exe --show-hide >/dev/null 2>&1)
check "--show-hide hides every note" within 10 window_count_is 0
(cd "$app" && timeout 30 wine ./tackbloom.exe --find "" >/dev/null 2>&1)
check "--find opens the Find Note window" within 15 eval '[ -n "$(find_geometry)" ]'
check "... listing every note, hidden" within 5 find_list_is "4 notes" \
  "colour me | hidden" "dark and on top | hidden" "plain | hidden" "Rolled | hidden, rolled up" || show_find_list
# Shown with the keyboard on Windows's side, it gets no X input focus when
# no Wine window had it (the focus stays with the window manager's own
# window): the user's click into its field gives it that.
read -r fx fy fw _ <<<"$(find_geometry)"
xdotool mousemove $((fx + fw / 2)) $((fy + 35)) click 1
park_pointer
xdotool type --delay 60 'sec'
check "typing narrows the list" within 5 find_list_is "1 of 4 notes" "Rolled | hidden, rolled up" || show_find_list
xdotool type --delay 60 'ret'
check "... to the note that holds the query" within 5 find_list_is "1 of 4 notes" "Rolled | hidden, rolled up" || show_find_list
# A place inside both the Find Note window and the rolled note's full size.
check "the Find Note window lies over the rolled note's place" pixels_are "620 460" "#FFFFFF" || show_pixels
found_at="$(find_geometry)"
xdotool key Return
# (note_windows lists the X windows that are mapped and viewable.)
check "Enter maps the note's window, unrolled, at its place" within 10 eval 'note_windows | grep -qx "500 350 240 150"'
check "... in front of the Find Note window, as Windows orders them" ahead_of "500 350 240 150" "$found_at"
check "... and on the screen" within 5 pixels_are "620 460" "#FFFFC0" || show_pixels
check "... the other notes stay hidden" window_count_is 2
# The match is selected in the note: a key typed replaces it.
xdotool type --delay 60 'Q'
(cd "$app" && timeout 30 wine ./tackbloom.exe --exit >/dev/null 2>&1)
check "--exit ends the program" ended 20
check "... with status 0" test "${status:-1}" = 0
check "the coloured note saved with its colour and kept on top" \
  holds_line "$app/Notes/paint.txt" "$paint_rec,\"color=green\",\"ontop=1\""$'\r'
check "the found note saved unrolled, the typed key in the match's place" same_bytes "$app/Notes/rolled.txt" \
  <(record '5250,7500,2250,3600,"Rolled'$'\r\n''the Q word",10,-2147483640,#FALSE#,3600')
check "the dark note written back byte for byte" same_bytes "$app/Notes/dark.txt" "$work/colours-before/dark.txt"
check "the plain note written back byte for byte" same_bytes "$app/Notes/plain.txt" "$work/colours-before/plain.txt"

# A restart keeps the colour and both notes kept on top.
cp -a "$app/Notes" "$work/colours-after"
start "$app"
park_pointer
check "after a restart the four notes open" within 30 window_count_is 4
check "... the coloured note green" within 10 pixels_are "500 200" "#C6EFA8" "600 300" "#E4F7D6" || show_pixels
check "... Windows keeps both notes topmost" within 10 kept_as topmost "200 200 200 100" "500 200 240 150"
check "... and the others not" kept_as normal "800 200 240 150" "500 350 240 150"
(cd "$app" && timeout 30 wine ./tackbloom.exe --exit >/dev/null 2>&1)
check "--exit ends it again" ended 20
check "every note written back byte for byte" diff -r "$work/colours-after" "$app/Notes"

# -- The installer, silently; the installed copy; the uninstaller.
echo "== the installer"
programs="$local_app_data/Programs/Tackbloom"
rm -f "$startup/Shortcut to Tackbloom.lnk"
rm -rf "$local_app_data/Tackbloom" "$programs"
wine "$(winepath -w "$setup")" /S >>"$work/program.log" 2>&1
check "the installer puts the program in %LOCALAPPDATA%\\Programs\\Tackbloom" \
  within 30 test -f "$programs/tackbloom.exe"
check "... with its platform plugin" test -f "$programs/platforms/qwindows.dll"
check "... and the licences" licences_in "$programs"
check "... marked as installed" test -f "$programs/tackbloom-installed.txt"
check "... and its uninstaller" within 10 test -f "$programs/uninstall.exe"
check "the Startup shortcut made by the installer" within 10 test -f "$startup/Shortcut to Tackbloom.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tackbloom'
check "an Uninstall entry for the current user" eval "wine reg query '$key' /v UninstallString 2>/dev/null | grep -q uninstall.exe"
start "$programs"
check "the installed copy keeps its notes in %LOCALAPPDATA%\\Tackbloom\\Notes" \
  within 30 test -s "$local_app_data/Tackbloom/Notes/Hello.txt"
check "... and none beside itself" test ! -e "$programs/Notes" || ls -laR "$programs/Notes"
within 15 window_count_is 1
# Installed again over the running copy: the installer has it save its
# notes and end before it replaces its files.
installed=$(timeout 60 wine "$(winepath -w "$setup")" /S >>"$work/program.log" 2>&1; echo $?)
check "an install over the running copy succeeds" test "$installed" = 0
check "... having ended that copy first" ended 5
check "... which ended with status 0" test "${status:-1}" = 0
check "... and the program is in place" test -f "$programs/tackbloom.exe"
# Uninstalled while the program runs, with a note added and another
# rewritten through its file: they are saved, and the program ends first.
start "$programs"
check "the installed copy starts again" within 30 window_count_is 1
(cd "$programs" && timeout 30 wine ./tackbloom.exe --add "added before the uninstall" >/dev/null 2>&1)
check "a note added to the installed copy" within 15 window_count_is 2
record '4500,4500,3000,3000,"rewritten before the uninstall",10,-2147483640,#FALSE#,3000' >"$work/hello.new"
cp "$work/hello.new" "$local_app_data/Tackbloom/Notes/Hello.txt.tmp" &&
  mv "$local_app_data/Tackbloom/Notes/Hello.txt.tmp" "$local_app_data/Tackbloom/Notes/Hello.txt"
check "the note rewritten outside moves to its new place" within 15 eval \
  'note_windows | grep -qx "300 300 200 200"'
wine "$(winepath -w "$programs/uninstall.exe")" /S >>"$work/program.log" 2>&1
check "the uninstaller ends the running program" ended 30
check "... with status 0" test "${status:-1}" = 0
check "the uninstaller removes the program" within 30 test ! -e "$programs/tackbloom.exe"
check "... every file of it" within 10 test ! -e "$programs" || ls -la "$programs"
# The uninstaller runs on from a copy of itself and removes the program's
# folder before the shortcut and the Uninstall entry: each is waited for.
check "... the Startup shortcut" within 10 test ! -e "$startup/Shortcut to Tackbloom.lnk"
check "... and its Uninstall entry" within 10 eval "! wine reg query '$key' >/dev/null 2>&1"
check "the notes stay" test -d "$local_app_data/Tackbloom/Notes"
check "... the one rewritten outside as it was written" \
  same_bytes "$local_app_data/Tackbloom/Notes/Hello.txt" "$work/hello.new"
check "... and the added one saved" grep -lq "added before the uninstall" "$local_app_data"/Tackbloom/Notes/*.txt

echo "$((checks - failures)) of $checks checks passed$( ((skipped)) && echo ", $skipped skipped")"
if ((failures)); then
  echo "--- the program's output:"
  tail -n 40 "$work/program.log"
  exit 1
fi
