#!/usr/bin/env bash
# Plays the real SDL build on a virtual X display the way a player would: starts it
# from a copy of the game folder, reads the screen with xwd, presses keys and clicks
# with xdotool, and checks the event log and the exit code.
#
#   tests/e2e/run_e2e.sh GAME_DIR [PAD_TEST_PROGRAM]
#
# GAME_DIR holds zelvar, libtovik.so, zelvar-level and font_1.dat. PAD_TEST_PROGRAM is
# the program built with the scripted pad (zelvar-pad-test); without it the gamepad
# part is skipped. The test writes its
# own level1.dat (so what it sees does not depend on how the shipped level begins) and
# a small g_help.dat when the folder has none.
set -euo pipefail

game_dir=$(cd "${1:?usage: run_e2e.sh GAME_DIR [PAD_TEST_PROGRAM]}" && pwd)
pad_program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
screen="python3 $here/screen.py"

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xwd >/dev/null || need+=(x11-apps)
command -v openbox >/dev/null || need+=(openbox)
command -v setxkbmap >/dev/null || need+=(x11-xkb-utils)
command -v xwininfo >/dev/null || need+=(x11-utils)
if ((${#need[@]})); then
  echo "installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/zelvar-e2e-XXXXXX)
# A sound output that always opens and plays nowhere; the sound section picks its own.
export SDL_AUDIODRIVER=dummy
game_pid=""
source "$here/display_setup.sh"
cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

start_display 640x480

source "$here/fixture_level.sh"

# A copy of the game folder to run in; "nofont" and "nolevel" leave those files out.
# The level's player stands at (1500, $2), by default 1500; $3 is its wall.
make_folder() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$game_dir/zelvar" "$game_dir/libtovik.so" "$dir/"
  [[ "$1" == nofont ]] || cp "$game_dir/font_1.dat" "$dir/"
  if [[ -f "$game_dir/g_help.dat" ]]; then
    cp "$game_dir/g_help.dat" "$dir/"
  else
    printf 'Zelvar help\r\nW, A, S, D: walk\r\nESC: menu\r\n' >"$work/help.txt"
    "$game_dir/zelvar-level" scramble "$work/help.txt" "$dir/g_help.dat" >/dev/null
  fi
  if [[ "$1" != nolevel ]]; then
    level_text "${2:-}" "${3:-}" >"$work/level.txt"
    "$game_dir/zelvar-level" build "$work/level.txt" "$dir/level1.dat" >/dev/null
  fi
  echo "$dir"
}

start_game() {
  cd "$1"
  ./zelvar "${@:2}" >"$1/stderr.txt" 2>&1 &
  game_pid=$!
  cd - >/dev/null
}

# Waits for the game to end; its exit code goes to rc.
finish_game() {
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
  rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
}

wait_for_log_line() {
  for _ in $(seq 300); do
    grep -qxF -- "$2" "$1/Log.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no log line '$2'"
}

window_named() {
  local id
  for id in $(xdotool search --class '' 2>/dev/null); do
    [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && { echo "$id"; return 0; }
  done
  return 1
}

shot() {
  sleep 0.4  # a few frames and ticks
  xwd -root -silent >"$work/$1.xwd"
  echo "$work/$1.xwd"
}

expect_pixels() {
  local file=$1 what=$2
  shift 2
  $screen expect "$file" "$@" || fail "$what"
}

at_least() {
  local n
  n=$($screen count "$1" "$2" "$3" "$4" "$5" "$6")
  ((n >= $7)) || fail "$8: $n pixels of $6"
}

# --- A normal run: menu, help, new game, play, F12.
dir=$(make_folder normal)
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
expected_start=$'start log\nload font passed\nbot\'s AI dll check - passed\ninside WM-CREATE
DirectDrawCreate passed\nSetCooperativeLevel passed\nCreateSurface passed\nmem_pitch=0
Create video_buffer passed\nset mouse passed\nGameInit passed\n firsttime draw mem_pitch=1280'
[[ "$(head -n 12 "$dir/Log.txt")" == "$expected_start" ]] || fail "start-up log"
window_named "Zelvar(ver 0.889)" >/dev/null || fail "no window titled Zelvar(ver 0.889)"

menu=$(shot menu)
# Faces: "Справка" 0x1111, the disabled Continue black. Bevels: light left and top,
# dark right and bottom, the top-right corner light and the bottom-left one dark.
expect_pixels "$menu" "menu buttons" 190,115=0x1111 240,55=0 245,85=0x1111 \
  100,110=0xE71C 150,100=0xE71C 200,110=0x43B3 150,120=0x43B3 \
  100,100=0xE71C 200,100=0xE71C 100,120=0x43B3 200,120=0x43B3 \
  100,40=0xE71C 250,60=0x43B3

xdotool key F1
help=$(shot help)
at_least "$help" 1 336 560 351 0xFFC0 200 "the yellow scroll hint"
at_least "$help" 0 0 639 15 0xFFFF 100 "the version line"
expect_pixels "$help" "help's back button" 600,470=0x1111
xdotool key Escape

xdotool mousemove 240 85 click 1  # "Новая игра": the menu stays, Continue lights up
menu2=$(shot menu2)
expect_pixels "$menu2" "Continue enabled after a new game" 240,55=0x1111

xdotool key Escape
play=$(shot play)
# The player at the centre, its look line straight up in red, "hp=100" at (1, 1).
expect_pixels "$play" "the look line" 320,200=0xF800 320,185=0xF800 320,260=0
at_least "$play" 1 1 60 17 0xFFFF 40 "the hp status line"

xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after F12"
[[ "$(tail -n 3 "$dir/Log.txt")" == $'mainLoop end reached\nall deleted, closing log\ntheend' ]] ||
  fail "the log's last lines"
echo "ok: normal run"

# --- Smooth motion: walking straight on for a second, frames drawn between the 50 ms
# ticks show the view in at least three places a tick (the ticks alone give 20 a
# second). The player walks up beside a tall wall whose top edge marks the view.
dir=$(make_folder smooth 1500 "1560 1600 1300 1700")
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool mousemove 240 85 click 1
sleep 0.4
xdotool key Escape
expect_pixels "$(shot smooth_start)" "the wall beside the player" 400,41=0x0C10 400,39=0
# A loaded machine may miss a refresh now and then: the best of three walks counts.
best=0
for walk in 1 2 3; do
  read -r positions reads < <(python3 "$here/view_positions.py" 1 400 0x0C10 w)
  echo "walk $walk: $positions view positions in a second ($reads reads of the screen)"
  ((positions > best)) && best=$positions
  ((best >= 60)) && break
  # Back to where the walk began.
  xdotool keydown s
  sleep 3.6
  xdotool keyup s
done
((best >= 60)) || fail "walking showed only $best view positions in a second"
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after the walk"
echo "ok: smooth walking, $best view positions in a second"

# --- Missing font: a message box naming the file, then exit 0 with "start log" alone.
dir=$(make_folder nofont)
start_game "$dir"
# A loaded machine may take several seconds to show the box: the wait ends as soon as it is up.
box=""
for _ in $(seq 300); do
  box=$(window_named "font file not found") && break
  sleep 0.1
done
[[ -n "$box" ]] || fail "no 'font file not found' message box"
grep -qF "$dir/font_1.dat" "$dir/stderr.txt" || fail "the message does not name the font's path"
xdotool windowfocus "$box" key Return
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc without a font"
[[ "$(cat "$dir/Log.txt")" == "start log" ]] || fail "log without a font"
echo "ok: missing font"

# --- Missing level: the new game gives the black screen and its log line.
dir=$(make_folder nolevel)
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool mousemove 240 85 click 1
black=$(shot black)
$screen black "$black" || fail "the screen after a failed load is not black"
grep -qE '^ loadmir oblom ret=[0-9]+$' "$dir/Log.txt" || fail "no ' loadmir oblom ret=N' line"
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after a failed load"
echo "ok: missing level"

# --- Saved games: F5 in play, F12, a new program, F9 in its menu: the same screen as
# when F5 was pressed (once the notes at the bottom have gone).
dir=$(make_folder saves)
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool mousemove 240 85 click 1  # new game
# The pointer goes where the second run clicks, while the menu ignores its movement: a
# movement read in play would turn the player.
xdotool mousemove 600 300
sleep 1
xdotool key Escape                # play
xdotool key Left Left Left        # a view of its own
sleep 0.3
xdotool key F5
sleep 3.5
saved=$(shot saved)
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after F5 and F12"
compgen -G "$dir/quick-*.sav" >/dev/null || fail "no quick save after F5"
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool click 1                   # the window takes the keyboard (no button there)
sleep 1
xdotool key F9
sleep 3.5
restored=$(shot restored)
cmp -s "$saved" "$restored" || fail "F9 after a restart does not show the screen F5 saved"
grep -q '^saved game .* loaded' "$dir/Log.txt" || fail "no 'saved game ... loaded' line"
xdotool key F12
finish_game
echo "ok: F5, F12, restart, F9"

# --- Twenty starts and quits in a row: every run exits 0 with a complete log.
dir=$(make_folder repeat)
for run in $(seq 20); do
  rm -f "$dir/Log.txt"
  start_game "$dir"
  wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
  xdotool key F12
  finish_game
  [[ "$rc" == 0 ]] || fail "exit code $rc in run $run of 20"
  [[ "$(head -n 12 "$dir/Log.txt")" == "$expected_start" ]] || fail "start-up log of run $run"
  [[ "$(tail -n 3 "$dir/Log.txt")" == $'mainLoop end reached\nall deleted, closing log\ntheend' ]] ||
    fail "the last log lines of run $run"
done
echo "ok: 20 starts and quits"

# --- A recorded game: half a minute of the shipped level 1 (walking, turning, firing,
# the menu and back with Continue), then zelvar-replay of the demo reaches the state
# the game ended in, checkpoint by checkpoint.
if [[ -f "$game_dir/level1.dat" && -x "$game_dir/zelvar-replay" ]]; then
  dir="$work/demo"
  mkdir -p "$dir"
  cp "$game_dir"/zelvar "$game_dir"/zelvar-replay "$game_dir"/libtovik.so "$game_dir"/*.dat "$dir/"
  cp "$game_dir"/scr*.bmp "$dir/" 2>/dev/null || true
  cd "$dir"
  ./zelvar --record "$work/level1.demo" >"$dir/stderr.txt" 2>&1 &
  game_pid=$!
  cd - >/dev/null
  wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
  xdotool mousemove 240 85 click 1  # new game: the briefing picture
  sleep 1
  xdotool key space                 # play
  sleep 1
  for round in 1 2 3; do
    xdotool keydown w
    sleep 2
    for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 40 0; sleep 0.2; done
    xdotool click 1 click 1 click 1
    sleep 1
    xdotool keydown d
    sleep 1
    xdotool keyup d keydown a
    sleep 1
    xdotool keyup a keyup w
    xdotool key Left Left Right
    for _ in 1 2 3; do xdotool mousemove_relative -- -60 0; sleep 0.2; done
    xdotool mousedown 1
    sleep 1
    xdotool mouseup 1
    xdotool key Escape              # the menu
    sleep 1
    xdotool mousemove 175 50 click 1  # "Продолжить игру"
    sleep 1
  done
  xdotool key F12
  finish_game
  [[ "$rc" == 0 ]] || fail "exit code $rc of the recorded game"
  grep -q '^demo written to ' "$dir/Log.txt" || fail "no 'demo written' line in the log"
  ticks=$(sed -n 's/^# \([0-9]*\) ticks.*/\1/p' "$work/level1.demo")
  ((ticks >= 400)) || fail "the demo holds only ${ticks:-no} ticks"
  grep -q '^key down W$' "$work/level1.demo" || fail "the demo has no W"
  grep -Eq '^(next-)?mouse -?[1-9]' "$work/level1.demo" || fail "the demo has no turn by the mouse"
  grep -q '^button down ' "$work/level1.demo" || fail "the demo has no fire button"
  replay_out=$("$dir/zelvar-replay" --dir "$dir" "$work/level1.demo" 2>&1) ||
    { echo "$replay_out" | tail -20; fail "the demo does not replay"; }
  echo "$replay_out" | grep -q '^demo replayed exactly' || fail "the replay did not check the end state"
  echo "ok: a recorded game of $ticks ticks replays exactly"
  passed=12
else
  echo "skipped: the recorded game (no shipped level1.dat or zelvar-replay)"
  passed=11
fi

# --- A gamepad: SDL's virtual game controller, driven by a script inside the real
# program (pad_play.txt), plugged in after the start, takes the shipped level from the
# menu into play and out again; the demo recorded meanwhile replays exactly. Then a
# hit makes the pad rumble (pad_rumble.txt), with a named pipe for the mappings file,
# and a mappings file changes the pad's buttons (pad_mappings.txt).
if [[ -f "$game_dir/level1.dat" && -x "$game_dir/zelvar-replay" && -x "$pad_program" ]]; then
  dir="$work/pad"
  mkdir -p "$dir"
  # The program with the scripted pad, in the player's program's place.
  cp "$pad_program" "$dir/zelvar"
  cp "$game_dir"/zelvar-replay "$game_dir"/libtovik.so "$game_dir"/*.dat "$dir/"
  cp "$game_dir"/scr*.bmp "$dir/" 2>/dev/null || true
  run_pad_script() {
    # Each run starts as a first game: the last run's exit save would enable Continue.
    rm -f "$dir"/*.sav
    cd "$dir"
    ZELVAR_PAD_SCRIPT="$here/$1" ./zelvar "${@:2}" >"$dir/stderr.txt" 2>&1 &
    game_pid=$!
    cd - >/dev/null
    for _ in $(seq 600); do
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.1
    done
    finish_game
    [[ "$rc" == 0 ]] || { cat "$dir/stderr.txt"; fail "exit code $rc of the pad's game ($1)"; }
    grep -qx 'pad script passed' "$dir/stderr.txt" || { cat "$dir/stderr.txt"; fail "the pad script $1"; }
  }
  run_pad_script pad_play.txt --record "$work/pad.demo"
  for line in 'key down ENTER' 'key down SPACE' 'key down W' 'key down F4' 'key down LEFT' 'key down ESC'; do
    grep -qx "$line" "$work/pad.demo" || fail "the pad's demo has no '$line'"
  done
  grep -Eq '^(next-)?mouse -?[1-9]' "$work/pad.demo" || fail "the pad's demo has no turn"
  grep -q '^button down ' "$work/pad.demo" || fail "the pad's demo has no fire button"
  replay_out=$("$dir/zelvar-replay" --dir "$dir" "$work/pad.demo" 2>&1) ||
    { echo "$replay_out" | tail -20; fail "the pad's demo does not replay"; }
  echo "$replay_out" | grep -q '^demo replayed exactly' || fail "the pad's demo did not replay exactly"
  # A named pipe in the mappings file's place must not stall the start.
  mkfifo "$dir/gamecontrollerdb.txt"
  run_pad_script pad_rumble.txt
  # A mappings file naming the pad by its GUID gives Back to its first button (A
  # without the file): that button opens the help.
  rm "$dir/gamecontrollerdb.txt"
  guid=$(sed -n 's/^pad script: attached pad \([0-9a-f]*\)$/\1/p' "$dir/stderr.txt" | head -n 1)
  [[ -n "$guid" ]] || fail "the pad script did not tell the pad's GUID"
  # Mapping files name pads without the name checksum SDL keeps in the GUID's bytes 2 and 3.
  printf '%s,Zelvar test pad,back:b0,platform:Linux,\n' "${guid:0:4}0000${guid:8}" >"$dir/gamecontrollerdb.txt"
  run_pad_script pad_mappings.txt
  echo "ok: gamepad"
  passed=$((passed + 1))
else
  echo "skipped: the gamepad (no shipped level1.dat, zelvar-replay or program with the scripted pad)"

fi

# --- No display at all (over ssh, or in a text console): the window cannot be made,
# the program says why and ends as at any failed window creation.
dir=$(make_folder nodisplay)
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 ./zelvar >"$dir/stderr.txt" 2>&1) && rc=0 || rc=$?
[[ "$rc" == 0 ]] || fail "exit code $rc without a display"
grep -q "no display" "$dir/stderr.txt" || fail "no message on the terminal without a display"
[[ "$(cat "$dir/Log.txt")" == $'start log\nload font passed\nbot\'s AI dll check - passed' ]] ||
  fail "log without a display"
echo "ok: no display"

# The help screen scrolls by whole wheel steps only: sideways steps (buttons 6 and 7)
# leave it as it is.
dir=$(make_folder wheel)
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool key F1
top=$(shot help_top)
xdotool mousemove 320 200 click 6 click 7
sideways=$(shot help_sideways)
cmp -s "$top" "$sideways" || fail "a sideways wheel step scrolled the help"
xdotool click 5
down=$(shot help_down)
cmp -s "$top" "$down" && fail "a wheel step down did not scroll the help"
xdotool key F12
finish_game
echo "ok: wheel"

# --- On desktops wider than the frame's aspect, under a real window manager.
# A picture whose four corners have their own colours, shown with F2 as "scr-01.bmp".
corner_picture() {
  printf '%s\n' 'background 0 0 255' 'rect 0 0 39 39 255 0 0' 'rect 600 0 639 39 0 255 0' \
    'rect 0 440 39 479 255 255 0' 'rect 600 440 639 479 255 0 255' >"$work/corners.txt"
  "$game_dir/zelvar-picture" "$work/corners.txt" "$1/scr-01.bmp" >/dev/null
}

# The whole frame shows at X Y with size W x H: its four corners and, inside, blue.
# A busy machine may take a few frames to show it.
frame_points() {
  local x=$1 y=$2 w=$3 h=$4
  echo "$((x + 3)),$((y + 3))=0xF800" "$((x + w - 4)),$((y + 3))=0x07E0" \
    "$((x + 3)),$((y + h - 4))=0xFFE0" "$((x + w - 4)),$((y + h - 4))=0xF81F" \
    "$((x + w / 2)),$((y + h / 2))=0x001F"
}
expect_frame_at() {
  local points
  read -r -a points <<<"$(frame_points "$1" "$2" "$3" "$4")"
  for _ in 1 2 3 4; do
    $screen expect "$(shot frame)" "${points[@]}" >/dev/null && return 0
  done
  expect_pixels "$(shot frame)" "$5: the frame's corners at $1,$2 $3x$4" "${points[@]}"
}

# The largest 4:3 window whose frame (the window manager's borders) fits the work area
# above the panel, at least 640 x 480; on a bare display the whole display.
fitting_window() {
  local id=$1 size=$2 aw ah left=0 right=0 top=0 bottom=0 units
  aw=${size%x*} ah=${size#*x}
  if xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = '; then
    read -r _ _ aw ah < <(xprop -root _NET_WORKAREA | tr -d ',' | awk '{print $3, $4, $5, $6}')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
  fi
  units=$(( (aw - left - right) / 4 ))
  (( (ah - top - bottom) / 3 < units )) && units=$(( (ah - top - bottom) / 3 ))
  if (( units * 4 < 640 )); then echo 640x480; else echo "$((units * 4))x$((units * 3))"; fi
}

# Alt+Enter back and forth: full screen is letterboxed on the whole display, the window
# is the largest 4:3 size that fits above the panel (1024x768 on a bare 1366x768), and
# every toggle shows the whole frame, also on a bare display where no window manager
# resizes anything.
for desktop in "bare 1366x768 171 0 1024 768 1024x768" "wm 1366x768 171 0 1024 768 -" \
               "wm 1366x1024 0 0 1365 1024 -" "wm 1600x1280 0 40 1600 1200 -"; do
  read -r kind size fx fy fw fh window <<<"$desktop"
  if [[ "$kind" == wm ]]; then start_desktop "$size"; else start_display "$size"; fi
  dir=$(make_folder "toggle-$kind-$size")
  corner_picture "$dir"
  start_game "$dir"
  wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
  # F2 again if the first press came before the new window could take keys.
  read -r -a points <<<"$(frame_points "$fx" "$fy" "$fw" "$fh")"
  for _ in 1 2 3 4 5; do
    xdotool key F2
    $screen expect "$(shot picture)" "${points[@]}" >/dev/null && break
  done
  expect_frame_at "$fx" "$fy" "$fw" "$fh" "full screen on $kind $size"
  # The first bar pixel right of the frame, or else below it.
  if ((fx + fw < ${size%x*})); then bar="$((fx + fw)),$((fy + fh / 2))"; else bar="$((fx + fw / 2)),$((fy + fh))"; fi
  expect_pixels "$(shot bars)" "black bars on $kind $size" "$bar=0"
  for round in 1 2 3; do
    xdotool key alt+Return
    sleep 0.5
    # The window list can change under the search while the window manager reframes.
    id=""
    for _ in $(seq 20); do
      id=$(window_named "Zelvar(ver 0.889)") && break
      sleep 0.2
    done
    [[ -n "$id" ]] || fail "no game window after a toggle"
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    expected=$window
    [[ "$expected" == - ]] && expected=$(fitting_window "$id" "$size")
    [[ "${w}x${h}" == "$expected" ]] || fail "window of ${w}x${h} on $kind $size, expected $expected"
    expect_frame_at "$x" "$y" "$w" "$h" "window on $kind $size, round $round"
    xdotool key alt+Return
    sleep 0.5
    expect_frame_at "$fx" "$fy" "$fw" "$fh" "full screen again on $kind $size, round $round"
  done
  xdotool key F12
  finish_game
  [[ "$rc" == 0 ]] || fail "exit code $rc after the toggles"
done
echo "ok: Alt+Enter"

# Still on the 1600x1280 desktop: --window starts centred on the usable area (the
# window manager's frame included), and a size the player gives the window stays, the
# frame letterboxed in it.
dir=$(make_folder windowed)
corner_picture "$dir"
start_game "$dir" --window
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
id=""
for _ in $(seq 20); do
  id=$(window_named "Zelvar(ver 0.889)") && break
  sleep 0.2
done
[[ -n "$id" ]] || fail "no game window with --window"
window_geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}
read -r x y w h < <(window_geometry)
read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | tr -d ',' | awk '{print $3, $4, $5, $6}')
cx=$((ax + (aw - w - left - right) / 2 + left))
cy=$((ay + (ah - h - top - bottom) / 2 + top))
expected=$(fitting_window "$id" 1600x1280)
[[ "${w}x${h}" == "$expected" ]] || fail "window of ${w}x${h} with --window, expected $expected"
((x - cx <= 1 && cx - x <= 1 && y - cy <= 1 && cy - y <= 1)) ||
  fail "window at $x,$y, centred would be $cx,$cy (work area $ax $ay $aw $ah, frame $left $right $top $bottom)"
for _ in 1 2 3 4 5; do
  xdotool key F2
  $screen expect "$(shot windowed_picture)" $(frame_points "$x" "$y" "$w" "$h") >/dev/null && break
done
expect_frame_at "$x" "$y" "$w" "$h" "the centred window"
xdotool windowsize "$id" 800 500
sleep 1
read -r x y w h < <(window_geometry)
[[ "${w}x${h}" == 800x500 ]] || fail "the player's 800x500 became ${w}x${h}"
expect_frame_at "$((x + 67))" "$y" 666 500 "the resized window"
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after the windowed game"
echo "ok: centred window, resized by the player"

# Still on the 1600x1280 desktop: full screen is the frame 2.5 times, at y 40..1239.
# A click in the bar beside a button does not press it. The player stands off the
# centre of the outlined checkpoint, so that every turn but a whole one changes the view.
dir=$(make_folder bars 1450)
start_game "$dir"
wait_for_log_line "$dir" " firsttime draw mem_pitch=1280"
xdotool key F1
xdotool mousemove 1590 1260 click 1  # the bar below "back to menu" (frame 636, 487)
help=$(shot bars_help)
at_least "$help" 2 882 1400 917 0xFFC0 500 "the help after a click in the bar"
xdotool mousemove 1590 1200 click 1  # on the button itself (frame 636, 464)
expect_pixels "$(shot bars_menu)" "the menu after a click on the button" 475,328=0x1111

# Turning: one unit of mouse movement is one degree at any scale. A full turn of 360
# units shows the view as it was; half of it does not.
xdotool mousemove 600 252 click 1  # "Новая игра" (frame 240, 85)
xdotool key Escape
start_view=$(shot turn_start)
xdotool mousemove_relative -- 90 0
sleep 0.2
xdotool mousemove_relative -- 90 0
half=$(shot turn_half)
cmp -s "$start_view" "$half" && fail "180 units of mouse movement did not turn the view"
for _ in 1 2 3 4 5 6; do xdotool mousemove_relative -- 30 0; sleep 0.1; done
full=$(shot turn_full)
cmp -s "$start_view" "$full" || fail "360 units of mouse movement did not turn the view once round"
echo "ok: mouse turning and bars"

# Walking by the key's place: with a Russian layout, the key of W gives "ц" and still walks.
setxkbmap -layout ru || fail "no Russian layout"
before=$(shot walk_before)
xdotool keydown Cyrillic_tse
sleep 0.6
xdotool keyup Cyrillic_tse
after=$(shot walk_after)
cmp -s "$before" "$after" && fail "the W key on a Russian layout did not walk"
setxkbmap -layout us
xdotool key F12
finish_game
[[ "$rc" == 0 ]] || fail "exit code $rc after walking"
echo "ok: keys by place"
source "$here/sound_section.sh"
passed=$((passed + 2))
echo "e2e: $passed passed, 0 failed"
