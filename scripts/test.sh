#!/usr/bin/env bash
# Set-up, build and the whole test suite, and the browser build with its test
# (scripts/web.sh); then the suite again under the address and
# undefined-behaviour sanitizers (build-asan) and under the thread sanitizer
# (build-tsan), and a short run of every fuzz target from its seed corpus (build-fuzz).
# Any failing stage fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
# The browser build (build-web/) and its test: the same demo replayed in headless Chromium.
bash scripts/web.sh test

# The sanitizer builds leave out the SDL program (and so the end-to-end test on a
# virtual display) and the benchmarks; everything else is built and run.
sanitized_suite() {
    local dir=$1 sanitizers=$2
    shift 2  # the rest: more ctest options
    echo "== test suite with -fsanitize=$sanitizers ($dir)"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVAR_SDL=OFF -DZELVAR_SANITIZE="$sanitizers" \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
    cmake --build "$dir" -j"$(nproc)"
    (cd "$dir" && ctest --output-on-failure -j"$(nproc)" -E e2e "$@")
}

export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
sanitized_suite build-asan address,undefined
# The thread sanitizer slows the game thread about tenfold: the campaign-length replays
# and the wall-coverage sweeps at every view width (label "long", single-threaded) are
# left out there; the short demos run the same threads.
sanitized_suite build-tsan thread -LE long

# Fuzz targets: clang with libFuzzer, the game code built with the same sanitizers.
# Each runs for a few seconds on a scratch copy of its seed corpus, so the repository's
# corpus is never written; inputs that fail are kept in build-fuzz/crashes/. Long runs:
# scripts/fuzz-long.sh.
echo "== fuzz targets (build-fuzz)"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZELVAR_FUZZ=ON \
    -DZELVAR_SANITIZE=address,undefined -DZELVAR_SDL=OFF -DZELVAR_TESTS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build build-fuzz --target fuzz-all -j"$(nproc)"
source fuzz/targets.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-fuzz/crashes
for name in $(fuzz_target_names); do
    mkdir "$scratch/$name"
    cp -- fuzz/corpus/"$name"/* "$scratch/$name/"
    fuzz_target_args "$name"
    args=("${target_args[@]}" -max_total_time="${ZELVAR_FUZZ_SECONDS:-5}"
          -artifact_prefix="build-fuzz/crashes/$name-" -print_final_stats=1)
    if ! build-fuzz/fuzz/"${name}_fuzz" "${args[@]}" "$scratch/$name" >"$scratch/$name.log" 2>&1; then
        tail -n 60 "$scratch/$name.log"
        echo "${name}_fuzz failed; its input is kept in build-fuzz/crashes/"
        exit 1
    fi
    echo "${name}_fuzz: $(grep -E '^stat::number_of_executed_units' "$scratch/$name.log" | grep -oE '[0-9]+$') runs, no failure"
done
echo "all sanitizer and fuzz stages passed"
