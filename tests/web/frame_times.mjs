// Frame times of the scripted play-through in Chromium (the browser build on
// the driver's clock) beside the native headless runner, in rounds: each
// round plays it once in each, back to back. Not part of the suite:
//   node tests/web/frame_times.mjs [ROUNDS]
// Prints milliseconds of wall time per frame stepped by `wait` (update, draw
// and the hand-over to GL; in the browser the GPU process is made to finish
// after each frame): the median and the 95th percentile over every frame of
// every round. Three runs a round: the browser at 768x1024 as a desktop page
// shows it, the browser as a cheap phone (a 360x740 page at device pixel
// ratio 2, the CPU slowed 4x through CDP), and the native runner at 768x1024.
// Each `wait S` is stepped a frame at a time, so every frame is timed alone;
// the game sees the same frames as in one wait.
//   node tests/web/frame_times.mjs --peak-rss WxH SET
// plays it once in the native runner only, on that frame with that picture
// set, and prints the runner's peak resident memory.
//   node tests/web/frame_times.mjs --phone ROUNDS SITE... [--profile FILE]
// plays it as the cheap phone only, each round once for each site in turn
// (builds compared on the same machine minute), and prints each site's
// figures; --profile writes a CPU profile of the first site's first round
// (Chrome's .cpuprofile) and prints the functions that took the most time.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';
import { readScript, dragPath } from './script.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const rounds = Number(process.argv[2] || 5) || 1;
const lines = readScript(join(root, 'tests/scenes/playthrough/playthrough.txt'));
const site = process.env.SALON_SITE || join(root, 'build-web', 'site');
const runner = process.env.SALON_RUNNER || join(root, 'build', 'salon');
const kFrame = 1 / 60;
const phone = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, cpuSlowdown: 4 };

// Plays the script through send(line) -> answer, each frame of a wait on its
// own; returns the wall time of every frame, from time(line) -> ms.
// `scale` maps the script's frame pixels (768x1024) onto the frame played.
async function play(send, time, scale = [1, 1]) {
  const frames = [];
  const run = async (line) => JSON.parse(await send(line));
  for (const l of lines) {
    const [verb] = l.words;
    if (verb === 'step' || verb === 'expect') continue;
    if (verb === 'wait') {
      const n = Math.round(Number(l.words[1]) / kFrame);
      for (let i = 0; i < n; ++i) frames.push(await time(`wait ${kFrame}`));
    } else if (verb === 'drag') {
      const points = l.words.slice(1).map((w) => w.startsWith('@') ? w
        : w.split(',').map((v, k) => Number(v) * scale[k]).join(','));
      for (const c of await dragPath(points, async (n) => (await run('node ' + n)).node.screen)) {
        if (c.startsWith('wait')) frames.push(await time(c)); else await run(c);
      }
    } else {
      await run(l.text);
    }
  }
  return frames;
}

// One play-through in a new page; `shape` null is the desktop page at 768x1024.
async function playInBrowser(browser, shape, origin = null, profile = null) {
  const page = await browser.newPage(shape
    ? { viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor }
    : { viewport: { width: 384, height: 512 } });
  const cdp = shape || profile ? await page.context().newCDPSession(page) : null;
  if (shape) await cdp.send('Emulation.setCPUThrottlingRate', { rate: shape.cpuSlowdown });
  await page.goto(`${origin || `http://127.0.0.1:${server.address().port}`}/index.html?driver${shape ? '' : '&frame=768x1024'}&nosw`);
  await page.waitForFunction(() => window.salon && window.Module && window.Module.calledRun);
  await page.evaluate(() => window.salon.ready);
  const [w, h] = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  // Timed inside the page, so the test's round trips are not counted.
  // A one-pixel read after each frame makes the GPU process finish it.
  const cmd = (line, timed) => page.evaluate(([l, t]) => {
    const start = performance.now();
    const a = window.salon.cmd(l);
    if (t) {
      const gl = document.getElementById('canvas').getContext('webgl');
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      return JSON.stringify(performance.now() - start);
    }
    return typeof a === 'string' ? a : JSON.stringify(a);
  }, [line, timed]);
  if (profile) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  const frames = await play((l) => cmd(l, false), async (l) => JSON.parse(await cmd(l, true)), [w / 768, h / 1024]);
  if (profile) profile.result = (await cdp.send('Profiler.stop')).profile;
  await page.close();
  return { frames, size: `${w}x${h}` };
}

// One play-through in the native runner; `peak` gets its peak resident
// memory in MB, read before it quits.
async function playNative(frame = '768x1024', extra = [], peak = null) {
  const data = mkdtempSync(join(tmpdir(), 'salon-frames-'));
  const child = spawn(runner, ['--headless', '--driver', '--frame', frame, '--data', data, ...extra], { stdio: ['pipe', 'pipe', 'ignore'] });
  const out = createInterface({ input: child.stdout }), waiting = [];
  out.on('line', (l) => waiting.shift()?.(l));
  const send = (l) => new Promise((done) => { waiting.push(done); child.stdin.write(l + '\n'); });
  const time = async (l) => { const t = performance.now(); await send(l); return performance.now() - t; };
  const [w, h] = frame.split('x').map(Number);
  try {
    const frames = await play(send, time, [w / 768, h / 1024]);
    if (peak) peak.mb = Number(/VmHWM:\s*(\d+)/.exec(readFileSync(`/proc/${child.pid}/status`, 'utf8'))[1]) / 1024;
    return frames;
  } finally {
    child.kill();
    rmSync(data, { recursive: true, force: true });
  }
}

const percentile = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const figures = (a) => `median ${percentile(a, 0.5).toFixed(2)} ms, p95 ${percentile(a, 0.95).toFixed(2)} ms`;

if (process.argv[2] === '--peak-rss') {
  const [frame, set] = process.argv.slice(3);
  const peak = {};
  const frames = await playNative(frame, ['--asset-scale', set], peak);
  console.log(`peak_rss_mb=${peak.mb.toFixed(0)} frame=${frame} set=${set} frames=${frames.length}`);
  process.exit(0);
}

// The functions with the most time of their own in a CPU profile.
function topOfProfile(profile, count = 25) {
  const self = new Map();
  const dt = profile.timeDeltas;
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  let total = 0;
  profile.samples.forEach((id, i) => {
    const f = byId.get(id).callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url ? f.url.split('/').pop() : ''}`.trim();
    self.set(name, (self.get(name) || 0) + (dt[i] || 0));
    total += dt[i] || 0;
  });
  return [...self].sort((a, b) => b[1] - a[1]).slice(0, count)
    .map(([name, us]) => `${(100 * us / total).toFixed(1).padStart(5)} %  ${name}`).join('\n');
}

if (process.argv[2] === '--phone') {
  const args = process.argv.slice(4);
  const at = args.indexOf('--profile');
  const profileFile = at >= 0 ? args.splice(at, 2)[1] : null;
  const servers = await Promise.all(args.map((dir) => serve(dir)));
  const browser = await launchChromium();
  const frames = args.map(() => []);
  for (let r = 0; r < (Number(process.argv[3]) || 1); ++r) {
    for (const [i, dir] of args.entries()) {
      const profile = profileFile && r === 0 && i === 0 ? {} : null;
      const got = (await playInBrowser(browser, phone, `http://127.0.0.1:${servers[i].address().port}`, profile)).frames;
      frames[i].push(...got);
      console.log(`round ${r + 1} ${dir}: ${figures(got)}`);
      if (profile) {
        writeFileSync(profileFile, JSON.stringify(profile.result));
        console.log(topOfProfile(profile.result));
      }
    }
  }
  for (const [i, dir] of args.entries()) console.log(`phone ${dir}: ${figures(frames[i])}`);
  await browser.close();
  for (const s of servers) s.close();
  process.exit(0);
}

const server = await serve(site);
const browser = await launchChromium();
const runs = { desktop: [], phone: [], native: [] };
let phoneSize = '';
for (let r = 0; r < rounds; ++r) {
  const desktop = (await playInBrowser(browser, null)).frames;
  const cheap = await playInBrowser(browser, phone);
  const native = await playNative();
  phoneSize = cheap.size;
  runs.desktop.push(...desktop);
  runs.phone.push(...cheap.frames);
  runs.native.push(...native);
  console.log(`round ${r + 1}: browser ${figures(desktop)}; phone ${figures(cheap.frames)}; native ${figures(native)} ` +
    `(${native.length} frames)`);
}
console.log(`browser 768x1024: ${figures(runs.desktop)}`);
console.log(`phone (${phoneSize}, device pixel ratio ${phone.deviceScaleFactor}, CPU ${phone.cpuSlowdown}x slower): ` +
  `${figures(runs.phone)}`);
console.log(`native 768x1024: ${figures(runs.native)}`);
console.log(`median: browser ${percentile(runs.desktop, 0.5).toFixed(2)} ms/frame, phone ` +
  `${percentile(runs.phone, 0.5).toFixed(2)} ms/frame, native ${percentile(runs.native, 0.5).toFixed(2)} ms/frame, ` +
  `ratio ${(percentile(runs.desktop, 0.5) / percentile(runs.native, 0.5)).toFixed(2)}`);
await browser.close();
server.close();
