#!/usr/bin/env bash
# The desktop window shows what the headless driver's `shot` shows: run both
# for the same number of fixed frames and compare the pixels. The window is
# driven through the driver too (commands between frames), quits through it
# and must exit with 0. A frame taller than the screen is scaled down to fit
# while its shot keeps the frame's size. Needs Xvfb and ImageMagick
# (installed by the test command).
set -euo pipefail
runner=$1
assets=$2
work=$(mktemp -d)
xvfb=""
game=""
trap 'exec 4>&- 2>/dev/null || true; kill $xvfb $game 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 768x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"
[ "$display" != ":" ] || { echo "Xvfb did not start"; exit 1; }
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

# Runs the window with the driver on a pipe: window FRAME NAME, then
# `say COMMAND` sends a line and prints the answer.
window() {
  mkfifo "$work/$2.in" "$work/$2.out"
  # Under the sanitizers the window's process is not leak-checked: SDL unloads
  # the GLX libraries it loaded before the check runs, so what they keep is
  # reported from an unknown module that no suppression can name. The same
  # game code is leak-checked headless.
  DISPLAY=$display SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$runner" --driver --freeze-after 0 --frame "$1" --assets "$assets" \
    --data "$work/$2" <"$work/$2.in" >"$work/$2.out" 2>"$work/$2.log" &
  game=$!
  exec 4>"$work/$2.in" 5<"$work/$2.out"
}
say() {
  echo "$1" >&4
  local answer
  read -r -t 120 answer <&5 || { echo "no answer to: $1"; cat "$work"/*.log; exit 1; }
  echo "$answer"
}
finish() {
  say quit >/dev/null
  exec 4>&- 5<&-
  local status=0
  wait "$game" || status=$?
  game=""
  [ "$status" = 0 ] || { echo "the window exited with $status"; cat "$work"/*.log; exit 1; }
}
headless_shot() {
  printf 'wait 1.5\nshot %s\nquit\n' "$2" |
    "$runner" --headless --driver --frame "$1" --assets "$assets" --data "$work/driver-$1" >/dev/null 2>&1
}

# 3:4 fits the screen: the window shows the frame pixel for pixel.
window 768x1024 plain
say "wait 1.5" | grep -q '"frames":90' || { echo "wait in the window failed"; exit 1; }
say "shot $work/window-shot.png" | grep -q '"width":768,"height":1024' || { echo "shot in the window failed"; exit 1; }
sleep 0.5
DISPLAY=$display import -window root "$work/window.png"
finish
headless_shot 768x1024 "$work/shot.png"
diff=$(compare -metric AE "$work/window.png" "$work/shot.png" "$work/diff.png" 2>&1 || true)
echo "differing pixels, window against headless shot: $diff"
[ "$diff" = "0" ]
diff=$(compare -metric AE "$work/window-shot.png" "$work/shot.png" "$work/diff.png" 2>&1 || true)
echo "differing pixels, window's shot against headless shot: $diff"
[ "$diff" = "0" ]

# 9:16 at 1080x1920 is taller than the 1024 lines of the screen.
window 1080x1920 tall
say "wait 1.5" >/dev/null
say "shot $work/tall-shot.png" | grep -q '"width":1080,"height":1920' || { echo "tall shot lost the frame size"; exit 1; }
grep -q "shown at 576x1024 to fit the display" "$work/tall.log" || { echo "the tall window was not scaled"; cat "$work/tall.log"; exit 1; }
sleep 0.5
DISPLAY=$display import -window root "$work/tall-window.png"
finish
headless_shot 1080x1920 "$work/tall-headless.png"
# Drawn into a texture rather than the window surface, blending may round
# one step differently: within 2/255.
diff=$(compare -metric AE -fuzz 0.8% "$work/tall-shot.png" "$work/tall-headless.png" "$work/diff.png" 2>&1 || true)
echo "pixels more than 2/255 apart, scaled window's shot against headless shot: $diff"
[ "$diff" = "0" ]
# What the screen shows is the frame scaled down: close to the headless shot
# resized to the window (filtering differs a little, so compare loosely).
convert "$work/tall-headless.png" -resize 576x1024! "$work/tall-expected.png"
convert "$work/tall-window.png" -crop 576x1024+96+0 +repage "$work/tall-seen.png"
rmse=$(compare -metric RMSE "$work/tall-seen.png" "$work/tall-expected.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
echo "scaled window against resized shot, normalised RMSE: $rmse"
awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }'
