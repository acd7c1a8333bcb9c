#!/usr/bin/env bash
# The desktop's entries as they are installed: the menu entry, the AppStream metainfo,
# the icons in every hicolor size and the manual page.
#
#   tests/install/desktop_files.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "${1:?usage: desktop_files.sh SOURCE_DIR BUILD_DIR}" && pwd)
build=$(cd "${2:?}" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
id=org.zelvar.Zelvar

desktop-file-validate "$source_dir/packaging/$id.desktop" || fail "desktop-file-validate"
grep -qx 'Categories=Game;ActionGame;' "$source_dir/packaging/$id.desktop" || fail "Categories"
grep -qx 'Exec=zelvar' "$source_dir/packaging/$id.desktop" || fail "Exec"
appstreamcli validate --no-net --explain "$build/desktop/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$build/desktop/$id.metainfo.xml" ||
  fail "the metainfo does not launch $id.desktop"
for shot in $(sed -n 's|.*<image[^>]*>.*/docs/\([a-z0-9-]*\.png\)</image>.*|\1|p' "$build/desktop/$id.metainfo.xml"); do
  [[ -f "$source_dir/docs/$shot" ]] || fail "screenshot $shot is not in docs/"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for size in 16 22 24 32 48 64 128 256; do
  icon="$build/desktop/icons/$size/$id.png"
  [[ -f "$icon" ]] || fail "no $size x $size icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ "$w $h" == "$size $size" ]] || fail "the $size icon is $w x $h"
done

for page in zelvar zelvar-replay zelvar-level; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$source_dir/packaging/$page.6" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || { echo "$warnings"; fail "the manual page $page.6 has warnings"; }
done
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l -Tutf8 "$source_dir/packaging/zelvar.6" 2>/dev/null | sed 's/.\x08//g')
for option in --window --record --data-dir --help --version --level --config zelvar.ini F5 F9 F8 Print \
              XDG_STATE_HOME ZELVAR_DATA Log.txt; do
  grep -qF -- "$option" <<<"$page" || fail "the manual page lacks $option"
done
echo "desktop entries valid"
