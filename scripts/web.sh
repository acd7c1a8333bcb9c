#!/usr/bin/env bash
# The browser build (Debian, as root): installs Emscripten and Chromium from Debian's
# packages, builds Debian's own SDL2, zlib and libpng sources for the browser into
# build-web/prefix and then the game against them, into build-web/ (zelvar.html, .js,
# .wasm, .data; the replay tool for the test in build-web/test/). The data files are
# the native build's (run scripts/build.sh first, or this script does).
# Nothing is fetched but Debian packages and Debian source packages through apt.
# Each step is skipped when its result is there (rm -rf build-web starts afresh);
# ZELVAR_WEB_JOBS sets the build's parallel jobs (8).
#   bash scripts/web.sh          set-up and build
#   bash scripts/web.sh test     the same, then the browser test (tests/web/web_test.py)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
mkdir -p "$out"
stamp() { echo "== web: $1 ($(( SECONDS ))s)"; }

# -- Debian packages ---------------------------------------------------------------
# chromium and python3-websocket: the browser test drives Chromium through its debugging
# protocol; dpkg-dev: apt-get source unpacks with dpkg-source.
packages=(emscripten chromium python3 python3-websocket cmake make dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  stamp "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# -- Emscripten's environment ----------------------------------------------------------
# Debian freezes Emscripten's cache: work on a writable copy. The machine's node may not
# be Debian's, so point it at Debian's node modules (acorn, for the JS optimiser).
export EM_CACHE=$out/em-cache
if [[ ! -d $EM_CACHE ]]; then
  cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
fi
export EM_FROZEN_CACHE=0
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# -- Debian's sources of SDL2, zlib and libpng, through apt's own source mechanism ----
# A private deb-src list made from the machine's apt sources; the system's apt
# settings and lists are left as they are.
src=$out/src
apt_dir=$out/apt
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
          -o Dir::State::Lists="$apt_dir/lists" -o APT::Sandbox::User=root)
fetch_source() {  # fetch_source PACKAGE: build-web/src/PACKAGE-VERSION/
  local package=$1
  [[ -f $src/.$package-fetched ]] && return
  stamp "fetching the source package $package"
  if [[ ! -f $apt_dir/.updated ]]; then
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f $f ]] || continue
      sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [[ -f $f ]] || continue
      sed -nE 's/^deb[[:space:]]+(.*)/deb-src \1/p' "$f"
    done > "$apt_dir/sources.list"
    apt-get "${apt_opts[@]}" update -qq
    touch "$apt_dir/.updated"
  fi
  mkdir -p "$src/$package"
  (cd "$src/$package" && apt-get "${apt_opts[@]}" source -qq "$package" >/dev/null)
  touch "$src/.$package-fetched"
}
source_dir() { find "$src/$1" -mindepth 1 -maxdepth 1 -type d | head -n1; }
fetch_source libsdl2
fetch_source zlib
fetch_source libpng1.6

# -- The libraries for the browser: static, in build-web/prefix --------------------------
prefix=$out/prefix
jobs=${ZELVAR_WEB_JOBS:-8}
build_library() {  # build_library NAME SOURCE CMAKE-OPTIONS...
  local name=$1 source=$2
  shift 2
  stamp "building $name for the browser"
  emcmake cmake -S "$source" -B "$out/$name-build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      "$@" >"$out/$name-configure.log" 2>&1 || { tail -n 40 "$out/$name-configure.log"; exit 1; }
  cmake --build "$out/$name-build" -j"$jobs" >"$out/$name-build.log" 2>&1 \
    || { tail -n 40 "$out/$name-build.log"; exit 1; }
  cmake --install "$out/$name-build" >/dev/null
}
[[ -f $prefix/lib/libSDL2.a ]] ||
  build_library sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Debian's zlib source leaves out the Windows files its CMake project names: its own
# configure script, in a copy of the source.
if [[ ! -f $prefix/lib/libz.a ]]; then
  stamp "building zlib for the browser"
  rm -rf "$out/zlib-build"
  cp -r "$(source_dir zlib)" "$out/zlib-build"
  (cd "$out/zlib-build" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" install) \
    >"$out/zlib-build.log" 2>&1 || { tail -n 40 "$out/zlib-build.log"; exit 1; }
fi
[[ -f $prefix/lib/libpng16.a ]] ||
  build_library libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

stamp "set-up done"

# -- The game for the browser ----------------------------------------------------------
# Its data files are the native build's (the levels, help and pictures are made by the
# game's own tools): build/game without the programs, the module and the log.
if [[ ! -x build/game/zelvar-level ]]; then
  bash scripts/build.sh
fi
stamp "building the game for the browser"
data=$out/data
rm -rf "$data"
mkdir -p "$data"
find build/game -maxdepth 1 -type f \( -name '*.dat' -o -name '*.bmp' \) -exec cp {} "$data/" \;
emcmake cmake -S web -B "$out/game-build" -DCMAKE_BUILD_TYPE=Release -DZELVAR_WEB_PREFIX="$prefix" \
    -DZELVAR_WEB_DATA="$data" >"$out/game-configure.log" 2>&1 || { tail -n 40 "$out/game-configure.log"; exit 1; }
cmake --build "$out/game-build" -j"$jobs"
mkdir -p "$out/test"
cp web/zelvar.html "$out/"
cp web/replay.html "$out/test/"
stamp "the page is build-web/zelvar.html (serve it: cd build-web && python3 -m http.server)"

# -- The browser test --------------------------------------------------------------------
# Debian's python3 (for its python3-websocket), whatever python3 comes first in PATH.
if [[ ${1:-} == test ]]; then
  stamp "the browser test (tests/web/web_test.py)"
  /usr/bin/python3 tests/web/web_test.py "$root"
fi
stamp "done"
