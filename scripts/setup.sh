#!/usr/bin/env bash
# Installs what the build, the game and the tests need (Debian, as root), only when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config python3 libsdl2-dev libgtest-dev libbenchmark-dev libpng-dev
          xvfb xdotool x11-apps xfonts-base  # xfonts-base: the core X fonts that SDL's X11 message box draws with
          openbox x11-utils x11-xkb-utils  # the display test's window manager, window geometry and keyboard layouts
          clang libclang-rt-14-dev  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
          desktop-file-utils appstream man-db  # checks of the desktop entry, the metainfo and the manual pages
          dpkg-dev lintian)  # the Debian package: dpkg-shlibdeps for its dependencies, lintian to check it
missing=()
for p in "${packages[@]}"; do
  # A removed package can leave its configuration behind; only "installed" counts.
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
