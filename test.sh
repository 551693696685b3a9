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

# The browser build in a real browser; skipped, loudly, without the toolchain.
if salon_ensure_web_packages; then
  . platform/web/build.sh
  salon_build_web
  [ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
  SALON_SITE=$PWD/build-web/site SALON_RUNNER=$PWD/build/salon node --test --test-concurrency=1 tests/web/browser_test.mjs
else
  echo "SKIPPED: the browser test (no web toolchain; see above)" >&2
  echo "web: 0 passed, 0 failed, 1 skipped"
fi
echo "all tests passed"
