#!/usr/bin/env bash
# Builds everything and runs every test: once in an optimised build (with the
# benchmarks built and smoke-run), once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the mixer's concurrency test under
# ThreadSanitizer. A test that skips itself (no EGL, no Xvfb) fails the run:
# a green run means every test ran.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
salon_ensure_packages
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
scripts/check_format.sh  # seconds; a formatting slip fails before the builds

# ctest with its output kept, failing when any test did not run.
run_ctest() {
  ctest --test-dir "$1" --output-on-failure -j"$jobs" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || return 1
  if grep -q "The following tests did not run" "$log"; then
    echo "some tests were skipped (see above); every test must run" >&2
    return 1
  fi
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
run_ctest build
if [ -x build/bench/salon_bench ]; then
  build/bench/salon_bench --benchmark_min_time=0.01 >/dev/null
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSALON_SANITIZE=ON -DSALON_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# The sanitizer options are compiled into every program of the build
# (tests/sanitizer_options.cpp).
run_ctest build-asan
# The saved fuzz inputs once more under libFuzzer, when clang is here (both
# builds above already replayed them as FuzzCorpus tests).
if command -v clang++ >/dev/null; then tools/fuzz/run.sh --replay; fi

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALON_SANITIZE_THREAD=ON -DSALON_BENCH=OFF >/dev/null
cmake --build build-tsan --target salon_mixer_tests -j"$jobs"
build-tsan/tests/salon_mixer_tests

# The browser build in three browsers. Like every other test it must run: a
# missing toolchain or browser fails the run (as root it is installed).
if ! salon_ensure_web_packages; then
  echo "the browser test cannot run (no web toolchain or browser; see above)" >&2
  echo "web: 0 passed, 0 failed, 1 skipped"
  exit 1
fi
. platform/web/build.sh
salon_build_web
[ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/puppeteer-core ] ||
  (cd tests/web && npm ci --no-audit --no-fund)
# Chromium, Firefox and WebKit in turn; SALON_ENGINES is emptied so none is left out.
SALON_ENGINES= SALON_SITE=$PWD/build-web/site SALON_RUNNER=$PWD/build/salon node --test --test-concurrency=1 \
  tests/web/browser_test.mjs tests/web/page_test.mjs tests/web/doors_test.mjs
echo "all tests passed"
