#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and fuzzes each of them in parallel.
#   tools/fuzz/run.sh [SECONDS] [TARGET...]    fuzz for SECONDS each (default 600)
#   tools/fuzz/run.sh --replay                 only run the saved corpora once
# New inputs go to build-fuzz/corpus/<target> (the saved corpus is only read);
# crashes to build-fuzz/crashes/<target>/, logs to build-fuzz/logs/. The first
# run fetches the libpng and zlib sources into build-fuzz/src (apt-get source).
set -euo pipefail
cd "$(dirname "$0")/../.."
# Every tests/fuzz/fuzz_<target>.cpp is a target, as tests/fuzz/CMakeLists.txt has it.
targets_all=()
for f in tests/fuzz/fuzz_*.cpp; do t=${f#tests/fuzz/fuzz_}; targets_all+=("${t%.cpp}"); done
replay=0
seconds=600
if [ "${1:-}" = "--replay" ]; then replay=1; shift; elif [ -n "${1:-}" ]; then seconds=$1; shift; fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${targets_all[@]}")

# The sources of the libpng and zlib the runners link, from Debian's source
# packages, so the fuzz build can instrument them (tests/fuzz/CMakeLists.txt).
# apt works on a sources list and package lists of its own in build-fuzz/apt:
# the machine's apt setup is left as it is.
# A replay only runs the saved inputs: it links the shared libraries as they
# are, with no download and no build of theirs.
sources=build-fuzz/src
if [ $replay = 0 ] && ! ls -d $sources/libpng1.6-*/ $sources/zlib-*/ >/dev/null 2>&1; then
  apt_dir=$PWD/build-fuzz/apt
  mkdir -p "$apt_dir/lists/partial" "$sources"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$apt_dir/sources.list"
  apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o Dir::State::Lists="$apt_dir/lists")
  if apt-get "${apt_opts[@]}" update >build-fuzz/apt/update.log 2>&1 &&
     (cd "$sources" && apt-get "${apt_opts[@]}" source libpng1.6 zlib >../apt/source.log 2>&1); then
    echo "libpng and zlib sources in $sources"
  else
    echo "no libpng/zlib sources (see build-fuzz/apt/*.log): fuzzing the shared libraries, blind inside" >&2
  fi
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSALON_SANITIZE=ON \
  -DSALON_FUZZ=ON -DSALON_BENCH=OFF -DSALON_FUZZ_SOURCES="$PWD/$sources" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

# The sanitizer options are compiled into the targets (tests/sanitizer_options.cpp).
seeds=tests/fuzz/corpus
if [ $replay = 1 ]; then
  for t in "${targets[@]}"; do
    build-fuzz/tests/fuzz/fuzz_$t -runs=0 "$seeds/$t" 2>build-fuzz/replay_$t.log || {
      tail -30 build-fuzz/replay_$t.log >&2; exit 1; }
  done
  echo "fuzz corpora replayed under libFuzzer"
  exit 0
fi

mkdir -p build-fuzz/logs
pids=()
for t in "${targets[@]}"; do
  mkdir -p build-fuzz/corpus/$t build-fuzz/crashes/$t
  build-fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix=build-fuzz/crashes/$t/ -print_final_stats=1 \
    build-fuzz/corpus/$t "$seeds/$t" >build-fuzz/logs/$t.log 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; echo "${targets[$i]}: failed, see build-fuzz/logs/${targets[$i]}.log"; fi
done
for t in "${targets[@]}"; do
  echo "== $t"
  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" build-fuzz/logs/$t.log | tail -3 || true
  grep -Eo "cov: [0-9]+ ft: [0-9]+ corp: [0-9]+" build-fuzz/logs/$t.log | tail -1 || true
  echo "crashes: $(ls build-fuzz/crashes/$t | wc -l)"
done
exit $status
