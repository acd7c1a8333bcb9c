#!/usr/bin/env bash
# Set-up, build and play: the game starts full screen from build/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build/game
exec ./zelvar
