#!/usr/bin/env bash
# scripts/package.sh's Debian package: its files in Debian's games layout, its control
# fields, and the game run from the unpacked tree (another prefix than /usr).
#
#   tests/install/debian_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "${1:?usage: debian_package.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=$(cd "${2:?}" && pwd)
work=$(mktemp -d /tmp/zelvar-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

bash "$source_dir/scripts/package.sh" "$build" >"$work/package.txt" 2>&1 ||
  { tail -n 40 "$work/package.txt"; fail "package.sh"; }
deb=$(sed -n 's/^built //p' "$work/package.txt")
[[ "$deb" =~ ^dist/zelvar_0\.889_[a-z0-9]+\.deb$ ]] || fail "package name '$deb'"
deb="$source_dir/$deb"
[[ "$(basename "$deb")" == "zelvar_0.889_$(dpkg --print-architecture).deb" ]] || fail "architecture in $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == zelvar ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == 0.889 ]] || fail "Version: $(field Version)"
[[ "$(field Section)" == games ]] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *@* ]] || fail "Maintainer: $(field Maintainer)"
[[ "$(field Description)" == "top-down action game"* ]] || fail "Description: $(field Description)"
for dependency in libsdl2-2.0-0 libc6 libstdc++6; do  # found by shlibdeps
  [[ "$(field Depends)" == *"$dependency "* ]] || fail "Depends lacks $dependency: $(field Depends)"
done

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files.txt"
id=org.zelvar.Zelvar
for f in /usr/games/zelvar /usr/games/zelvar-replay /usr/games/zelvar-level /usr/lib/games/zelvar/libtovik.so \
         /usr/share/games/zelvar/level1.dat /usr/share/games/zelvar/g_help.dat /usr/share/games/zelvar/font_1.dat \
         /usr/share/games/zelvar/scr001.bmp /usr/share/games/zelvar/scr002.bmp \
         /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
         /usr/share/icons/hicolor/16x16/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
         /usr/share/man/man6/zelvar.6.gz /usr/share/doc/zelvar/copyright /usr/share/doc/zelvar/changelog.gz; do
  grep -qxF "$f" "$work/files.txt" || fail "the package lacks $f"
done
if grep -E '_test$|_fuzz$|zelvar-(picture|icon|bench|idle-reference)$|/usr/bin/|/usr/local/' "$work/files.txt"; then
  fail "the package holds files it must not"
fi

# Unpacked elsewhere, the programs still find their module and their data.
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/home" "$work/elsewhere"
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_STATE_HOME HOME="$work/home" \
   "$work/root/usr/games/zelvar") >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "the unpacked game"; }
[[ "$(tail -n 1 "$work/home/.local/state/zelvar/Log.txt")" == "bot's AI dll check - passed" ]] ||
  fail "the unpacked game's log"
grep -q "font_1.dat was found in none" "$work/out.txt" && fail "the unpacked game found no data"
echo "Debian package: $(basename "$deb") checked"
