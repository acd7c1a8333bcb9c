#!/bin/sh
# The pictures of docs/players.md's "The view": the walkthrough's route of
# tests/replay/screenshots.txt (its shots and text checks left out) played under each
# view choice with zelvar-replay --view, each shot at the generator hall; the threat
# marks where the gate guards shoot a player who stands still (tests/replay/loss.txt).
#   scripts/view-screenshots.sh [BUILD_DIR]     (from the repository; default build)
set -eu
build=${1:-build}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# A copy of the game folder: the replays' saves stay out of the build's one.
cp -R "$build/game" "$work/game"
route() {  # the route up to the line matching $1, then a shot
    awk -v stop="$1" '$0 ~ stop {print "shot OUT"; exit} /^shot / || /^expect text/ {next} {print}' \
        tests/replay/screenshots.txt
}
shoot() {  # NAME ROUTE_FILE VIEW...
    name=$1 script=$2; shift 2
    views=""
    for v in "$@"; do views="$views --view $v"; done
    sed "s|^shot OUT|shot $PWD/docs/$name.png|" "$script" >"$work/$name.txt"
    # shellcheck disable=SC2086 # the options are words
    "$work/game/zelvar-replay" --dir "$work/game" --level level1.dat $views "$work/$name.txt" >/dev/null
}
route '^shot docs/fight.png' >"$work/hall.txt"
shoot view-768 "$work/hall.txt" view_width=768
shoot view-854 "$work/hall.txt" view_width=854
shoot view-ahead "$work/hall.txt" view_width=854 view_ahead=100
shoot view-north-up "$work/hall.txt" north_up=1 compass=1
# The objective pointer and the compass as level 1 starts: the gate far ahead.
route '^sweep 900 2650' >"$work/start.txt"
shoot view-pointer "$work/start.txt" objective_pointer=1 compass=1
# A player standing in the gate: rockets come from guards beyond the screen.
{ sed -n '5,10p' tests/replay/loss.txt; echo "ticks 85"; echo "shot OUT"; } >"$work/gate.txt"
shoot view-threat-marks "$work/gate.txt" threat_marks=1 objective_pointer=1 compass=1
echo "docs/view-*.png written"
