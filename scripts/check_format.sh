#!/usr/bin/env bash
# Fails when a file of the folders kept in .clang-format's style differs from
# it. Folders join the list once they have been formatted as a whole.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/deps.sh installs it)" >&2; exit 1; }
formatted=(platform host tests/platform tests/support app/game_session.h app/game_session.cpp)
bad=0
while IFS= read -r f; do
  # The JNI layer, the web platform and the sound code keep their own layout.
  case "$f" in host/jni/*|platform/web/*|*audio_decoder*|*sdl_audio_output*) continue ;; esac
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (clang-format -i $f)" >&2
    bad=1
  fi
done < <(git ls-files -co --exclude-standard -- "${formatted[@]}" | grep -E '\.(cpp|h)$')
exit $bad
