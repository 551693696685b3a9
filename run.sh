#!/usr/bin/env bash
# Builds the game and runs it in a desktop window (or headless with --headless).
# Any argument is passed on to the runner, for example: ./run.sh --frame 1080x1920
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
salon_ensure_packages
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target salon -j"$(nproc)" >&2
exec build/salon "$@"
