#!/usr/bin/env bash
# The game's CPU time while it idles, against the least a program can spend showing a
# frame the same way (zelvar-idle-reference, which presents a new frame on every
# pass), all on one virtual X display and in one run:
#   - the menu, left alone;
#   - play, the player standing still in the shipped level 1.
# Each figure is the CPU time (user + system) over the same number of seconds, taken
# after two seconds of settling. Not part of the test suite: it measures, it does not
# judge, and a loaded machine shifts every figure alike.
#
#   bash scripts/idle-cpu.sh [SECONDS]     (after a Release build into build/)
#   ZELVAR_GAME_DIR=/other/build/game bash scripts/idle-cpu.sh   (another build of the game)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
game_dir=${ZELVAR_GAME_DIR:-$(pwd)/build/game}  # another build's game folder to compare
reference=$(pwd)/build/zelvar-idle-reference
for f in "$game_dir/zelvar" "$game_dir/level1.dat" "$reference"; do
  [[ -e "$f" ]] || { echo "missing $f: build first (cmake --build build)"; exit 1; }
done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 1; }

work=$(mktemp -d /tmp/zelvar-idle-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The display tests' own start-up: the first free display number whose server answers.
fail() { echo "$*"; exit 1; }
display_first=170 display_last=240
source tests/e2e/display_setup.sh
start_display 640x480

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU seconds that process $1 spends over the measuring window, after settling.
measure() {
  sleep 2
  local before after
  before=$(cpu_ticks "$1")
  sleep "$seconds"
  after=$(cpu_ticks "$1")
  awk -v t="$((after - before))" -v hz="$ticks_per_second" 'BEGIN { printf "%.3f", t / hz }'
}

"$reference" $((seconds + 4)) &
pids+=($!)
reference_cpu=$(measure "${pids[-1]}")
wait "${pids[-1]}" || true

mkdir "$work/game"
cp -r "$game_dir"/. "$work/game/"
(cd "$work/game" && exec ./zelvar >/dev/null 2>&1) &
pids+=($!)
game_pid=${pids[-1]}
menu_cpu=$(measure "$game_pid")
xdotool key Escape  # from the menu into level 1; the player stands still
play_cpu=$(measure "$game_pid")
xdotool key F12
wait "$game_pid" || true

ratio() { awk -v a="$1" -v b="$reference_cpu" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }'; }
echo "CPU seconds over $seconds s on a virtual display (Xvfb):"
echo "  reference, a new frame presented every pass: $reference_cpu"
echo "  menu, left alone:                            $menu_cpu ($(ratio "$menu_cpu"))"
echo "  play, the player standing still:             $play_cpu ($(ratio "$play_cpu"))"
