#!/usr/bin/env bash
# Plays the real SDL build on a virtual X display the way a player would: starts it
# from a copy of the game folder, reads the screen with xwd, presses keys and clicks
# with xdotool, and checks the event log and the exit code.
#
#   tests/e2e/run_e2e.sh GAME_DIR
#
# GAME_DIR holds zelvar, libtovik.so, zelvar-level and font_1.dat. The test writes its
# own level1.dat (so what it sees does not depend on how the shipped level begins) and
# a small g_help.dat when the folder has none.
set -euo pipefail

game_dir=$(cd "${1:?usage: run_e2e.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
screen="python3 $here/screen.py"

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
command -v xwd >/dev/null || need+=(x11-apps)
if ((${#need[@]})); then
  echo "installing ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/zelvar-e2e-XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

# A free display: the first number with neither a lock file nor a socket whose
# server comes up.
for n in $(seq 90 160); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X$n ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export DISPLAY=":$n"
    break
  fi
  xvfb_pid=""
done
[[ -n "$xvfb_pid" ]] || fail "no free X display"

# The fixture level: the player alone at (1500, 1500) inside checkpoint 1.
level_text() {
  printf '%s\n' MH106 am 0 np 0 nw 0 nchkpts 1 nlist 0 ndoor 0 pjs \
    p-j 1500 1500 0 8 0 0 walls cw-al 100 200 100 200 checkpoints \
    chkpt 0 10 0 10 a01 chkpt 1400 1600 1400 1600 '' kill_lists klist 0 '' doors weapons
  for _ in 1 2 3 4 5 6 7 8; do printf '%s\n' wea 2 0 300 10 0 0 0; done
  echo models
  for _ in 1 2 3 4 5 6 7 8; do printf '%s\n' model 10 0 0 100 0 0 0 0 0 0 0; done
  printf '%s\n' nazur 'well done' theend
}

# A copy of the game folder to run in; "nofont" and "nolevel" leave those files out.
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
    level_text >"$work/level.txt"
    "$game_dir/zelvar-level" build "$work/level.txt" "$dir/level1.dat" >/dev/null
  fi
  echo "$dir"
}

start_game() {
  cd "$1"
  ./zelvar >"$1/stderr.txt" 2>&1 &
  game_pid=$!
  cd - >/dev/null
}

# Waits for the game to end; its exit code goes to rc.
finish_game() {
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
  rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
}

wait_for_log_line() {
  for _ in $(seq 100); do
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

# --- Missing font: a message box naming the file, then exit 0 with "start log" alone.
dir=$(make_folder nofont)
start_game "$dir"
box=""
for _ in $(seq 100); do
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
  echo "e2e: 5 passed, 0 failed"
else
  echo "e2e: 4 passed, 0 failed (no shipped level1.dat or zelvar-replay: the recorded game was skipped)"
fi
