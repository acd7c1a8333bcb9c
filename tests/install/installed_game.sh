#!/usr/bin/env bash
# The installed game: `cmake --install` with DESTDIR into a temporary folder that is
# then made read-only, run from another working directory with HOME an empty folder
# and no display. The game must find its data and bot module from its own place, write
# only to the player's folders, and still run when the whole tree is moved.
#
#   tests/install/installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "${1:?usage: installed_game.sh BUILD_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?}" && pwd)

work=$(mktemp -d /tmp/zelvar-install-XXXXXX)
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/zelvar >/dev/null
tree="$work/stage/opt/zelvar"
for f in bin/zelvar bin/zelvar-replay bin/zelvar-level lib/zelvar/libtovik.so share/zelvar/level1.dat \
         share/zelvar/font_1.dat share/zelvar/g_help.dat share/zelvar/scr001.bmp \
         share/applications/org.zelvar.Zelvar.desktop share/metainfo/org.zelvar.Zelvar.metainfo.xml \
         share/icons/hicolor/256x256/apps/org.zelvar.Zelvar.png share/man/man6/zelvar.6.gz; do
  [[ -e "$tree/$f" ]] || fail "not installed: $f"
done
for f in zelvar-picture zelvar-idle-reference zelvar-icon zelvar-bench; do
  [[ ! -e "$tree/bin/$f" ]] || fail "installed, but only for the build: $f"
done
if find "$tree" -name '*_test' -o -name '*_fuzz' | grep -q .; then fail "tests or fuzz targets installed"; fi

# Only run paths relative to the program: no trace of the build folder.
for program in zelvar zelvar-replay zelvar-level; do
  runpath=$(readelf -d "$tree/bin/$program" | sed -n 's/.*\(RUNPATH\|RPATH\).*\[\(.*\)\]/\2/p')
  [[ "$runpath" == '$ORIGIN:$ORIGIN/../lib/zelvar:$ORIGIN/../lib/games/zelvar' ]] || fail "$program: run path '$runpath'"
done

# The tree is read-only from now on, and checked to be left exactly as it is.
chmod -R a-w "$work/stage"
snapshot() { (cd "$1" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(snapshot "$work/stage")

# A player: an empty home, no display, XDG variables unset, started from elsewhere.
mkdir "$work/home" "$work/elsewhere"
player() {
  (cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_STATE_HOME -u XDG_CONFIG_HOME \
     -u XDG_DATA_HOME -u XDG_DATA_DIRS -u ZELVAR_DATA -u SDL_VIDEODRIVER HOME="$work/home" "$@")
}
state="$work/home/.local/state/zelvar"

run_game_and_check_log() {  # PROGRAM LOG_FOLDER [env assignments...]
  local program=$1 folder=$2; shift 2
  local status=0
  player env "$@" "$program" >"$work/out.txt" 2>&1 || status=$?
  [[ $status == 0 ]] || { cat "$work/out.txt"; fail "$program: exit $status"; }
  [[ -f "$folder/Log.txt" ]] || { cat "$work/out.txt"; fail "$program: no Log.txt in $folder"; }
  [[ "$(tail -n 1 "$folder/Log.txt")" == "bot's AI dll check - passed" ]] ||
    { cat "$folder/Log.txt"; fail "$program: the log does not end with the bot module's check"; }
}

player "$tree/bin/zelvar" --version | grep -q '^AI data from DLL:tovik' || fail "--version"
help=$(player "$tree/bin/zelvar" --help)
grep -q "installed game" <<<"$help" || fail "--help does not say the installed mode"
grep -qxF "  $tree/share/zelvar" <<<"$help" || fail "--help does not name the data folder"
grep -qF "$state" <<<"$help" || fail "--help does not name the state folder"

run_game_and_check_log "$tree/bin/zelvar" "$state"
# Counting the levels probes for the one after the last quietly.
grep -q "was found in none" "$work/out.txt" && { cat "$work/out.txt"; fail "a level probe was reported"; }
[[ "$(stat -c %a "$state")" == 700 ]] || fail "the state folder has mode $(stat -c %a "$state")"

# XDG variables are read at run time; a relative one counts as unset.
run_game_and_check_log "$tree/bin/zelvar" "$work/xdg-state/zelvar" XDG_STATE_HOME="$work/xdg-state"
rm -rf "$state"
run_game_and_check_log "$tree/bin/zelvar" "$state" XDG_STATE_HOME=relative/state
[[ ! -e "$work/elsewhere/relative" ]] || fail "a relative XDG_STATE_HOME was used"

# No home and no folder for the log: the game says so and plays on without it.
status=0
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_STATE_HOME -u HOME "$tree/bin/zelvar") \
  >"$work/out.txt" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "without HOME: exit $status"; }
grep -q "HOME does not name a folder: this run keeps no files" "$work/out.txt" ||
  { cat "$work/out.txt"; fail "without HOME: no message"; }
# With nothing at all in the environment (a service, env -i): one message, and the
# filesystem root is neither read nor written (no /zelvar.ini, /saves, /screenshots).
root_before=$(ls -a /)
status=0
(cd "$work/elsewhere" && env -i "$tree/bin/zelvar") >"$work/out.txt" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "env -i: exit $status"; }
[[ $(grep -c "this run keeps no files" "$work/out.txt") == 1 ]] || { cat "$work/out.txt"; fail "env -i: not said once"; }
grep -q "zelvar.ini\|/saves\|/screenshots" "$work/out.txt" && { cat "$work/out.txt"; fail "env -i: a file at the root"; }
[[ "$(ls -a /)" == "$root_before" ]] || fail "env -i: the filesystem root was written to"
touch "$work/file-home"
status=0
player env HOME="$work/file-home" "$tree/bin/zelvar" >"$work/out.txt" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "a HOME that is a file: exit $status"; }
grep -q "cannot create the folder $work/file-home/.local" "$work/out.txt" ||
  { cat "$work/out.txt"; fail "a HOME that is a file: no message"; }

# The installed replay tool plays the whole campaign against the installed data and wins.
player "$tree/bin/zelvar-replay" "$source_dir/tests/replay/campaign.txt" >"$work/out.txt" 2>&1 ||
  { tail -n 20 "$work/out.txt"; fail "the walkthrough on the installed game"; }

# The installed level tool draws its map in the game's font from the data folder.
player "$tree/bin/zelvar-level" map "$tree/share/zelvar/level1.dat" "$work/map.png" --scale 0.1 >/dev/null ||
  fail "zelvar-level map in the installed tree"
[[ -s "$work/map.png" ]] || fail "zelvar-level map wrote nothing"

# The data folder given by hand, or by ZELVAR_DATA, comes first; a file found nowhere
# takes the game's own failure path and the terminal names every folder tried.
mkdir -p "$work/data/font_1.dat"  # found there first, and not a file: the font's own failure
status=0
player "$tree/bin/zelvar" --data-dir "$work/data" >"$work/out.txt" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "--data-dir: exit $status"; }
grep -qF "$work/data/font_1.dat" "$work/out.txt" || { cat "$work/out.txt"; fail "--data-dir is not searched first"; }
rmdir "$work/data/font_1.dat"
mkdir -p "$work/bare/bin" "$work/bare/lib"
cp "$tree/bin/zelvar" "$work/bare/bin/" && cp -R "$tree/lib/zelvar" "$work/bare/lib/"
status=0
player env ZELVAR_DATA="$work/data" XDG_DATA_DIRS="$work/nowhere" "$work/bare/bin/zelvar" >"$work/out.txt" 2>&1 ||
  status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "no data: exit $status"; }
for tried in "$work/data" "$work/bare/share/zelvar" "$work/bare/share/games/zelvar" "$work/nowhere/zelvar"; do
  grep -qxF "  $tried" "$work/out.txt" || { cat "$work/out.txt"; fail "no data: $tried not named"; }
done
grep -q "font_1.dat was found in none of these folders" "$work/out.txt" || { cat "$work/out.txt"; fail "no data: no message"; }
grep -q "font file not found" "$work/out.txt" || { cat "$work/out.txt"; fail "no data: not the font's own failure"; }

after=$(snapshot "$work/stage")
[[ "$before" == "$after" ]] || { diff <(echo "$before") <(echo "$after"); fail "the install tree was written to"; }

# The whole tree moved to another prefix still finds its bot module and its data.
chmod -R u+w "$work/stage"
mkdir -p "$work/moved/prefix"
mv "$tree" "$work/moved/prefix/zelvar"
rm -rf "$state"
run_game_and_check_log "$work/moved/prefix/zelvar/bin/zelvar" "$state"
player "$work/moved/prefix/zelvar/bin/zelvar-level" check "$work/moved/prefix/zelvar/share/zelvar/level1.dat" \
  >/dev/null || fail "zelvar-level in the moved tree"
echo "installed game: all checks passed"
