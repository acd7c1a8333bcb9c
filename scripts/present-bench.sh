#!/usr/bin/env bash
# The way from the finished frame to the screen, on a virtual X display (Xvfb), all in
# one run:
#   1. zelvar-present-bench: CPU per frame of each way at 1x, 2x and 3x beside the
#      floor (an XRGB8888 image of the same size into the window's shared-memory
#      surface), the program and the X server counted together;
#   2. the game itself turning on the spot in level 1 in a 2x window (every frame new),
#      this build and, with ZELVAR_BEFORE_DIR, another build's game folder: CPU of the
#      game and of the X server per second and, where the game counts them
#      (ZELVAR_PRESENT_COUNT), per presented frame.
# Not part of the test suite: it measures, it does not judge. Say the machine's load
# with the figures (it is printed).
#
#   bash scripts/present-bench.sh [SECONDS]     (after a Release build into build/)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-8}
here=$(pwd)
bench=$here/build/zelvar-present-bench
for f in "$bench" "$here/build/game/zelvar" "$here/build/game/level1.dat"; do
  [[ -e "$f" ]] || { echo "missing $f: build first (cmake --build build)"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb"; exit 1; }

work=$(mktemp -d /tmp/zelvar-present-XXXXXX)
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The display tests' own start-up: the first free display number whose server answers.
fail() { echo "$*"; exit 1; }
display_first=241 display_last=300
source tests/e2e/display_setup.sh
start_display 1920x1440
export SDL_AUDIODRIVER=dummy

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
"$bench" "$xvfb_pid"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
presented() { sed -n 's/^presented \([0-9]*\)$/\1/p' "$1" | tail -n 1; }

# The game in folder $1 turning in a 2x window: CPU seconds per second of the game and
# of the X server, and per presented frame where it counts them.
turning() {
  local dir="$work/game-$2"
  mkdir "$dir"
  cp -r "$1"/. "$dir/"
  printf '[video]\nfullscreen = 0\nscale = 2\n' >"$dir/zelvar.ini"
  # The scripted pad turns the player; a build that has the test program beside its game
  # folder keeps it there (older builds had the pad in the game itself).
  local program=./zelvar
  if [[ -x "$1/../zelvar-pad-test" ]]; then cp "$1/../zelvar-pad-test" "$dir/"; program=./zelvar-pad-test; fi
  (cd "$dir" && ZELVAR_PRESENT_COUNT=1 ZELVAR_PAD_SCRIPT="$here/scripts/turning-pad.txt" exec "$program" \
    >"$dir/out.txt" 2>&1) &
  game_pid=$!
  sleep 6  # into play and turning
  local g0 x0 f0 g1 x1 f1
  g0=$(cpu_ticks "$game_pid"); x0=$(cpu_ticks "$xvfb_pid"); f0=$(presented "$dir/out.txt")
  sleep "$seconds"
  g1=$(cpu_ticks "$game_pid"); x1=$(cpu_ticks "$xvfb_pid"); f1=$(presented "$dir/out.txt")
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$ticks_per_second" -v s="$seconds" -v f=$(( ${f1:-0} - ${f0:-0} )) \
    -v name="$2" 'BEGIN {
      printf "  %-7s game %.3f + X server %.3f = %.3f CPU s per s", name, g / hz / s, x / hz / s, (g + x) / hz / s
      if (f > 0) printf ", %.1f frames per s, %.3f ms a frame", f / s, (g + x) / hz / f * 1000
      printf "\n" }'
  grep -h '^picture through' "$dir/Log.txt" | sed 's/^/          /' || true
}
# The floor as a program of its own at the game's pace (a frame every 16 ms), 2x.
"$bench" paced $((seconds + 4)) 2 &
floor_pid=$!
sleep 2
f0=$(cpu_ticks "$floor_pid"); x0=$(cpu_ticks "$xvfb_pid")
sleep "$seconds"
f1=$(cpu_ticks "$floor_pid"); x1=$(cpu_ticks "$xvfb_pid")
wait "$floor_pid" || true
echo "the floor program at the game's pace (62.5 frames per s), 1280 x 960, $seconds s:"
awk -v g=$((f1 - f0)) -v x=$((x1 - x0)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN {
  printf "  floor   program %.3f + X server %.3f = %.3f CPU s per s, %.3f ms a frame\n", g / hz / s, x / hz / s,
    (g + x) / hz / s, (g + x) / hz / s / 62.5 * 1000 }'
echo "the game turning in level 1 in a 2x window (1280 x 960), $seconds s:"
if [[ -n "${ZELVAR_BEFORE_DIR:-}" ]]; then turning "$ZELVAR_BEFORE_DIR" before; fi
turning "$here/build/game" after
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
