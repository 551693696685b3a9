#!/usr/bin/env bash
# Builds the game and runs it in a desktop window (or headless with --headless).
# Any argument is passed on to the runner, for example: ./run.sh --frame 1080x1920
# ./run.sh --web builds the browser version into build-web/site/ and serves it
# on http://127.0.0.1:8080/; ./run.sh --web --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
if [ "${1:-}" = "--web" ]; then
  salon_ensure_web_packages || exit 1
  . platform/web/build.sh
  salon_build_web
  [ "${2:-}" = "--build-only" ] && exit 0
  echo "the game is at http://127.0.0.1:8080/ (Ctrl-C stops the server)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build-web/site
fi
salon_ensure_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target salon -j"$(nproc)" >&2
exec build/salon "$@"
