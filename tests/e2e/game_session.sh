# One game at a time on the virtual display, for the display tests, read by them with
# `source` after display_setup.sh (and fixture_level.sh, for make_folder). The reader
# sets game_dir (the built game), here (this folder), work (its scratch folder) and
# game_pid="", and defines fail. It may set:
#   game_program  the program copied in as zelvar (by default $game_dir/zelvar);
#   player_y      where level_text puts the player (empty: its default);
#   shot_settle   seconds a shot waits first for the screen to settle (by default 0.5).

# A game folder of the given name: the program, its library and font, a small help
# file, the test level, and $2 as the player's settings file if given.
make_folder() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "${game_program:-$game_dir/zelvar}" "$dir/zelvar"
  cp "$game_dir/libtovik.so" "$game_dir/font_1.dat" "$dir/"
  printf 'Zelvar help\r\nESC: menu\r\n' >"$work/help.txt"
  "$game_dir/zelvar-level" scramble "$work/help.txt" "$dir/g_help.dat" >/dev/null
  level_text "${player_y:-}" >"$work/level.txt"
  "$game_dir/zelvar-level" build "$work/level.txt" "$dir/level1.dat" >/dev/null
  [[ -n "${2:-}" ]] && printf '%s' "$2" >"$dir/zelvar.ini"
  echo "$dir"
}

# Starts the game in folder $1 (with the scripted pad's script $2 in this folder, if
# given) and waits up to 30 s for its first frame.
start_game() {
  rm -f "$1/Log.txt"
  cd "$1"
  if [[ -n "${2:-}" ]]; then
    ZELVAR_PAD_SCRIPT="$here/$2" ./zelvar >"$1/stderr.txt" 2>&1 &
  else
    ./zelvar >"$1/stderr.txt" 2>&1 &
  fi
  game_pid=$!
  cd - >/dev/null
  for _ in $(seq 300); do
    grep -qxF -- " firsttime draw mem_pitch=1280" "$1/Log.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the game did not start"
}

# Presses key $1 if given, waits up to $2 tenths of a second for the game to end, and
# fails unless it ended with exit code 0.
await_game_end() {
  [[ -n "${1:-}" ]] && xdotool key "$1"
  for _ in $(seq "$2"); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [[ "$rc" == 0 ]] || fail "exit code $rc"
}

# F12 ends the game within 30 s.
quit_game() {
  await_game_end F12 300
}

# The whole screen, once it has settled, as $work/$1.xwd; prints the file's name.
shot() {
  sleep "${shot_settle:-0.5}"
  xwd -root -silent >"$work/$1.xwd"
  echo "$work/$1.xwd"
}

count() {  # FILE X0 Y0 X1 Y1 RGB565: pixels of that colour in the box
  python3 "$here/screen.py" count "$@"
}

# A shot named NAME retaken (for up to about 10 s) until CHECK, given the shot's file
# last, holds; prints the file. On a loaded machine a frame can come later than a
# fixed settle time, and the check then sees the frame before.
shot_when() {  # NAME CHECK...
  local name=$1 file
  shift
  for _ in $(seq 20); do
    file=$(shot "$name")
    "$@" "$file" && break
  done
  echo "$file"
}
