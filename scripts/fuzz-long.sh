#!/usr/bin/env bash
# Long fuzz runs: every target (or the ones named) for the given number of seconds,
# one process at a time, each on a persistent corpus outside the repository
# (ZELVAR_FUZZ_STATE, default ~/.cache/zelvar-fuzz/NAME, seeded from fuzz/corpus/NAME on
# first use). Afterwards the inputs that add coverage to fuzz/corpus/NAME are merged into
# it (libFuzzer's -merge=1 on edges, so the committed corpus stays small). Prints, and appends to
# STATE/summary.txt, one line per target: executions, executions per second of wall time
# and of CPU time, and the coverage (cov: edges, ft: features) at the end.
#   bash scripts/fuzz-long.sh SECONDS [TARGET...]
# A failing input ends that target's run (it is kept in STATE/crashes/); the other
# targets still run, and the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz-long.sh SECONDS [TARGET...]}
shift
state=${ZELVAR_FUZZ_STATE:-$HOME/.cache/zelvar-fuzz}
build=build-fuzz

cmake -S . -B $build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZELVAR_FUZZ=ON \
    -DZELVAR_SANITIZE=address,undefined -DZELVAR_SDL=OFF -DZELVAR_TESTS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build $build --target fuzz-all -j"$(nproc)" >/dev/null
source fuzz/targets.sh
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || mapfile -t targets < <(fuzz_target_names)
mkdir -p "$state/crashes"
failed=()
for name in "${targets[@]}"; do
    corpus=$state/$name
    if [[ ! -d $corpus ]]; then
        mkdir -p "$corpus"
        cp -- fuzz/corpus/"$name"/* "$corpus/"
    fi
    fuzz_target_args "$name"
    log=$state/$name.log
    echo "== ${name}_fuzz for ${seconds} s (corpus $corpus)"
    if ! /usr/bin/time -f "cpu_seconds %U %S" -o "$state/$name.time" \
        $build/fuzz/"${name}_fuzz" "${target_args[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$state/crashes/$name-" "$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$(date -u +%FT%TZ) $name: FAILED, input kept in $state/crashes/" | tee -a "$state/summary.txt"
        failed+=("$name")
        continue
    fi
    runs=$(grep -E '^stat::number_of_executed_units' "$log" | grep -oE '[0-9]+$')
    per_second=$(grep -E '^stat::average_exec_per_sec' "$log" | grep -oE '[0-9]+$')
    cpu=$(awk '/^cpu_seconds/ {print $2 + $3}' "$state/$name.time")
    per_cpu_second=$(awk -v r="$runs" -v c="$cpu" 'BEGIN {printf "%d", (c > 0 ? r / c : 0)}')
    coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)

    # The committed corpus: the named seeds and regression inputs, and the fewest inputs
    # (named by their SHA-1, as libFuzzer names them) that add every further feature the
    # runs have found (edges only, not hit counts); the previous such inputs are replaced.
    merged=$(mktemp -d)
    find fuzz/corpus/"$name" -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' -exec cp -- {} "$merged/" \;
    $build/fuzz/"${name}_fuzz" "${target_args[@]}" -merge=1 -use_counters=0 "$merged" fuzz/corpus/"$name" "$corpus" \
        >"$state/$name.merge.log" 2>&1
    find fuzz/corpus/"$name" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -delete
    find "$merged" -type f -regextype posix-extended -regex '.*/[0-9a-f]{40}' -exec cp -- {} fuzz/corpus/"$name"/ \;
    rm -rf "$merged"
    line="$(date -u +%FT%TZ) $name: ${seconds} s, $runs runs, $per_second/s wall, $per_cpu_second/s CPU (${cpu} s), $coverage, corpus $(ls "$corpus" | wc -l), committed $(ls fuzz/corpus/"$name" | wc -l)"
    echo "$line"
    echo "$line" >>"$state/summary.txt"
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "failed: ${failed[*]}"
    exit 1
fi
