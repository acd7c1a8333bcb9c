#!/usr/bin/env bash
# Set-up, Release build and the benchmarks: each one run 9 times, reported as mean,
# median, spread and variation. Extra arguments go to the benchmark program, e.g.
#   bash scripts/bench.sh --benchmark_filter=Tick
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target zelvar-bench -j"$(nproc)"
exec build/zelvar-bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true "$@"
