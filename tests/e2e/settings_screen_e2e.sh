#!/usr/bin/env bash
# The settings screen on the real SDL build, on a virtual X display: once with the
# keyboard alone (xdotool), once with SDL's virtual pad alone (the program built with
# the scripted pad). Each run changes the mouse's sensitivity, a binding and smooth
# motion through the screen; the scripted pad checks each change in use in the game at
# once, play shows the keyboard's (the turn and the rebound forward key), and the file
# has each value with the player's own lines kept. Then full screen and the window's
# scale, turned by the keyboard, change the window at once.
#
#   tests/e2e/settings_screen_e2e.sh GAME_DIR PAD_PROGRAM
#
# Needs what run_e2e.sh needs (Xvfb, xdotool, xwd, x11-utils), which installs them.
set -euo pipefail

game_dir=$(cd "${1:?usage: settings_screen_e2e.sh GAME_DIR PAD_PROGRAM}" && pwd)
pad_program=${2:?usage: settings_screen_e2e.sh GAME_DIR PAD_PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tests/e2e/run_e2e.sh once to install it"; exit 1; }
done

work=$(mktemp -d /tmp/zelvar-settings-screen-XXXXXX)
game_pid=""
# Numbers apart from the other display tests', so that they may run side by side.
display_first=231
display_last=300
source "$here/display_setup.sh"
source "$here/fixture_level.sh"
# The game with the scripted pad; the player off the centre of the outlined checkpoint
# (every turn but a whole one changes the view).
game_program=$pad_program
player_y=1450
shot_settle=0.4
source "$here/game_session.sh"
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt "$work"/*/stderr.txt "$work"/*/zelvar.ini; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

# The player's own settings file, in each game folder.
own_settings=$'# my settings\n[video]\n; my note\nscale = 2\n'

end_game() {  # waits for the game to end by itself ($1: how it is asked, if at all)
  await_game_end "${1:-}" 600
}

script_passed() {
  for _ in $(seq 600); do
    grep -q '^pad script \(passed\|failed\)' "$1/stderr.txt" && break
    sleep 0.1
  done
  grep -qx 'pad script passed' "$1/stderr.txt" || fail "the pad script in $1"
}

turn() {  # $1 units of mouse movement, 30 at a time
  local left=$1
  while ((left > 0)); do xdotool mousemove_relative -- 30 0; sleep 0.1; left=$((left - 30)); done
}

# The file has the line under its section, and the player's lines are kept.
file_has() {  # folder, section, line
  awk -v s="[$2]" -v l="$3" '$0 == s {in_s = 1; next} /^\[/ {in_s = 0} in_s && $0 == l {found = 1} END {exit !found}' \
    "$1/zelvar.ini" || fail "[$2] $3 is not in the file"
}
own_lines_kept() {
  head -n 4 "$1/zelvar.ini" | cmp -s - <(printf '# my settings\n[video]\n; my note\nscale = 2\n') ||
    fail "the player's own lines are not kept"
}

start_display 640x480

# --- The keyboard alone: F10, then sensitivity 1 -> 0.5 (Мышь), forward W -> I
# (Клавиши), smooth motion off (Видео), Esc. The scripted pad only watches.
dir=$(make_folder keyboard "$own_settings")
start_game "$dir" keyboard_settings.txt
sleep 1  # the new window takes the keyboard
xdotool key F10
sleep 0.3
xdotool key Next Next Down Left Left Left Left Left  # Мышь, its first row, five steps down
xdotool key Next Return                              # Клавиши: forward's first key ...
sleep 0.3
xdotool key i                                        # ... is I
sleep 0.3
xdotool key Prior Prior Prior Down Down Down Down Return  # Видео: its fifth row, smooth motion, off
script_passed "$dir"
xdotool key Escape
sleep 0.5
file_has "$dir" mouse "sensitivity = 0.5"
file_has "$dir" keys "forward = I, Up"
file_has "$dir" video "smooth_motion = 0"
own_lines_kept "$dir"
# In play: 360 units turn half way round at 0.5, 720 all the way; W no longer walks, I does.
xdotool mousemove 240 85 click 1  # "Новая игра"
sleep 0.2
xdotool key Escape
start_view=$(shot keyboard_start)
turn 360
cmp -s "$start_view" "$(shot keyboard_360)" && fail "360 units at sensitivity 0.5 turned once round"
turn 360
cmp -s "$start_view" "$(shot keyboard_720)" || fail "720 units at sensitivity 0.5 did not turn once round"
xdotool keydown w; sleep 0.6; xdotool keyup w
cmp -s "$start_view" "$(shot keyboard_w)" || fail "W walked though forward is I now"
xdotool keydown i; sleep 0.6; xdotool keyup i
cmp -s "$start_view" "$(shot keyboard_i)" && fail "I did not walk"
end_game F12
echo "ok: the settings screen with the keyboard alone"

# --- The pad alone: the script drives the screen and checks each change in the game.
dir=$(make_folder pad "$own_settings")
start_game "$dir" pad_settings.txt
end_game
script_passed "$dir"
file_has "$dir" mouse "sensitivity = 0.7"
file_has "$dir" pad "launch = righttrigger"
file_has "$dir" video "smooth_motion = 0"
own_lines_kept "$dir"
echo "ok: the settings screen with the pad alone"

# --- Full screen and the window's scale change at once: on a display wider than 4:3,
# full screen covers it, the window is 1024 x 768 (the largest 4:3 size), and at scale
# 1 it is 640 x 480.
start_display 1366x768
dir=$(make_folder window "$own_settings")
printf '# my settings\n' >"$dir/zelvar.ini"
start_game "$dir" pad_watches.txt
window_size() {
  sleep 0.5
  xwininfo -name "Zelvar(ver 0.889)" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'
}
[[ "$(window_size)" == 1366x768 ]] || fail "not full screen at the start"
# The pointer away in the display's corner, below the rows whatever the window's size:
# where it rests over a row, the window's change moves it there and chooses that row.
xdotool mousemove 0 767
sleep 1
xdotool key F10
sleep 0.3
xdotool key Down Return
[[ "$(window_size)" == 1024x768 ]] || fail "the window after full screen was turned off: $(window_size)"
xdotool key Down Right
[[ "$(window_size)" == 640x480 ]] || fail "the window at scale 1: $(window_size)"
xdotool key Escape
sleep 0.3
end_game F12
file_has "$dir" video "fullscreen = 0"
file_has "$dir" video "scale = 1"
echo "ok: full screen and scale at once"
echo "settings screen e2e: passed"
