#!/usr/bin/env bash
# Writes the input-sequence target's seeds from the replay tests: each script in
# tests/replay/ is played by zelvar-replay-record in a copy of the game folder, and the
# input it fed the game, up to one input's tick budget, becomes
# fuzz/corpus/input_sequence/replay_NAME. Run from anywhere after building the fuzz
# targets: bash fuzz/make_input_seeds.sh [BUILD_DIR, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
out=fuzz/corpus/input_sequence
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for script in tests/replay/*.txt; do
    name=$(basename "$script" .txt)
    # The screenshot script opens as the walkthrough does and writes pictures.
    [[ $name == screenshots ]] && continue
    rm -rf "$scratch/game" && cp -r "$build/game" "$scratch/game"
    ZELVAR_RECORD_INPUTS="$PWD/$out/replay_$name" \
        "$build/fuzz/zelvar-replay-record" --dir "$scratch/game" "$script" >"$scratch/$name.log" 2>&1 ||
        { tail -n 20 "$scratch/$name.log"; echo "replay of $script failed"; exit 1; }
    echo "replay_$name: $(stat -c %s "$out/replay_$name") bytes"
done
