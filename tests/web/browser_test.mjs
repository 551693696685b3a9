// The browser build in Debian's Chromium (headless, WebGL through SwiftShader):
// the scripted play-through answered exactly as the headless runner answers
// it, a real-touch play from the title to the dressing room, the store kept
// across a reload, the game played again from the offline cache, and what a
// phone and a tablet download on their first visit.
//
//   SALON_SITE=build-web/site SALON_RUNNER=build/salon node --test tests/web/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';
import { readScript, dragPath } from './script.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const site = process.env.SALON_SITE || join(root, 'build-web', 'site');
const runnerPath = process.env.SALON_RUNNER || join(root, 'build', 'salon');
const FRAME = [768, 1024];


let server, browser, base;
before(async () => {
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium(['--ignore-gpu-blocklist', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required']);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// `prepare` readies the page before it loads (listeners, emulation).
async function openGame(context, query, prepare) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  if (prepare) await prepare(page);
  await page.goto(base + 'index.html' + query);
  await page.waitForFunction(() => window.salon && window.Module && window.Module.calledRun, null, { timeout: 60000 });
  await page.evaluate(() => window.salon.ready);
  page.problems = problems;
  return page;
}
const cmd = (page, line) => page.evaluate((l) => JSON.parse(window.salon.cmd(l)), line);

// The headless runner, one answer a line.
function startRunner(dataDir) {
  const child = spawn(runnerPath, ['--headless', '--driver', '--frame', FRAME.join('x'), '--data', dataDir],
    { stdio: ['pipe', 'pipe', 'ignore'] });
  const lines = createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (l) => waiting.shift()?.(l));
  return {
    send: (line) => new Promise((done) => { waiting.push(done); child.stdin.write(line + '\n'); }),
    stop: () => { child.stdin.end(); child.kill(); },
  };
}

// The same JSON from both, paths of the writable folder aside; numbers may
// differ in their last digits (the browser's libm is not glibc's).
function sameAnswer(a, b, where, dirs) {
  const norm = (v) => typeof v === 'string' ? dirs.reduce((s, [from, to]) => s.split(from).join(to), v) : v;
  const walk = (x, y, path) => {
    if (typeof x === 'number' && typeof y === 'number') {
      assert.ok(Math.abs(x - y) <= 1e-3 * Math.max(1, Math.abs(x)), `${where}: ${path} is ${x} in the browser, ${y} headless`);
      return;
    }
    if (x && y && typeof x === 'object' && typeof y === 'object') {
      assert.deepEqual(Object.keys(x), Object.keys(y), `${where}: ${path} has other fields`);
      for (const k of Object.keys(x)) walk(x[k], y[k], path + '.' + k);
      return;
    }
    assert.equal(norm(x), norm(y), `${where}: ${path}`);
  };
  walk(a, b, 'answer');
}

test('the scripted play-through answers in the browser as in the headless runner', async () => {
  const dataDir = mkdtempSync(join(tmpdir(), 'salon-web-'));
  const runner = startRunner(dataDir);
  const context = await browser.newContext({ viewport: { width: 384, height: 512 } });
  try {
    const page = await openGame(context, `?driver&frame=${FRAME.join('x')}&nosw`);
    const dirs = [[dataDir, '<data>'], ['/data', '<data>']];
    let compared = 0, steps = 0;
    const both = async (line, where) => {
      const [web, headless] = await Promise.all([cmd(page, line), runner.send(line).then(JSON.parse)]);
      sameAnswer(web, headless, where, dirs);
      ++compared;
      return web;
    };
    for (const line of readScript(join(root, 'tests/scenes/playthrough/playthrough.txt'))) {
      const where = `playthrough.txt:${line.number}: ${line.text}`;
      const [verb] = line.words;
      if (verb === 'step') {
        ++steps;
        await both('state', where);
        await both('dump', where);
        await both('events', where);
      } else if (verb === 'drag') {
        const locate = async (name) => (await both('node ' + name, where)).node.screen;
        for (const command of await dragPath(line.words.slice(1), locate)) await both(command, where);
      } else if (verb === 'expect') {
        if (line.words[1] === 'scene') assert.equal((await both('state', where)).scene, line.words[2], where);
      } else {
        assert.ok((await both(line.text, where)).ok, where);
      }
    }
    await both('state', 'the end');
    assert.ok(steps >= 10 && compared > 300, `compared ${compared} answers over ${steps} steps`);
    assert.deepEqual(page.problems, []);
  } finally {
    runner.stop();
    await context.close();
    rmSync(dataDir, { recursive: true, force: true });
  }
});

// ---- real input: touches on the canvas, no driver clock
async function canvasPoint(page, name) {
  const answer = await cmd(page, 'node ' + name);
  assert.ok(answer.ok, `no node ${name}`);
  const [x, y, w, h] = answer.node.screen;
  return page.evaluate(([cx, cy]) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { x: r.left + cx * r.width / c.width, y: r.top + cy * r.height / c.height };
  }, [x + w / 2, y + h / 2]);
}
async function until(page, what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await cmd(page, 'state');
    if (check(state)) return state;
    if (Date.now() > end) assert.fail(`waited ${seconds} s for ${what}; the state is ${JSON.stringify(state).slice(0, 400)}`);
    await page.waitForTimeout(100);
  }
}
// Visible in the frame, and where it was a fifth of a second ago (buttons slide in; some pulse for ever).
// With `idle`, also no action running on it (the make-up icons take no touch while they pulse).
async function settled(page, name, idle = false) {
  await until(page, 'the screen to take touches', (s) => s.screen.touchEnabled !== false);
  const [fw, fh] = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  const inFrame = ([x, y, w, h]) => x + w / 2 > 0 && x + w / 2 < fw && y + h / 2 > 0 && y + h / 2 < fh;
  let last = null;
  for (let i = 0; i < 150; ++i) {
    const n = await cmd(page, 'node ' + name);
    const at = n.ok && n.node.visible && inFrame(n.node.screen) && (!idle || n.node.actions === 0)
      ? JSON.stringify(n.node.screen) : null;
    if (at && at === last) return;
    last = at;
    await page.waitForTimeout(200);
  }
  assert.fail(`${name} never came to rest`);
}
// A finger's tap: pressed for a few frames, as a child's is.
async function touchTap(page, name, idle = false) {
  await settled(page, name, idle);
  const p = await canvasPoint(page, name);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await page.waitForTimeout(80);
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function touchDrag(page, cdp, points) {
  const at = (p) => ({ touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', ...at(points[0]) });
  for (let i = 1; i < points.length; ++i) {
    const a = points[i - 1], b = points[i];
    const pieces = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / 6));
    for (let k = 1; k <= pieces; ++k) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', ...at({ x: a.x + (b.x - a.x) * k / pieces, y: a.y + (b.y - a.y) * k / pieces }) });
      await page.waitForTimeout(16);
    }
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The mean RGB of the game's frame, from the driver's shot, decoded by the page.
function meanColour(page) {
  return page.evaluate(async () => {
    JSON.parse(window.salon.cmd('shot /tmp/mean.png'));
    const bitmap = await createImageBitmap(new Blob([FS.readFile('/tmp/mean.png')], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height), g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data, sum = [0, 0, 0];
    for (let i = 0; i < px.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += px[i + k];
    return sum.map((v) => v / (px.length / 4));
  });
}

let touchContext;
test('real touches play from the title through the spa and make-up to the dressing room', async () => {
  touchContext = await browser.newContext({ viewport: { width: 384, height: 512 }, deviceScaleFactor: 2, hasTouch: true });
  const page = await openGame(touchContext, '');
  const cdp = page.cdp = await touchContext.newCDPSession(page);
  await until(page, 'the title', (s) => s.scene === 'MainScreen');
  await touchTap(page, 'playButton');
  await until(page, 'the selection', (s) => s.scene === 'LevelScreen');
  await touchTap(page, 'spaButton');
  await until(page, 'the spa', (s) => s.scene === 'Spa');
  await touchTap(page, 'nextButton');
  await until(page, 'the make-up', (s) => s.scene === 'makeUp');
  // The lipstick: three pages on, taken from its strip and stroked over the lips.
  await touchTap(page, 'arrowNext');
  await until(page, 'page 2', (s) => s.screen.pageNo === 2);
  await touchTap(page, 'arrowNext');
  await until(page, 'page 3', (s) => s.screen.pageNo === 3);
  await touchTap(page, 'lipstickIcon', true);
  await touchTap(page, 'itemButton[610]', true);
  await until(page, 'lipstick 10', (s) => s.game.lips === 10);
  const from = await canvasPoint(page, 'lipstickIcon');
  const toCss = (px, py) => page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / 768, y: r.top + y * r.height / 1024 };
  }, [px, py]);
  await touchDrag(page, cdp, [from, await toCss(360, 730), await toCss(405, 730), await toCss(405, 745), await toCss(360, 745)]);
  await touchTap(page, 'nextButton');
  await until(page, 'the dressing room', (s) => s.scene === 'DressUP');
  await touchTap(page, 'itemButton[307]');
  const dressed = await until(page, 'dress 7', (s) => s.game.dress1 === 7);
  assert.equal(dressed.game.lips, 10);
  const events = (await cmd(page, 'events')).events;
  assert.ok(events.some((e) => e.type === 'sound' && e.op === 'play'), 'effects were asked for');
  // A lost WebGL context: the game goes on and draws its pictures again.
  const before = await meanColour(page);
  await page.evaluate(() => new Promise((done) => {
    const canvas = document.getElementById('canvas');
    const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextrestored', () => setTimeout(done, 500), { once: true });
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 200);
  }));
  const logs = (await cmd(page, 'events')).events.filter((e) => e.type === 'log').map((e) => e.text);
  assert.ok(logs.some((t) => /^reloaded (\d+) of \1 pictures/.test(t)), logs.join('\n'));
  const afterLoss = await meanColour(page);
  assert.ok(before.every((c, i) => Math.abs(c - afterLoss[i]) < 12), `mean colour ${before} before, ${afterLoss} after; ${logs.join(" | ")}`);
  assert.ok(before[0] > 40, 'the dressing room is drawn');
  // The camera keeps the look in the gallery, which the page mirrors to IndexedDB.
  await touchTap(page, 'cameraButton');
  await page.waitForFunction(() => { try { return FS.readdir('/data/gallery').includes('look_1.png'); } catch (e) { return false; } });
  await page.evaluate(() => window.salon.persisted());
  assert.deepEqual(page.problems, []);
  await page.close();
});

test('a reload finds the store written before it', async () => {
  assert.ok(touchContext, 'the touch play ran first');
  const page = await openGame(touchContext, '');
  const stored = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/data/UserDefault.kv')));
  assert.match(stored, /^salon-kv 1\n/);
  assert.match(stored, /\ni \S+ \d+\n/, 'the make-up snapshot left an entry');
  // Written again now, reloaded: the same bytes come back from IndexedDB.
  await page.evaluate(() => { FS.writeFile('/data/probe.txt', 'kept ' + 42); window.Module.page.persistSoon(); return window.salon.persisted(); });
  await page.reload();
  await page.waitForFunction(() => window.salon && window.Module && window.Module.calledRun);
  await page.evaluate(() => window.salon.ready);
  const after = await page.evaluate(() => [new TextDecoder().decode(FS.readFile('/data/UserDefault.kv')),
    new TextDecoder().decode(FS.readFile('/data/probe.txt'))]);
  assert.deepEqual(after, [stored, 'kept 42']);
  const gallery = await page.evaluate(() => FS.readdir('/data/gallery'));
  assert.ok(gallery.includes('look_1.png'), `the kept look came back from IndexedDB: ${gallery}`);
  await page.close();
});

test('with the network cut off the game loads from the cache and plays', async () => {
  const context = await browser.newContext({ viewport: { width: 900, height: 600 } });
  try {
    const first = await openGame(context, '');
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('salon-'))
      && (await (await caches.open((await caches.keys()).find((k) => k.startsWith('salon-')))).keys()).length >= 8,
    null, { timeout: 30000 });
    // The worker keeps the one picture set this 450x600 canvas loaded.
    const kept = await first.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find((k) => k.startsWith('salon-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname.split('/').pop()).filter((n) => /^game_\d+x\./.test(n));
    });
    assert.deepEqual(kept.sort(), ['game_1x.data', 'game_1x.js']);
    await first.close();
    await context.setOffline(true);
    const page = await openGame(context, '');
    await until(page, 'the title', (s) => s.scene === 'MainScreen');
    await settled(page, 'playButton');
    const play = await canvasPoint(page, 'playButton');
    await page.mouse.click(play.x, play.y);
    await until(page, 'the selection offline', (s) => s.scene === 'LevelScreen');
    // A landscape window: the portrait game in the middle, bands either side.
    const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.width, r.height]; });
    assert.ok(Math.abs(box[1] / box[2] - 0.75) < 0.01 && Math.abs(box[0] - (900 - box[1]) / 2) < 1, `canvas box ${box}`);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

// ---- the first visit: the common package and only the picture set the
// canvas needs (the game's rule: the canvas over 768x1024, tall shapes at
// most 2x), and the safe-area insets in canvas pixels.
const DEVICES = [
  { what: 'a 390x844 phone at pixel ratio 3', viewport: { width: 390, height: 844 }, ratio: 3, canvas: [1170, 2532],
    set: 2, cssInsets: { top: 47, bottom: 34 }, insets: [141, 0, 102, 0] },
  { what: 'a 768x1024 tablet at pixel ratio 1', viewport: { width: 768, height: 1024 }, ratio: 1, canvas: [768, 1024],
    set: 1, insets: [0, 0, 0, 0] },
];
for (const device of DEVICES) {
  test(`${device.what} downloads the common assets and the ${device.set}x pictures only`, async (t) => {
    const context = await browser.newContext({ viewport: device.viewport, deviceScaleFactor: device.ratio, hasTouch: true });
    try {
      const sizes = [];
      const page = await openGame(context, '?nosw', async (p) => {
        p.on('requestfinished', (r) => sizes.push(r.sizes().then((s) => [new URL(r.url()).pathname.split('/').pop(), s.responseBodySize])));
        p.cdp = await context.newCDPSession(p);
        if (device.cssInsets) await p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: device.cssInsets });
      });
      const launchLogs = (await cmd(page, 'events')).events.filter((e) => e.type === 'log');
      const bytes = new Map(await Promise.all(sizes));
      let total = 0;
      for (const [name, n] of bytes) {
        t.diagnostic(`${name}: ${n} bytes`);
        total += n;
      }
      t.diagnostic(`first visit: ${total} bytes`);
      const packages = [...bytes.keys()].filter((n) => /^game_\w+\.(data|js)$/.test(n)).sort();
      assert.deepEqual(packages, ['game_common.data', 'game_common.js', `game_${device.set}x.data`, `game_${device.set}x.js`].sort());
      assert.ok(bytes.get('game_common.data') > 0 && bytes.get(`game_${device.set}x.data`) > 0, 'both packages arrived whole');
      assert.deepEqual(await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; }), device.canvas);
      assert.equal(await page.evaluate(() => window.Module.page.assetScale()), device.set);
      // The set alone holds every picture the title asks for.
      assert.deepEqual(launchLogs.filter((e) => e.tag === 'files' || e.tag === 'render'), []);
      const insets = await page.evaluate(() => window.salon.insets());
      assert.deepEqual(insets.map(Math.round), device.insets);
      // A screen built after launch keeps its top button out of the insets.
      await touchTap(page, 'playButton');
      await until(page, 'the selection', (s) => s.scene === 'LevelScreen');
      await settled(page, 'homeButton');
      const [, top, , height] = (await cmd(page, 'node homeButton')).node.screen;
      assert.ok(top >= insets[0] && top + height <= device.canvas[1] - insets[2], `homeButton from ${top} to ${top + height}`);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });
}
