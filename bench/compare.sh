#!/usr/bin/env bash
# The engine beside its peers, in rounds on this machine's GL: the sprite peer
# (SDL_Renderer bunnymark) against build/bench/bunnymark at 10k and 50k
# sprites (the engine with its shortcuts on, and off: whole quads all blended
# and sampled linearly, where the peer samples nearest), and every scene's finished frame against the fill floor (one
# full-screen blended quad, the fill peer) at 768x1024 and 1080x1920. One round
# runs every configuration once, back to back; each figure is the median of
# the rounds, with the range of the rounds beside it. CPU is all threads of the
# process, per frame; main-thread CPU is the frame's own thread alone (the
# rasterizer's threads apart). The sprite runs share one set of process settings: two
# cores (taskset -c 2,3, or SPRITE_CORES), as many rasterizer threads, the same
# allocator thresholds (set from outside, so the peer gets them too).
# With the browser build present, the bunnymark and the play-through run in
# Chromium too, beside the native figures.
# usage: bench/compare.sh [rounds] [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-7}
build=${2:-build}
peers=${PEERS:-../shared/peers}
[ -d "$peers" ] || peers=/work/shared/peers
out=$build/peers
mkdir -p "$out"
cc -O2 "$peers/sdlbunny.c" $(sdl2-config --cflags --libs) -lm -o "$out/sdlbunny"
cc -O2 "$peers/eglfill.c" -lEGL -lGLESv2 -lm -o "$out/eglfill_768x1024"
cc -O2 -DW=1080 -DH=1920 "$peers/eglfill.c" -lEGL -lGLESv2 -lm -o "$out/eglfill_1080x1920"
for tool in bunnymark scene_frames; do
  [ -x "$build/bench/$tool" ] || { echo "missing $build/bench/$tool (build with SALON_BENCH=ON)" >&2; exit 1; }
done

# Start-up: from starting the headless runner to its first answer, and to the
# answer of its first frame (updated, drawn and handed to GL) of the title on
# a 1080x1920 frame with the 2x pictures.
startup_ms() {
  python3 - "$build/salon" <<'PY'
import subprocess, sys, time
def launch(*extra):
    t = time.monotonic()
    p = subprocess.Popen([sys.argv[1], "--headless", "--driver", *extra], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return t, p
def answer(p, line):
    p.stdin.write(line + "\n"); p.stdin.flush()
    return p.stdout.readline()
t, p = launch()
answer(p, "state")
first = (time.monotonic() - t) * 1000
answer(p, "quit"); p.wait()
t, p = launch("--frame", "1080x1920", "--asset-scale", "2")
answer(p, "wait 0.017")
frame = (time.monotonic() - t) * 1000
answer(p, "quit"); p.wait()
print(f"{first:.1f} {frame:.1f}")
PY
}
# Peak resident memory of the runner during the suite's scripted play-through.
playthrough_peak_mb() {
  python3 - "$build/tests/salon_tests" <<'PY'
import os, subprocess, sys, time
test = subprocess.Popen([sys.argv[1], "--gtest_filter=Playthrough.*"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
peak = 0
def children(pid):
    out = []
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                if int(open(f"/proc/{d}/stat").read().rsplit(")", 1)[1].split()[1]) == pid: out.append(int(d))
            except (OSError, ValueError, IndexError): pass
    return out
while test.poll() is None:
    for c in children(test.pid):
        try:
            for line in open(f"/proc/{c}/status"):
                if line.startswith("VmHWM:"): peak = max(peak, int(line.split()[1]))
        except OSError: pass
    time.sleep(0.02)
print(f"{peak / 1024:.0f} {'passed' if test.returncode == 0 else 'FAILED'}")
PY
}

raw=$(mktemp)
counted=$(mktemp)
trap 'rm -f "$raw" "$counted"' EXIT
# The sprite runs' shared process settings; bunnymark leaves the allocator to them.
sprite_run() {
  LP_NUM_THREADS=2 BENCH_DEFAULT_MALLOC=1 GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=134217728 \
    taskset -c "${SPRITE_CORES:-2,3}" "$@" 2>/dev/null
}
field() { sed -n "s/.*[ ]$1=\([^ ]*\).*/\1/p" | head -1; }
for ((r = 1; r <= rounds; r++)); do
  echo "round $r/$rounds" >&2
  for n in 10000 50000; do
    line=$(sprite_run env SDL_VIDEODRIVER=offscreen BUNNY_FINISH=1 "$out/sdlbunny" $n opengles2 120)
    echo "bunny peer $n $(field median_ms <<<"$line") $(field proc_cpu_ms <<<"$line") 0 $r $(field main_cpu_ms <<<"$line")" >>"$raw"
    for s in 1 0; do
      line=$(sprite_run env BENCH_SHORTCUTS=$s "$build/bench/bunnymark" $n 120)
      echo "bunny engine$s $n $(field median_ms <<<"$line") $(field proc_cpu_ms <<<"$line") $(field draw_calls <<<"$line") $r $(field main_cpu_ms <<<"$line")" >>"$raw"
    done
  done
  echo "startup $(startup_ms)" >>"$raw"
  [ -x "$build/tests/salon_tests" ] && echo "rss $(playthrough_peak_mb)" >>"$raw"
  for shape in 768x1024 1080x1920; do
    line=$("$out/eglfill_$shape" 5 2>/dev/null | grep "LINEAR,  blend ONE,1-SRC_A, 1 draw " | head -1)
    fill=$(sed -n 's/.*: \([0-9.]*\) ms\/quad.*/\1/p' <<<"$line")
    echo "fill $shape $fill" >>"$raw"
    "$build/bench/scene_frames" $shape 40 2>/dev/null | while read -r line; do
      # The counted figures (key=value) are the same every round: the last round's are shown as they are.
      ((r == rounds)) && echo "$shape $line" >>"$counted"
      echo "scene $shape $(field scene <<<" $line") $(field median_ms <<<"$line") $(field proc_cpu_ms <<<"$line") $(field draw_calls <<<"$line")"
    done >>"$raw"
  done
done

python3 - "$raw" "$rounds" <<'PY'
import sys, statistics as st
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
med = lambda xs: st.median(xs) if xs else float('nan')
def pick(kind, *key, col):
    return [float(r[col]) for r in rows if r[0] == kind and tuple(r[1:1 + len(key)]) == key]
print(f"rounds: {sys.argv[2]} (figures are medians of the rounds; CPU = all threads per frame)")
print()
def spread(xs):
    return f"{min(xs):.2f}-{max(xs):.2f}" if xs else "-"
def ratios(n, engine, col):
    # Per round: the peer and the engine ran back to back.
    by = {r[6]: float(r[col]) for r in rows if r[0] == "bunny" and r[1] == "peer" and r[2] == n}
    return [by[r[6]] / float(r[col]) for r in rows if r[0] == "bunny" and r[1] == engine and r[2] == n and r[6] in by]
print("| sprites | shortcuts | peer ms | engine ms | frame-rate ratio (range) | peer CPU ms | engine CPU ms | CPU ratio (range) | "
      "peer main-thread CPU ms | engine main-thread CPU ms | engine draws |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for n in ("10000", "50000"):
    for engine, label in (("engine1", "on"), ("engine0", "off")):
        pm, em = med(pick("bunny", "peer", n, col=3)), med(pick("bunny", engine, n, col=3))
        pc, ec = med(pick("bunny", "peer", n, col=4)), med(pick("bunny", engine, n, col=4))
        dc = med(pick("bunny", engine, n, col=5))
        pt, et = med(pick("bunny", "peer", n, col=7)), med(pick("bunny", engine, n, col=7))
        fr, cr = ratios(n, engine, 3), ratios(n, engine, 4)
        print(f"| {int(n)//1000}k | {label} | {pm:.2f} | {em:.2f} | {med(fr):.2f}x ({spread(fr)}) | {pc:.2f} | {ec:.2f} | "
              f"{med(cr):.2f}x ({spread(cr)}) | {pt:.2f} | {et:.2f} | {dc:.0f} |")
su = [float(r[1]) for r in rows if r[0] == "startup"]
sf = [float(r[2]) for r in rows if r[0] == "startup"]
rss = [r for r in rows if r[0] == "rss"]
print()
print(f"start-up to the first answer: {med(su):.1f} ms ({spread(su)}); to the title's first frame at 1080x1920, "
      f"2x pictures: {med(sf):.1f} ms ({spread(sf)})")
print(f"play-through peak RSS (suite's, 1x): "
      f"{med([float(r[1]) for r in rss]):.0f} MB (play-through {'passed' if all(r[2] == 'passed' for r in rss) else 'FAILED'})")
for shape in ("768x1024", "1080x1920"):
    fill = med(pick("fill", shape, col=2))
    print()
    print(f"{shape}: fill floor (one full-screen blended quad) {fill:.3f} ms")
    print()
    print("| scene | frame ms | x fill | CPU ms | draw calls |")
    print("|---|---|---|---|---|")
    names = []
    for r in rows:
        if r[0] == "scene" and r[1] == shape and r[2] not in names: names.append(r[2])
    for name in names:
        ms = med(pick("scene", shape, name, col=3))
        cpu = med(pick("scene", shape, name, col=4))
        dc = med(pick("scene", shape, name, col=5))
        print(f"| {name} | {ms:.2f} | {ms/fill:.2f} | {cpu:.2f} | {dc:.0f} |")
PY

echo
echo "scene_frames, counted (last round):"
cat "$counted"

# Peak resident memory of the runner playing the script with the sharp sets
# on the frames they are for (once: it does not move from run to run).
if command -v node >/dev/null; then
  echo
  for shape in "1536x2048 2" "1440x3200 3"; do
    SALON_RUNNER="$(cd "$build" && pwd)/salon" node tests/web/frame_times.mjs --peak-rss $shape 2>/dev/null |
      sed 's/^/play-through with sharp pictures: /'
  done
fi

# The browser build beside the native one (when it is built): the bunnymark
# and the scripted play-through's frame times in Chromium.
if [ -f build-web/bench/bunnymark.js ] && [ -f build-web/site/game.js ] && command -v node >/dev/null &&
   [ -d tests/web/node_modules ]; then
  echo
  echo "In Chromium (SwiftShader) beside native, $rounds rounds:"
  echo
  node tests/web/bunnymark.mjs "$rounds" 120 2>/dev/null
  echo
  echo "play-through frames (each frame timed alone):"
  node tests/web/frame_times.mjs "$rounds" 2>/dev/null | grep -E '^(browser|phone|native) '
else
  echo
  echo "(no browser figures: build the browser version with ./run.sh --web --build-only)"
fi
