#!/usr/bin/env bash
# The desktop window shows what the headless driver's `shot` shows: run both
# for the same number of fixed frames and compare the pixels. Needs Xvfb and
# ImageMagick (installed by the test command).
set -euo pipefail
runner=$1
assets=$2
work=$(mktemp -d)
trap 'kill $xvfb $game 2>/dev/null || true; rm -rf "$work"' EXIT
# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 768x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"
[ "$display" != ":" ] || { echo "Xvfb did not start"; exit 1; }
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display SDL_AUDIODRIVER=dummy "$runner" --assets "$assets" --data "$work/window" --freeze-after 90 2>"$work/log" &
game=$!
for _ in $(seq 300); do grep -q "frozen after 90 frames" "$work/log" && break; sleep 0.1; done
grep -q "frozen after 90 frames" "$work/log" || { echo "window never froze"; cat "$work/log"; exit 1; }
sleep 0.5
DISPLAY=$display import -window root "$work/window.png"
printf 'wait 1.5\nshot %s\nquit\n' "$work/shot.png" | "$runner" --headless --driver --assets "$assets" --data "$work/driver" >/dev/null 2>&1
diff=$(compare -metric AE "$work/window.png" "$work/shot.png" "$work/diff.png" 2>&1 || true)
echo "differing pixels: $diff"
[ "$diff" = "0" ]
