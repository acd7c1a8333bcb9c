#!/usr/bin/env bash
# The level select on the real SDL build, on a virtual X display, played with xdotool:
# with levels 1 and 2 kept in the player's state file and the easy difficulty in the
# settings, the menu shows "Выбор уровня" and the difficulty; a click opens the list,
# Return starts level 2 (its briefing picture, as the replay tool draws it), and the
# game goes on into play. A fresh folder shows neither, and a new game keeps level 1.
#
#   tests/e2e/level_select_e2e.sh GAME_DIR
#
# Needs what run_e2e.sh needs (Xvfb, xdotool, xwd, x11-utils), which installs them.
set -euo pipefail

game_dir=$(cd "${1:?usage: level_select_e2e.sh GAME_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
screen="python3 $here/screen.py"
for tool in Xvfb xdotool xwd xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tests/e2e/run_e2e.sh once to install it"; exit 1; }
done

work=$(mktemp -d /tmp/zelvar-levels-XXXXXX)
game_pid=""
# Numbers apart from the other display tests', so that they may run side by side.
display_first=231
display_last=290
source "$here/display_setup.sh"
shot_settle=0.5
source "$here/game_session.sh"
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  stop_display
  [[ -n "${ZELVAR_KEEP_WORK:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*/Log.txt "$work"/*/stderr.txt; do [[ -f "$f" ]] && { echo "--- $f"; cat "$f"; }; done
  exit 1
}

state_head="# Zelvar: levels reached"
panel=0x1111   # the buttons' and the list's fill
white=0xFFFF   # the text

# Not game_session.sh's folder: the whole game folder (the replay tool and the shipped
# levels with it), without the player's files.
make_folder() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp -R "$game_dir"/. "$dir/"
  rm -f "$dir"/*.sav "$dir/levels-reached.txt" "$dir/zelvar.ini" "$dir/Log.txt"
  echo "$dir"
}

start_display 640x480

# --- Levels 1 and 2 reached, easy chosen: the menu offers the list.
dir=$(make_folder reached)
printf '%s\nlevels 1 2\n' "$state_head" >"$dir/levels-reached.txt"
printf '[game]\ndifficulty = easy\n' >"$dir/zelvar.ini"
start_game "$dir"
xdotool mousemove 400 450  # away from every button
button_shown() { (($(count "$1" 101 271 217 289 $panel) > 1200)); }
menu=$(shot_when menu button_shown)
$screen png "$menu" "$work/menu.png"
n=$(count "$menu" 101 271 217 289 $panel)
((n > 1200)) || fail "no level-select button at (100,270)-(218,290): $n panel pixels"
n=$(count "$menu" 100 302 300 318 $white)
((n > 40)) || fail "the difficulty is not shown under the button: $n white pixels"
n=$(count "$menu" 101 241 217 259 $panel)
((n > 1200)) || fail "the settings button is not at its place above the level select: $n panel pixels"

xdotool mousemove 150 280 click 1
list_open() { (($(count "$1" 300 200 600 400 $panel) > 55000)); }
list=$(shot_when list list_open)
n=$(count "$list" 300 200 600 400 $panel)
((n > 55000)) || fail "the level list did not open: $n panel pixels"
xdotool key Up Down  # the list starts at level 2, the furthest; Up and Down come back to it
xdotool key Return

# The same choice in the replay tool draws what the screen must show now.
mkdir -p "$work/replay"
cp -R "$game_dir"/. "$work/replay/"
printf 'levels-reached 1 2\nframes 1\nclick 150 280\nframes 1\nkey UP\nkey DOWN\nkey ENTER\nframes 1\nexpect state Picture\nshot %s\n' \
  "$work/expected.png" >"$work/replay/choose.txt"
"$work/replay/zelvar-replay" --dir "$work/replay" "$work/replay/choose.txt" >"$work/replay/out.txt" 2>&1 ||
  { cat "$work/replay/out.txt"; fail "the replay tool did not start level 2 from the list"; }
briefing_shown() { python3 "$here/png_equal.py" "$work/expected.png" "$1" 0 0 >/dev/null 2>&1; }
picture=$(shot_when picture briefing_shown)
python3 "$here/png_equal.py" "$work/expected.png" "$picture" 0 0 || fail "level 2's briefing is not on the screen"

xdotool key space
sleep 0.3
xdotool key Escape
sleep 0.5
quit_game
[[ "$(cat "$dir/levels-reached.txt")" == "$state_head"$'\n'"levels 1 2" ]] || fail "the state file changed: $(cat "$dir/levels-reached.txt")"
echo "ok: level 2 chosen from the menu"

# --- A fresh folder: neither the button nor the difficulty; a new game keeps level 1.
dir=$(make_folder fresh)
start_game "$dir"
xdotool mousemove 400 450
menu=$(shot fresh_menu)
n=$(count "$menu" 101 271 217 289 $panel)
((n == 0)) || fail "a level-select button with no level reached: $n panel pixels"
n=$(count "$menu" 100 302 300 318 $white)
((n == 0)) || fail "a difficulty shown at Normal: $n white pixels"
xdotool mousemove 240 85 click 1  # "Новая игра"
sleep 0.3
quit_game
[[ "$(cat "$dir/levels-reached.txt")" == "$state_head"$'\n'"levels 1" ]] || fail "level 1 was not kept: $(cat "$dir/levels-reached.txt" 2>&1)"
echo "ok: a fresh folder"
