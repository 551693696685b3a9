// The bunnymark in Chromium (the browser build on SwiftShader) beside the
// native one, in rounds: each round runs every sprite count once in each,
// back to back. Not part of the suite:
//   node tests/web/bunnymark.mjs [ROUNDS] [FRAMES]
// Needs build-web/bench/ (the browser build with benchmarks) and
// build/bench/bunnymark. Prints milliseconds per finished frame, the median
// over the rounds, and the ratio.
import { execFileSync } from 'node:child_process';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const rounds = Number(process.argv[2] || 5);
const frames = Number(process.argv[3] || 120);
const counts = [10000, 50000];
const medianOf = (line) => Number(/median_ms=([0-9.]+)/.exec(line)?.[1]);

const server = await serve(join(root, 'build-web', 'bench'));
const browser = await launchChromium();

async function inBrowser(n) {
  const page = await browser.newPage({ viewport: { width: 800, height: 1060 } });
  const line = new Promise((done, fail) => {
    page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('browser N=')) done(text);
      else if (text.startsWith('bunnymark:')) fail(new Error(text));
    });
    page.on('pageerror', fail);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/bunnymark.html?n=${n}&frames=${frames}`);
  const text = await line;
  await page.close();
  return medianOf(text);
}

const native = (n) => medianOf(execFileSync(join(root, 'build', 'bench', 'bunnymark'), [String(n), String(frames)],
  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));

const results = Object.fromEntries(counts.map((n) => [n, { web: [], native: [] }]));
for (let r = 0; r < rounds; ++r) {
  for (const n of counts) {
    results[n].web.push(await inBrowser(n));
    results[n].native.push(native(n));
  }
  console.error(`round ${r + 1}/${rounds}`);
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
console.log('| sprites | browser ms | native ms | browser / native |\n|---|---|---|---|');
for (const n of counts) {
  const w = median(results[n].web), nat = median(results[n].native);
  console.log(`| ${n / 1000}k | ${w.toFixed(2)} | ${nat.toFixed(2)} | ${(w / nat).toFixed(2)}x |`);
}
await browser.close();
server.close();
