#!/usr/bin/env bash
# The settings file on the real SDL build, on a virtual X display, played with xdotool:
# mouse sensitivity, a rebound key, pause on focus loss, the screenshot key, warnings
# with file and line, and Alt+Enter's choice kept in the player's file across a restart.
#
#   tests/e2e/settings_e2e.sh GAME_DIR
#
# Needs what run_e2e.sh needs (Xvfb, xdotool, xwd, x11-utils), which installs them.
set -euo pipefail

game_dir=$(cd "${1:?usage: settings_e2e.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
screen="python3 $here/screen.py"
for tool in Xvfb xdotool xwd xwininfo xev; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tests/e2e/run_e2e.sh once to install it"; exit 1; }
done

work=$(mktemp -d /tmp/zelvar-settings-XXXXXX)
game_pid=""
other_pid=""
title="Zelvar(ver 0.889)"
# Numbers apart from the other display test's, so that the two may run side by side.
display_first=161
display_last=230
source "$here/display_setup.sh"
source "$here/fixture_level.sh"
# The player off the centre of the outlined checkpoint: every turn but a whole one
# changes the view.
player_y=1450
shot_settle=0.4
source "$here/game_session.sh"
cleanup() {
  for pid in "$game_pid" "$other_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt "$work"/*/stderr.txt; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

new_game() {
  xdotool mousemove 240 85 click 1  # "Новая игра"
  sleep 0.2
  xdotool key Escape
}

turn() {  # $1 units of mouse movement, 30 at a time
  local left=$1
  while ((left > 0)); do xdotool mousemove_relative -- 30 0; sleep 0.1; left=$((left - 30)); done
}

start_display 640x480

# --- Sensitivity 0.5: 360 units turn half way round, 720 all the way.
dir=$(make_folder half $'[mouse]\nsensitivity = 0.5\n')
start_game "$dir"
new_game
start_view=$(shot half_start)
turn 360
half=$(shot half_360)
cmp -s "$start_view" "$half" && fail "360 units at sensitivity 0.5 turned once round"
turn 360
full=$(shot half_720)
cmp -s "$start_view" "$full" || fail "720 units at sensitivity 0.5 did not turn once round"
quit_game
echo "ok: sensitivity"

# --- forward = I: I walks, W does not.
dir=$(make_folder keys $'[keys]\nforward = I\n')
start_game "$dir"
new_game
before=$(shot keys_before)
xdotool keydown w; sleep 0.6; xdotool keyup w
after_w=$(shot keys_w)
cmp -s "$before" "$after_w" || fail "W walked though forward = I"
xdotool keydown i; sleep 0.6; xdotool keyup i
after_i=$(shot keys_i)
cmp -s "$before" "$after_i" && fail "I did not walk with forward = I"
quit_game
echo "ok: rebound key"

# --- Focus loss in play shows the menu; Continue resumes. Another window takes the focus.
dir=$(make_folder focus $'[game]\npause_on_focus_loss = 1\n')
start_game "$dir"
new_game
$screen expect "$(shot focus_play)" >/dev/null 320,200=0xF800 || fail "not in play before the focus loss"
xev >/dev/null 2>&1 &
other_pid=$!
for _ in $(seq 50); do other=$(xdotool search --pid "$other_pid" 2>/dev/null | head -n 1) && [[ -n "$other" ]] && break; sleep 0.1; done
xdotool windowfocus --sync "$other"
sleep 0.3
kill "$other_pid"; wait "$other_pid" 2>/dev/null || true; other_pid=""
xdotool windowfocus --sync "$(xwininfo -name "$title" | awk '/Window id:/ {print $4}')"
$screen expect "$(shot focus_menu)" 240,55=0x1111 || fail "the menu with Continue after the focus loss"
xdotool mousemove 240 55 click 1  # Continue
$screen expect "$(shot focus_back)" 320,200=0xF800 || fail "play after Continue"
quit_game
echo "ok: pause on focus loss"

# --- The screenshot key writes the frame as shown, and the log says where.
dir=$(make_folder shots)
start_game "$dir"
xdotool key F1
screen_now=$(shot shots_help)
xdotool key Print
xdotool key Print
for _ in $(seq 50); do (($(grep -c '^screenshot ' "$dir/Log.txt") >= 2)) && break; sleep 0.1; done
mapfile -t files < <(grep '^screenshot ' "$dir/Log.txt" | cut -d' ' -f2-)
((${#files[@]} == 2)) || fail "two screenshots logged"
[[ "${files[0]}" =~ ^$dir/screenshots/zelvar-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "screenshot name ${files[0]}"
[[ "${files[1]}" == "${files[0]%.png}-2.png" || "${files[1]}" =~ ^$dir/screenshots/zelvar-[0-9]{8}-[0-9]{6}\.png$ ]] ||
  fail "second screenshot name ${files[1]}"
python3 "$here/png_equal.py" "${files[0]}" "$screen_now" 0 0 || fail "the screenshot is not the screen"
quit_game
echo "ok: screenshot key"

# --- Warnings name the file and line, on the terminal and in the log; the game starts.
dir=$(make_folder warn $'[video]\nscale = banana\n')
start_game "$dir"
quit_game
grep -qF "zelvar.ini:2: [video] scale = banana" "$dir/stderr.txt" || fail "no warning on the terminal"
grep -qF "zelvar.ini:2: [video] scale = banana" "$dir/Log.txt" || fail "no warning in the log"
echo "ok: warnings"

# --- Each renderer shows the same picture: the help and the play screen standing still,
# by the default way (on this display: the window's surface, as SDL's renderer would
# only draw in software), with renderer = software and with renderer = gpu, at 1x
# and full screen on a wider display (the frame 1.6 times, black bars beside it).
same_picture_for_each_renderer() {
  local renderer ini
  for renderer in "" software gpu; do
    ini=""
    [[ -n "$renderer" ]] && ini=$'[video]\nrenderer = '"$renderer"$'\n'
    dir=$(make_folder "renderer-$1-${renderer:-default}" "$ini")
    start_game "$dir"
    sleep 1  # the new window takes the keyboard
    xdotool key F1
    same_as_default help "$1" "${renderer:-default}"
    xdotool key Escape
    xdotool mousemove "$2" "$3" click 1  # "Новая игра"
    sleep 0.2
    xdotool key Escape
    same_as_default play "$1" "${renderer:-default}"
    quit_game
    grep -q '^picture through ' "$dir/Log.txt" || fail "the log does not say how the picture is shown"
  done
}
# The screen $1 on display $2 as renderer $3 shows it, the same as by default (a busy
# machine may take a few frames to show it).
same_as_default() {
  local name="$1-$2" try
  for try in 1 2 3 4 5; do
    shot "$name-$3" >/dev/null
    [[ "$3" == default ]] && return 0
    $screen same "$work/$name-default.xwd" "$work/$name-$3.xwd" >/dev/null && return 0
  done
  fail "$1 on $2: renderer = $3 shows another picture than the default"
}
same_picture_for_each_renderer 640x480 240 85
start_display 1366x768
same_picture_for_each_renderer 1366x768 555 136
echo "ok: the same picture with every renderer"

# --- Alt+Enter's choice survives a restart, the player's comments kept. On a display
# wider than 4:3 the window (1024 x 768, the largest 4:3 size) and full screen differ.
start_display 1366x768
dir=$(make_folder toggle $'# my settings\n[video]\n; full screen or not\nfullscreen = 1\n')
start_game "$dir"
xdotool key alt+Return
sleep 0.5
quit_game
[[ "$(cat "$dir/zelvar.ini")" == $'# my settings\n[video]\n; full screen or not\nfullscreen = 0' ]] ||
  fail "the settings file after Alt+Enter: $(cat "$dir/zelvar.ini")"
start_game "$dir"
size=$(xwininfo -name "$title" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
[[ "$size" == 1024x768 ]] || fail "restarted in a $size window, not 1024x768"
quit_game
echo "ok: Alt+Enter remembered"
echo "settings e2e: passed"
