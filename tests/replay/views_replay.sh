#!/bin/sh
# A walkthrough's demo replays to the same checksums under every view choice: the view
# changes what is drawn and nothing else. Records SCRIPT with the classic view, replays
# the demo under each view below (zelvar-replay --view), then records it under all the
# choices at once and replays that demo with the classic view.
#   views_replay.sh GAME_DIR SCRIPT [ONLY_LEVEL]
# ONLY_LEVEL: level1 keeps level 1 the only level (the later ones are left out of the
# copy); levelN.dat plays that file alone (--level); empty plays the whole campaign.
game=$1 script=$2 only=$3
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cp -R "$game"/. "$work"
set --
case "$only" in
    level1) rm -f "$work"/level[2-9]*.dat ;;
    ?*) set -- --level "$only" ;;
esac
replay() { "$work/zelvar-replay" --dir "$work" "$@"; }
replay "$@" --record "$work/classic.demo" "$script" >/dev/null || { echo "recording failed"; exit 1; }
all="--view view_width=854 --view view_ahead=100 --view north_up=1 --view objective_pointer=1 --view compass=1 --view threat_marks=1"
for view in "view_width=768" "view_width=854" "view_width=auto" "view_ahead=100" "view_ahead=37" "north_up=1" \
            "objective_pointer=1" "compass=1" "threat_marks=1"; do
    replay "$@" --view "$view" "$work/classic.demo" >"$work/out.txt" 2>&1
    grep -q '^demo replayed exactly' "$work/out.txt" || { echo "under $view:"; tail -5 "$work/out.txt"; exit 1; }
done
# shellcheck disable=SC2086 # the options are words
replay "$@" $all "$work/classic.demo" >"$work/out.txt" 2>&1
grep -q '^demo replayed exactly' "$work/out.txt" || { echo "under all the choices:"; tail -5 "$work/out.txt"; exit 1; }
# shellcheck disable=SC2086
replay "$@" $all --record "$work/views.demo" "$script" >/dev/null || { echo "recording under the views failed"; exit 1; }
want=$(grep '^end-checksum' "$work/classic.demo"); got=$(grep '^end-checksum' "$work/views.demo")
[ "$want" = "$got" ] || { echo "recorded under the views: $got, classic: $want"; exit 1; }
replay "$@" "$work/views.demo" >"$work/out.txt" 2>&1
grep -q '^demo replayed exactly' "$work/out.txt" || { echo "the views' demo, classic view:"; tail -5 "$work/out.txt"; exit 1; }
echo "replayed exactly under every view"
