#!/usr/bin/env bash
# The wider view on the real SDL build, full screen on a 1280 x 800 virtual display:
# with [video] view_width = auto the play frame is 768 x 480 and fills the display
# exactly (the status line at its left edge, the compass at its right, the player at
# its centre), while the menu stays 640 x 480 between bars; without a settings file the
# play screen keeps its bars too.
#
#   tests/e2e/views_e2e.sh GAME_DIR
#
# Needs what run_e2e.sh needs (Xvfb, xdotool, xwd, x11-utils), which installs them.
set -euo pipefail

game_dir=$(cd "${1:?usage: views_e2e.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
screen="python3 $here/screen.py"
for tool in Xvfb xdotool xwd xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tests/e2e/run_e2e.sh once to install it"; exit 1; }
done

work=$(mktemp -d /tmp/zelvar-views-XXXXXX)
game_pid=""
# Numbers apart from the other display tests', so that they may run side by side.
display_first=231
display_last=300
source "$here/display_setup.sh"
source "$here/fixture_level.sh"
shot_settle=0.5
source "$here/game_session.sh"
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt "$work"/*/stderr.txt; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

start_display 1280x800
# The menu is 640 x 480 at 5/3, between bars of 107 columns: "Новая игра" at 240, 85.
new_game() {
  sleep 1  # the new window takes the keyboard
  xdotool mousemove 507 142 click 1
  sleep 0.3
  xdotool key Escape
}

# --- view_width = auto: the play frame fills the display.
dir=$(make_folder auto $'[video]\nview_width = auto\ncompass = 1\n')
start_game "$dir"
menu=$(shot auto_menu)
(($(count "$menu" 0 0 100 799 0x0000) == 101 * 800)) || fail "the menu is not between bars"
new_game
play=$(shot auto_play)
$screen expect "$play" 640,333=0xF800 || fail "the player's look line is not at the display's centre column"
(($(count "$play" 0 0 30 30 0xFFFF) > 0)) || fail "the status line does not reach the display's left edge"
(($(count "$play" 1180 0 1279 110 0xFFC0) > 0)) || fail "no compass at the display's right edge"
# Walking on, the frame still fills the display.
xdotool keydown w; sleep 0.5; xdotool keyup w
walked=$(shot auto_walked)
(($(count "$walked" 0 0 30 30 0xFFFF) > 0)) || fail "after walking the status line left the display's edge"
cmp -s "$play" "$walked" && fail "walking changed nothing on the screen"
xdotool key Escape
back=$(shot auto_back_to_menu)
(($(count "$back" 0 0 100 799 0x0000) == 101 * 800)) || fail "the menu after play is not between bars"
quit_game
echo "ok: view_width = auto fills 1280 x 800"

# --- No settings file: the classic play screen between bars.
dir=$(make_folder classic)
start_game "$dir"
new_game
classic=$(shot classic_play)
(($(count "$classic" 0 0 100 799 0x0000) == 101 * 800)) || fail "the classic play screen is not between bars"
$screen expect "$classic" 640,333=0xF800 || fail "the classic look line is not at the centre"
quit_game
echo "ok: the classic view keeps its bars"
echo "views e2e: passed"
