#!/usr/bin/env bash
# Builds everything and runs every test: once in an optimised build (with the
# benchmarks built and smoke-run), once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
salon_ensure_packages
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
if [ -x build/bench/salon_bench ]; then
  build/bench/salon_bench --benchmark_min_time=0.01 >/dev/null
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSALON_SANITIZE=ON -DSALON_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
# The saved fuzz inputs once more under libFuzzer, when clang is here (both
# builds above already replayed them as FuzzCorpus tests).
if command -v clang++ >/dev/null; then tools/fuzz/run.sh --replay; fi
echo "all tests passed"
