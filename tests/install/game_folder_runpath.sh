#!/usr/bin/env bash
# build/game/ is a shipped folder: its programs find the bot module only relative to
# themselves ($ORIGIN, and where an install tree keeps it), never in the build folder
# nor, through an empty entry, in the working directory. A copy of the folder without
# libtovik.so must be refused by the system's loader (exit 127), also when started from
# a folder that holds one.
#
#   tests/install/game_folder_runpath.sh GAME_DIR
set -euo pipefail
game_dir=$(cd "${1:?usage: game_folder_runpath.sh GAME_DIR}" && pwd)
work=$(mktemp -d /tmp/zelvar-runpath-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

programs=()
for p in zelvar zelvar-replay zelvar-level; do [[ -x "$game_dir/$p" ]] && programs+=("$p"); done
((${#programs[@]} >= 2)) || fail "no programs in $game_dir"
for p in "${programs[@]}"; do
  runpath=$(readelf -d "$game_dir/$p" | sed -n 's/.*\(RUNPATH\|RPATH\).*\[\(.*\)\]/\2/p')
  [[ -n "$runpath" ]] || fail "$p: no run path"
  IFS=: read -r -a entries <<<"$runpath:"
  for entry in "${entries[@]}"; do
    [[ "$entry" == '$ORIGIN' || "$entry" == '$ORIGIN/'* ]] || fail "$p: run path '$runpath' has the entry '$entry'"
  done
done

mkdir "$work/copy" "$work/elsewhere"
cp -R "$game_dir/." "$work/copy/"
mv "$work/copy/libtovik.so" "$work/elsewhere/"
for p in "${programs[@]}"; do
  status=0
  (cd "$work/copy" && "./$p" --version) >"$work/out.txt" 2>&1 || status=$?
  [[ $status == 127 ]] || { cat "$work/out.txt"; fail "$p without libtovik.so: exit $status, expected 127"; }
  status=0
  (cd "$work/elsewhere" && "$work/copy/$p" --version) >"$work/out.txt" 2>&1 || status=$?
  [[ $status == 127 ]] || { cat "$work/out.txt"; fail "$p started where a libtovik.so lies: exit $status, expected 127"; }
  grep -q "libtovik.so" "$work/out.txt" || { cat "$work/out.txt"; fail "$p: the loader did not name libtovik.so"; }
done
echo "game folder run paths: only \$ORIGIN"
