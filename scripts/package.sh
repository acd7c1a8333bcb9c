#!/usr/bin/env bash
# Builds the Debian package dist/zelvar_VERSION_ARCH.deb with CPack from the Release
# build (the same one scripts/build.sh makes), in Debian's games layout (/usr/games,
# /usr/lib/games/zelvar, /usr/share/games/zelvar), and checks it with lintian: an error fails
# the script, warnings are shown (docs/development.md says which remain and why).
#
#   bash scripts/package.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f "$build/CMakeCache.txt" ]] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
mkdir -p dist
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t dist/zelvar_*.deb | head -n 1)
echo "built $deb"
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb"
fi
