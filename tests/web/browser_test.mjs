// The browser build in Chromium, Firefox ESR and WebKitGTK, each from
// Debian's packages (engines.mjs): the scripted play-through answered exactly
// as the headless runner answers it, a real-touch play from the title, the
// store kept across a reload, and the game played again from the offline
// cache. Chromium plays the whole way (the whole script, the touch play to
// the dressing room, a lost WebGL context, what a phone and a tablet download
// on their first visit); Firefox and WebKit, slower on the CPU's GL, a short
// way through the same cases, and each starts once more without WebGL for the
// page's picture and line for the grown-up. A browser that cannot start fails
// its cases.
//
//   SALON_SITE=build-web/site SALON_RUNNER=build/salon node --test tests/web/browser_test.mjs
// SALON_ENGINES=firefox,webkit runs only those (the suite always runs all three).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';
import { ENGINES, NO_WEBGL, OFFLINE_KIND, TOUCH_KIND, launch, sleep } from './engines.mjs';
import { serve } from './serve.mjs';
import { readScript, dragPath } from './script.mjs';
import { assertNoWebGlNotice } from './notices.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const site = process.env.SALON_SITE || join(root, 'build-web', 'site');
const runnerPath = process.env.SALON_RUNNER || join(root, 'build', 'salon');
const FRAME = [768, 1024];
const engines = process.env.SALON_ENGINES ? process.env.SALON_ENGINES.split(',') : ENGINES;
// Firefox and WebKit play the script's first steps: the title, the selection,
// the spa and the foam dragged over her face.
const SHORT_STEPS = 4;

// Waits for the game and gives the milliseconds from the navigation's start
// to salon.ready.
async function openGame(tab, base, query) {
  await tab.goto(base + 'index.html' + query);
  await tab.waitFor(() => window.salon && window.Module && window.Module.calledRun);
  return tab.evaluate(() => window.salon.ready.then(() => performance.now()));
}
// Parsed here: a driver's own serialising of objects may reorder their fields.
const cmd = async (tab, line) => JSON.parse(await tab.evaluate((l) => window.salon.cmd(l), line));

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

// ---- real input: touches on the canvas, no driver clock
async function canvasPoint(tab, name) {
  const answer = await cmd(tab, 'node ' + name);
  assert.ok(answer.ok, `no node ${name}`);
  const [x, y, w, h] = answer.node.screen;
  return tab.evaluate(([cx, cy]) => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { x: r.left + cx * r.width / c.width, y: r.top + cy * r.height / c.height };
  }, [x + w / 2, y + h / 2]);
}
async function until(tab, what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const state = await cmd(tab, 'state');
    if (check(state)) return state;
    if (Date.now() > end) assert.fail(`waited ${seconds} s for ${what}; the state is ${JSON.stringify(state).slice(0, 400)}`);
    await sleep(100);
  }
}
// Visible in the frame, and where it was a fifth of a second ago (buttons slide in; some pulse for ever).
// With `idle`, also no action running on it (the make-up icons take no touch while they pulse).
async function settled(tab, name, idle = false) {
  await until(tab, 'the screen to take touches', (s) => s.screen.touchEnabled !== false);
  const [fw, fh] = await tab.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
  const inFrame = ([x, y, w, h]) => x + w / 2 > 0 && x + w / 2 < fw && y + h / 2 > 0 && y + h / 2 < fh;
  let last = null;
  for (let i = 0; i < 150; ++i) {
    const n = await cmd(tab, 'node ' + name);
    const at = n.ok && n.node.visible && inFrame(n.node.screen) && (!idle || n.node.actions === 0)
      ? JSON.stringify(n.node.screen) : null;
    if (at && at === last) return;
    last = at;
    await sleep(200);
  }
  assert.fail(`${name} never came to rest`);
}
// A finger's tap: pressed for a few frames, as a child's is.
async function touchTap(tab, name, idle = false) {
  await settled(tab, name, idle);
  await tab.touch([await canvasPoint(tab, name)]);
}
// A stroke through `corners`, in pieces of at most 6 CSS pixels.
function strokeThrough(corners) {
  const points = [corners[0]];
  for (let i = 1; i < corners.length; ++i) {
    const a = corners[i - 1], b = corners[i];
    const pieces = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.y - a.y) / 6));
    for (let k = 1; k <= pieces; ++k) points.push({ x: a.x + (b.x - a.x) * k / pieces, y: a.y + (b.y - a.y) * k / pieces });
  }
  return points;
}

// The mean RGB of the game's frame, from the driver's shot, decoded by the page.
function meanColour(tab) {
  return tab.evaluate(async () => {
    JSON.parse(window.salon.cmd('shot /tmp/mean.png'));
    const bitmap = await createImageBitmap(new Blob([FS.readFile('/tmp/mean.png')], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height), g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data, sum = [0, 0, 0];
    for (let i = 0; i < px.length; i += 4) for (let k = 0; k < 3; ++k) sum[k] += px[i + k];
    return sum.map((v) => v / (px.length / 4));
  });
}

// Animation frames a second, counted over two seconds.
const framesPerSecond = (tab) => tab.evaluate(() => new Promise((done) => {
  let frames = 0, first = null;
  const tick = (t) => {
    if (first === null) first = t; else ++frames;
    if (t - first >= 2000) done(frames * 1000 / (t - first)); else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}));

// The page's complaints: storage it could not keep, a worker it could not
// register, a sound it could not decode.
const pageWarnings = (lines) => lines.filter((l) => /^\[(storage\] cannot keep|page\] no offline copy|audio\] cannot decode)/.test(l));

for (const name of engines) {
  const full = name === 'chromium';
  describe(name, () => {
    let server, engine, base;
    before(async () => {
      server = await serve(site, { recordConsole: name === 'webkit' });
      base = server.base;
      const started = Date.now();
      engine = await launch(name, server);
      console.log(`${name}: ${engine.version}, started in ${Date.now() - started} ms`);
    });
    after(async () => {
      await engine?.close();
      server?.close();
    });

    test(`${full ? 'the' : `the first ${SHORT_STEPS} steps of the`} scripted play-through answer${full ? 's' : ''} in the browser as in the headless runner`, async () => {
      const dataDir = mkdtempSync(join(tmpdir(), 'salon-web-'));
      const runner = startRunner(dataDir);
      const tab = await engine.open({ viewport: { width: 480, height: 640 } });  // WebKitGTK's window is 447 across at least
      try {
        await openGame(tab, base, `?driver&frame=${FRAME.join('x')}&nosw`);
        const dirs = [[dataDir, '<data>'], ['/data', '<data>']];
        let compared = 0, steps = 0;
        const both = async (line, where) => {
          const [web, headless] = await Promise.all([cmd(tab, line), runner.send(line).then(JSON.parse)]);
          sameAnswer(web, headless, where, dirs);
          ++compared;
          return web;
        };
        for (const line of readScript(join(root, 'tests/scenes/playthrough/playthrough.txt'))) {
          const where = `playthrough.txt:${line.number}: ${line.text}`;
          const [verb] = line.words;
          if (verb === 'step') {
            if (!full && steps === SHORT_STEPS) break;
            ++steps;
            await both('state', where);
            await both('dump', where);
            await both('events', where);
          } else if (verb === 'drag') {
            const locate = async (node) => (await both('node ' + node, where)).node.screen;
            for (const command of await dragPath(line.words.slice(1), locate)) await both(command, where);
          } else if (verb === 'expect') {
            if (line.words[1] === 'scene') assert.equal((await both('state', where)).scene, line.words[2], where);
          } else {
            assert.ok((await both(line.text, where)).ok, where);
          }
        }
        await both('state', 'the end');
        if (full) assert.ok(steps >= 10 && compared > 300, `compared ${compared} answers over ${steps} steps`);
        else assert.ok(steps === SHORT_STEPS && compared > 100, `compared ${compared} answers over ${steps} steps`);
        assert.deepEqual(await tab.problems(), []);
      } finally {
        runner.stop();
        await tab.close();
        rmSync(dataDir, { recursive: true, force: true });
      }
    });

    let touchTab;
    test(full ? 'real touches play from the title through the spa and make-up to the dressing room'
      : `${TOUCH_KIND[name]} play from the title to a skin tone on the selection`, async (t) => {
      // WebKitGTK's driver sets no pixel ratio: a window twice as big gives the same canvas.
      touchTab = await engine.open(name === 'webkit' ? { viewport: { width: 768, height: 1024 } }
        : { viewport: { width: 384, height: 512 }, deviceScaleFactor: 2 });
      const tab = touchTab;
      const readyMs = await openGame(tab, base, '');
      await until(tab, 'the title', (s) => s.scene === 'MainScreen');
      await settled(tab, 'playButton');
      const fps = await framesPerSecond(tab);
      const canvas = await tab.evaluate(() => { const c = document.getElementById('canvas'); return `${c.width}x${c.height}`; });
      // The page's early context is the one the game draws with: neither may
      // ask for buffers the renderer never uses (the browser clears them every frame).
      const buffers = await tab.evaluate(() => {
        const a = document.getElementById('canvas').getContext('webgl').getContextAttributes();
        return { depth: a.depth, stencil: a.stencil };
      });
      assert.deepEqual(buffers, { depth: false, stencil: false }, 'no depth or stencil buffer');
      t.diagnostic(`${name}: salon.ready ${Math.round(readyMs)} ms after the navigation began; ${fps.toFixed(1)} frames per second on the title (canvas ${canvas})`);
      await touchTap(tab, 'playButton');
      await until(tab, 'the selection', (s) => s.scene === 'LevelScreen');
      // Her skin tone, kept in the store as it is picked.
      await touchTap(tab, 'toneButton[3]');
      await until(tab, 'skin tone 3', (s) => s.game.skinTone === 3);
      if (full) {
        await touchTap(tab, 'spaButton');
        await until(tab, 'the spa', (s) => s.scene === 'Spa');
        await touchTap(tab, 'nextButton');
        await until(tab, 'the make-up', (s) => s.scene === 'makeUp');
        // The lipstick: three pages on, taken from its strip and stroked over the lips.
        await touchTap(tab, 'arrowNext');
        await until(tab, 'page 2', (s) => s.screen.pageNo === 2);
        await touchTap(tab, 'arrowNext');
        await until(tab, 'page 3', (s) => s.screen.pageNo === 3);
        await touchTap(tab, 'lipstickIcon', true);
        await touchTap(tab, 'itemButton[610]', true);
        await until(tab, 'lipstick 10', (s) => s.game.lips === 10);
        const from = await canvasPoint(tab, 'lipstickIcon');
        const toCss = (px, py) => tab.evaluate(([x, y]) => {
          const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
          return { x: r.left + x * r.width / 768, y: r.top + y * r.height / 1024 };
        }, [px, py]);
        await tab.touch(strokeThrough([from, await toCss(360, 730), await toCss(405, 730), await toCss(405, 745), await toCss(360, 745)]));
        await touchTap(tab, 'nextButton');
        await until(tab, 'the dressing room', (s) => s.scene === 'DressUP');
        await touchTap(tab, 'itemButton[307]');
        const dressed = await until(tab, 'dress 7', (s) => s.game.dress1 === 7);
        assert.equal(dressed.game.lips, 10);
      }
      const events = (await cmd(tab, 'events')).events;
      assert.ok(events.some((e) => e.type === 'sound' && e.op === 'play'), 'effects were asked for');
      // The first touch unlocked Web Audio, which plays into the browser's audio device.
      assert.equal(await tab.evaluate(() => window.salon.audio.context.state), 'running');
      if (full) {
        // A lost WebGL context: the game goes on and draws its pictures again.
        const before = await meanColour(tab);
        await tab.evaluate(() => new Promise((done) => {
          const canvas = document.getElementById('canvas');
          const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
          canvas.addEventListener('webglcontextrestored', () => setTimeout(done, 500), { once: true });
          lose.loseContext();
          setTimeout(() => lose.restoreContext(), 200);
        }));
        const logs = (await cmd(tab, 'events')).events.filter((e) => e.type === 'log').map((e) => e.text);
        assert.ok(logs.some((l) => /^reloaded (\d+) of \1 pictures/.test(l)), logs.join('\n'));
        const afterLoss = await meanColour(tab);
        assert.ok(before.every((c, i) => Math.abs(c - afterLoss[i]) < 12), `mean colour ${before} before, ${afterLoss} after; ${logs.join(' | ')}`);
        assert.ok(before[0] > 40, 'the dressing room is drawn');
        // The camera keeps the look in the gallery, which the page mirrors to IndexedDB.
        await touchTap(tab, 'cameraButton');
        await tab.waitFor(() => { try { return FS.readdir('/data/gallery').includes('look_1.png'); } catch (e) { return false; } });
      }
      await tab.evaluate(() => window.salon.persisted());
      const lines = await tab.consoleLines();
      assert.ok(lines.some((l) => l.includes('look choice: skin tone 3')), `the game's log reaches the console: ${lines.slice(-20).join(' | ')}`);
      // A fresh tab, even in WebKit's one window: the game found no store.
      assert.ok(lines.some((l) => l.startsWith('[storage] skinTone is missing')), `a store was there before: ${lines.slice(0, 20).join(' | ')}`);
      assert.deepEqual(pageWarnings(lines), []);
      assert.deepEqual(await tab.problems(), []);
    });

    test('a reload finds the store written before it', async () => {
      assert.ok(touchTab, 'the touch play ran first');
      const tab = touchTab;
      try {
        // Loaded again: the store comes back from IndexedDB and the game reads it.
        await openGame(tab, base, '');
        const stored = await tab.evaluate(() => new TextDecoder().decode(FS.readFile('/data/UserDefault.kv')));
        assert.match(stored, /^salon-kv 1\n/);
        assert.match(stored, /\ni skinTone 3\n/, 'the skin tone picked before');
        assert.equal((await cmd(tab, 'state')).game.skinTone, 3);
        if (full) assert.match(stored, /\ni \S+ \d+\n/, 'the make-up snapshot left an entry');
        // Written again now, reloaded: the same bytes come back from IndexedDB
        // (once the background packages are in and kept, so that the reload
        // cuts no download short).
        await tab.evaluate(() => window.salon.keptOffline.then(() => true));
        await tab.evaluate(() => { FS.writeFile('/data/probe.txt', 'kept ' + 42); window.Module.page.persistSoon(); return window.salon.persisted(); });
        await tab.reload();
        await tab.waitFor(() => window.salon && window.Module && window.Module.calledRun);
        await tab.evaluate(() => window.salon.ready);
        const after = await tab.evaluate(() => [new TextDecoder().decode(FS.readFile('/data/UserDefault.kv')),
          new TextDecoder().decode(FS.readFile('/data/probe.txt'))]);
        assert.deepEqual(after, [stored, 'kept 42']);
        assert.equal((await cmd(tab, 'state')).game.skinTone, 3);
        if (full) {
          const gallery = await tab.evaluate(() => FS.readdir('/data/gallery'));
          assert.ok(gallery.includes('look_1.png'), `the kept look came back from IndexedDB: ${gallery}`);
        }
        assert.deepEqual(await tab.problems(), []);
      } finally {
        await tab.close();
      }
    });

    test(`with ${OFFLINE_KIND[name]} the game loads from the cache and plays`, async () => {
      const tab = await engine.open({ viewport: { width: 900, height: 600 } });
      try {
        await openGame(tab, base, '');
        await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await tab.waitFor(async () => (await caches.keys()).some((k) => k.startsWith('salon-'))
          && (await (await caches.open((await caches.keys()).find((k) => k.startsWith('salon-')))).keys()).length >= 8,
        null, 30000);
        // The worker keeps every package of the one picture set this 450x600
        // canvas loaded, the title's at install and the others as they come.
        await tab.evaluate(() => window.salon.keptOffline.then(() => true));
        const [kept, expected] = await tab.evaluate(async () => {
          const cache = await caches.open((await caches.keys()).find((k) => k.startsWith('salon-')));
          const names = (await cache.keys()).map((r) => new URL(r.url).pathname.split('/').pop());
          return [names.filter((n) => /^game_\w+_\d+x\./.test(n)),
            self.SALON_PACKAGES.flatMap((p) => [`game_${p}_1x.data`, `game_${p}_1x.json`])];
        });
        assert.deepEqual(kept.sort(), expected.sort());
        // The test server's console recorder is no file of the game's: kept
        // by hand, so the page offline still reports its console (WebKit).
        if (server.recordsConsole) {
          await tab.evaluate(async () => (await caches.open((await caches.keys()).find((k) => k.startsWith('salon-'))))
            .add('/__salon_console.js'));
        }
        await tab.setOffline(true);
        await openGame(tab, base, '');
        await until(tab, 'the title', (s) => s.scene === 'MainScreen');
        await settled(tab, 'playButton');
        await tab.click(await canvasPoint(tab, 'playButton'));
        await until(tab, 'the selection offline', (s) => s.scene === 'LevelScreen');
        // A landscape window: the portrait game in the middle, bands either side.
        const [left, width, height, inner] = await tab.evaluate(() => {
          const r = document.getElementById('canvas').getBoundingClientRect();
          return [r.left, r.width, r.height, innerWidth];
        });
        assert.ok(Math.abs(width / height - 0.75) < 0.01 && Math.abs(left - (inner - width) / 2) < 1, `canvas box ${[left, width, height]}`);
        assert.deepEqual(pageWarnings(await tab.consoleLines()), []);
        assert.deepEqual(await tab.problems(), []);
        // Cut off indeed: what the worker did not keep cannot be fetched (last,
        // as Firefox counts the failed fetch among the page's errors).
        const reached = await tab.evaluate((url) => fetch(url).then(() => true, () => false), base + 'never-cached.txt');
        assert.equal(reached, false, 'a file outside the cache was fetched offline');
      } finally {
        await tab.setOffline(false);
        await tab.close();
      }
    });

    // Chromium's (--disable-3d-apis) is in page_test.mjs. A second browser,
    // as the setting is read once at launch.
    if (!full) {
      test(`with WebGL turned off (${NO_WEBGL[name]}) the page shows its picture and a line for the grown-up, and salon.ready rejects`, async (t) => {
        const started = Date.now();
        const noGl = await launch(name, server, { webgl: false });
        try {
          const tab = await noGl.open({ viewport: { width: 480, height: 640 } });
          await tab.goto(base + 'index.html?nosw');
          await tab.waitFor(() => !!window.salon);
          const outcome = await tab.evaluate(() => Promise.race([window.salon.ready.then(() => 'started', (e) => e.message),
            new Promise((r) => setTimeout(() => r('never settled'), 20000))]));
          assert.equal(outcome, 'no WebGL', `the page's errors: ${(await tab.problems()).join(' | ')}`);
          await assertNoWebGlNotice(tab);
          const lines = await tab.consoleLines();
          assert.ok(lines.includes('[page] the game cannot start: no WebGL'), lines.slice(-20).join(' | '));
          assert.deepEqual(await tab.problems(), []);
          t.diagnostic(`${name} without WebGL: ${Date.now() - started} ms with its launch`);
        } finally {
          await noGl.close();
        }
      });
      return;
    }
    // ---- the first visit: the title's package first, then the others, of the
    // one picture set the canvas needs (the game's rule: the canvas over 768x1024, tall shapes at
    // most 2x), and the safe-area insets in canvas pixels.
    const DEVICES = [
      { what: 'a 390x844 phone at pixel ratio 3', viewport: { width: 390, height: 844 }, ratio: 3, canvas: [1170, 2532],
        set: 2, cssInsets: { top: 47, bottom: 34 }, insets: [141, 0, 102, 0] },
      { what: 'a 768x1024 tablet at pixel ratio 1', viewport: { width: 768, height: 1024 }, ratio: 1, canvas: [768, 1024],
        set: 1, insets: [0, 0, 0, 0] },
    ];
    for (const device of DEVICES) {
      test(`${device.what} downloads the title's package first and the ${device.set}x pictures only`, async (t) => {
        const sizes = [];
        let sizesSeen = [];
        const tab = await engine.open({ viewport: device.viewport, deviceScaleFactor: device.ratio, async prepare({ page, cdp }) {
          page.on('requestfinished', (r) => sizes.push(r.sizes().then((s) => [new URL(r.url()).pathname.split('/').pop(), s.responseBodySize])));
          if (device.cssInsets) await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: device.cssInsets });
        } });
        try {
          await openGame(tab, base, '?nosw');
          const launchLogs = (await cmd(tab, 'events')).events.filter((e) => e.type === 'log');
          const bytes = new Map(await Promise.all(sizes));
          let total = 0;
          for (const [file, n] of bytes) {
            t.diagnostic(`${file}: ${n} bytes`);
            total += n;
          }
          t.diagnostic(`first visit: ${total} bytes`);
          // The title's package came before the first frame; the rest, all of
          // the same set, follow while the child plays.
          assert.ok(bytes.get(`game_title_${device.set}x.data`) > 0, 'the title package arrived before the game started');
          await tab.evaluate(() => window.salon.packagesIn.then(() => true));
          const expected = await tab.evaluate((set) => self.SALON_PACKAGES.flatMap((p) => [`game_${p}_${set}x.data`, `game_${p}_${set}x.json`]), device.set);
          // The browser reports the last download's end a little after the
          // package is in.
          for (let i = 0; i < 100 && !expected.every((n) => [...bytes.keys(), ...sizesSeen].includes(n)); ++i) {
            sizesSeen = (await Promise.all(sizes)).map(([n]) => n);
            await new Promise((r) => setTimeout(r, 50));
          }
          const all = new Map(await Promise.all(sizes));
          const packages = [...all.keys()].filter((n) => /^game_\w+\.(data|json)$/.test(n)).sort();
          assert.deepEqual(packages, expected.sort());
          for (const name of expected.filter((n) => n.endsWith('.data'))) assert.ok(all.get(name) > 0, `${name} arrived whole`);
          assert.deepEqual(await tab.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; }), device.canvas);
          assert.equal(await tab.evaluate(() => window.Module.page.assetScale()), device.set);
          // The set alone holds every picture the title asks for; only the
          // music is missing, and waits for its file in the next package.
          const waiting = launchLogs.filter((e) => e.tag === 'audio' && e.text.endsWith('waits for its file'))
            .map((e) => /"([^"]+)"/.exec(e.text)[1]);
          assert.deepEqual(waiting, ['glenvary1.m4a']);
          assert.deepEqual(launchLogs.filter((e) => (e.tag === 'files' && !e.text.includes(`"${waiting[0]}"`)) || e.tag === 'render'), []);
          const insets = await tab.evaluate(() => window.salon.insets());
          assert.deepEqual(insets.map(Math.round), device.insets);
          // A screen built after launch keeps its top button out of the insets.
          await touchTap(tab, 'playButton');
          await until(tab, 'the selection', (s) => s.scene === 'LevelScreen');
          await settled(tab, 'homeButton');
          const [, top, , height] = (await cmd(tab, 'node homeButton')).node.screen;
          assert.ok(top >= insets[0] && top + height <= device.canvas[1] - insets[2], `homeButton from ${top} to ${top + height}`);
          assert.deepEqual(await tab.problems(), []);
        } finally {
          await tab.close();
        }
      });
    }
  });
}
