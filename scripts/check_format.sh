#!/usr/bin/env bash
# Fails, listing them, when any tracked or new C++ file differs from
# .clang-format's style. Tables whose columns carry meaning keep their layout
# inside // clang-format off / on.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/deps.sh installs it)" >&2; exit 1; }
bad=0
while IFS= read -r f; do
  [ -f "$f" ] || continue  # deleted but not yet staged
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (clang-format -i $f)" >&2
    bad=1
  fi
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
exit $bad
