// How soon a first visit shows the title, on a phone's CPU (Chromium slowed
// 4x) over emulated fast and slow 4G (DevTools' presets), with no cache and no
// service worker. Not part of the suite:
//   node tests/web/first_frame.mjs [SITE_DIR] [ROUNDS] [--gzip]
// (--gzip: the server compresses the page, its scripts and the program, as a real host does)
// Prints, per network, the median over the rounds of: the first title frame
// (ms from navigation), the bytes fetched before it, and the main thread's
// long tasks (over 50 ms) before it, the longest and their sum over 50 ms.
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const gzip = process.argv.includes('--gzip');
const args = process.argv.filter((a) => a !== '--gzip');
const site = args[2] || join(here, '..', '..', 'build-web', 'site');
const rounds = Number(args[3] || 3);
const NETWORKS = {
  'fast 4G': { latency: 165, downloadThroughput: (9 * 1024 * 1024) / 8 * 0.9, uploadThroughput: (1.5 * 1024 * 1024) / 8 * 0.9 },
  'slow 4G': { latency: 562.5, downloadThroughput: (1.6 * 1024 * 1024) / 8 * 0.9, uploadThroughput: (750 * 1024) / 8 * 0.9 },
};

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function firstVisit(browser, url, network) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.longTasks.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  let bytes = 0, firstFrameAt = null;
  cdp.on('Network.loadingFinished', (e) => { if (firstFrameAt === null) bytes += e.encodedDataLength; });
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.salon, null, { timeout: 120000 });
  const shown = await page.evaluate(() => window.salon.ready.then(() =>
    new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now()))))));
  firstFrameAt = shown;
  const tasks = await page.evaluate((t) => window.longTasks.filter(([start]) => start < t), shown);
  await context.close();
  return { shown, bytes, longest: Math.max(0, ...tasks.map(([, d]) => d)), blocking: tasks.reduce((s, [, d]) => s + d - 50, 0) };
}

const server = await serve(site, { gzip });
const browser = await launchChromium();
const url = `http://127.0.0.1:${server.address().port}/index.html?nosw`;
for (const [name, network] of Object.entries(NETWORKS)) {
  const runs = [];
  for (let r = 0; r < rounds; ++r) runs.push(await firstVisit(browser, url, network));
  const m = (k) => median(runs.map((x) => x[k]));
  console.log(`${name}, CPU 4x: title shown at ${(m('shown') / 1000).toFixed(2)} s, ` +
    `${(m('bytes') / 1e6).toFixed(2)} MB before it, longest task ${m('longest').toFixed(0)} ms, ` +
    `blocking ${m('blocking').toFixed(0)} ms (median of ${rounds}${gzip ? ', compressed' : ''})`);
}
await browser.close();
server.close();
