// Frame times of the scripted play-through in Chromium (the browser build on
// the driver's clock) beside the native headless runner, in rounds: each
// round plays it once in each, back to back. Not part of the suite:
//   node tests/web/frame_times.mjs [ROUNDS]
// Prints milliseconds of wall time per frame stepped by `wait` (update, draw
// and the hand-over to GL; in the browser the GPU process is made to finish
// after each wait), the median over the rounds, and the ratio.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';
import { readScript, dragPath } from './script.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const rounds = Number(process.argv[2] || 5);
const lines = readScript(join(root, 'tests/scenes/playthrough/playthrough.txt'));

// Plays the script through send(line) -> answer; returns [ms in waits, frames].
async function play(send, now) {
  let ms = 0, frames = 0;
  const run = async (line) => {
    const t = now();
    const answer = JSON.parse(await send(line));
    if (line.startsWith('wait')) { ms += now() - t; frames += answer.frames; }
    return answer;
  };
  for (const l of lines) {
    const [verb] = l.words;
    if (verb === 'step' || verb === 'expect') continue;
    if (verb === 'drag') {
      for (const c of await dragPath(l.words.slice(1), async (n) => (await run('node ' + n)).node.screen)) await run(c);
    } else {
      await run(l.text);
    }
  }
  return [ms, frames];
}

const server = await serve(join(root, 'build-web', 'site'));
const browser = await launchChromium();
const web = [], native = [];
for (let r = 0; r < rounds; ++r) {
  const page = await browser.newPage({ viewport: { width: 384, height: 512 } });
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?driver&frame=768x1024&nosw`);
  await page.waitForFunction(() => window.salon && window.Module && window.Module.calledRun);
  await page.evaluate(() => window.salon.ready);
  // Timed inside the page, so the test's round trips are not counted.
  // A one-pixel read after each wait makes the GPU process finish the frames.
  const send = (line) => page.evaluate((l) => {
    const t = performance.now();
    const a = window.salon.cmd(l);
    if (l.startsWith('wait')) {
      const gl = document.getElementById('canvas').getContext('webgl');
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    }
    return JSON.stringify([performance.now() - t, a]);
  }, line);
  let inPage = 0;
  const [, webFrames] = await play(async (l) => { const [ms, a] = JSON.parse(await send(l)); if (l.startsWith('wait')) inPage += ms; return a; }, () => 0);
  web.push(inPage / webFrames);
  await page.close();

  const data = mkdtempSync(join(tmpdir(), 'salon-frames-'));
  const child = spawn(join(root, 'build', 'salon'), ['--headless', '--driver', '--frame', '768x1024', '--data', data], { stdio: ['pipe', 'pipe', 'ignore'] });
  const out = createInterface({ input: child.stdout }), waiting = [];
  out.on('line', (l) => waiting.shift()?.(l));
  const [ms, frames] = await play((l) => new Promise((done) => { waiting.push(done); child.stdin.write(l + '\n'); }), () => performance.now());
  native.push(ms / frames);
  child.kill();
  rmSync(data, { recursive: true, force: true });
  console.log(`round ${r + 1}: browser ${web[r].toFixed(2)} ms/frame, native ${native[r].toFixed(2)} ms/frame (${frames} frames)`);
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
console.log(`median: browser ${median(web).toFixed(2)} ms/frame, native ${median(native).toFixed(2)} ms/frame, ` +
  `ratio ${(median(web) / median(native)).toFixed(2)}`);
await browser.close();
server.close();
