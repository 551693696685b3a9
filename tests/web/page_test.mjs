// The page around the game in Debian's Chromium: what a browser without
// WebGL shows, sound after a finger's first touch under the default autoplay
// rule, a turned phone or tablet, a new build reaching a returning player,
// and what installing and the page's small rules need.
//
//   SALON_SITE=build-web/site node --test tests/web/page_test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';
import { assertNoWebGlNotice } from './notices.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.SALON_SITE || join(here, '..', '..', 'build-web', 'site');
const BROWSER_ARGS = ['--ignore-gpu-blocklist', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic'];  // and no autoplay flag: audio waits for a user activation, as on a phone

let server, browser, base;
before(async () => {
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium(BROWSER_ARGS);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Page errors and Content-Security-Policy refusals, gathered from before the page's first script.
async function openPage(context, url, { waitForGame = true } = {}) {
  const page = await context.newPage();
  page.problems = [];
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.on('console', (m) => { if (/Content.Security.Policy|Refused to/i.test(m.text())) page.problems.push(m.text()); });
  await page.addInitScript(() => document.addEventListener('securitypolicyviolation',
    (e) => console.log(`Refused to load ${e.blockedURI} (${e.violatedDirective})`)));
  await page.goto(url);
  if (waitForGame) await page.evaluate(() => window.salon.ready);
  return page;
}

test('without WebGL the page shows its picture and a line for the grown-up, and ready rejects', async () => {
  const noGl = await launchChromium([...BROWSER_ARGS, '--disable-3d-apis']);
  try {
    const page = await openPage(await noGl.newContext(), base + 'index.html?nosw', { waitForGame: false });
    const outcome = await page.evaluate(() => Promise.race([window.salon.ready.then(() => 'started', (e) => e.message),
      new Promise((r) => setTimeout(() => r('never settled'), 30000))]));
    assert.equal(outcome, 'no WebGL');
    await assertNoWebGlNotice(page);
    assert.deepEqual(page.problems, []);
  } finally {
    await noGl.close();
  }
});

const touchAt = async (cdp, x, y) => {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
};
// Playwright's evaluate counts as a user's gesture, which would unlock the
// sound by itself: this one does not.
async function quietly(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
    { expression, awaitPromise: true, returnByValue: true, userGesture: false });
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
  return result.value;
}
async function quietlyUntil(cdp, expression, what, seconds) {
  const end = Date.now() + seconds * 1000;
  while (!(await quietly(cdp, expression))) {
    if (Date.now() > end) assert.fail(`waited ${seconds} s for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test('a first touch unlocks the sound; what was asked for on an earlier screen or long before it is dropped', async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  try {
    const page = await openPage(context, base + 'index.html?nosw', { waitForGame: false });
    const cdp = await context.newCDPSession(page);
    const audio = () => quietly(cdp, '({ state: Module.page.audio.context.state, playing: Module.page.audio.playing(), ' +
      'activated: navigator.userActivation.hasBeenActive })');
    const cmd = async (line) => JSON.parse(await quietly(cdp, `window.salon.cmd(${JSON.stringify(line)})`));
    // A node's box in canvas pixels once it stopped sliding in and the screen takes touches.
    const restingBox = async (name) => {
      for (let tries = 0; tries < 50; ++tries) {
        const a = await cmd('node ' + name);
        await page.waitForTimeout(200);
        const b = await cmd('node ' + name), state = await cmd('state');
        if (a.ok && JSON.stringify(a.node.screen) === JSON.stringify(b.node.screen) && state.screen.touchEnabled !== false) {
          return b.node.screen;
        }
      }
      assert.fail(`${name} never came to rest`);
    };
    // The title asks for its greeting and the music while the context is still locked.
    await quietlyUntil(cdp, "!!window.Module?.page?.audio.playing().includes('glenvary_title.mp3')", 'the greeting', 30);
    const locked = await audio();
    assert.deepEqual([locked.state, locked.activated], ['suspended', false], 'the autoplay rule holds the sound back');
    // The game goes on to the next screen without a user activation (the
    // page's touch call, not the browser's): the greeting goes with the title.
    const box = await restingBox('playButton');
    const [x, y] = [box[0] + box[2] / 2, box[1] + box[3] / 2];
    await quietly(cdp, `Module._salon_touch(0, ${x}, ${y}), Module._salon_touch(2, ${x}, ${y})`);
    await quietlyUntil(cdp, "JSON.parse(window.salon.cmd('state')).scene === 'LevelScreen'", 'the selection', 10);
    const moved = await audio();
    assert.equal(moved.state, 'suspended');
    assert.ok(!moved.playing.includes('glenvary_title.mp3'), `the title's greeting waits on: ${moved.playing}`);
    assert.ok(moved.playing.includes('glenvary1.m4a'), `the looping music waits on: ${moved.playing}`);
    // A sound asked for on this screen waits for the touch, but not for ever.
    await restingBox('spaButton');
    await quietly(cdp, "Module.page.audio.playEffect(9999, 'glenvary_title.mp3', false, 1, 0, 1)");
    await page.waitForTimeout(700);
    assert.ok((await audio()).playing.includes('glenvary_title.mp3'), 'a sound asked for while locked waits');
    // One touch on the sky between the cards, where there is no button.
    await touchAt(cdp, 333, 333);
    await quietlyUntil(cdp, "Module.page.audio.context.state === 'running'", 'the sound to run', 5);
    const heard = await audio();
    assert.equal((await cmd('state')).scene, 'LevelScreen', 'the touch took no button');
    assert.ok(!heard.playing.includes('glenvary_title.mp3'), `the stale sound still plays: ${heard.playing}`);
    assert.ok(heard.playing.includes('glenvary1.m4a'), `the looping music plays on: ${heard.playing}`);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

// The canvas's box on the page and its drawing buffer; the turn-me picture.
const layout = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return { box: [r.left, r.top, r.width, r.height], buffer: [c.width, c.height],
    turnMe: getComputedStyle(document.getElementById('turn-me')).display !== 'none' };
});
// Each device launches in its first view, then turns through the others. The
// buffer keeps the launch shape, at most twice the design's 768x1024 points.
const TURNS = [
  { what: 'a phone at pixel ratio 3', ratio: 3, touch: true, buffer: [1170, 2532],
    views: [[390, 844, false], [844, 390, true], [390, 844, false]] },
  { what: 'a tablet at pixel ratio 2', ratio: 2, touch: true, buffer: [1536, 2048],
    views: [[768, 1024, false], [1024, 768, false], [768, 1024, false]] },
  { what: 'a short desktop window', ratio: 1, touch: false, buffer: [375, 500],
    views: [[1000, 500, false], [500, 1000, false]] },
];
test('the page leaves out what a package\'s list cannot hold, and asks again for a package that did not come', async () => {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  const BAD = [{ filename: '/etc/evil', start: 0, end: 4 }, { filename: '/assets/images/huge.png', start: 0, end: 1e12 }, null];
  await context.route(/game_title_1x\.json$/, async (route) => {
    const answer = await route.fetch();
    const list = await answer.json();
    await route.fulfill({ response: answer, json: { ...list, files: [...BAD, ...list.files] } });
  });
  let asked = 0;
  await context.route(/game_selection_1x\.data$/, (route) => (asked++ ? route.continue() : route.fulfill({ status: 503, body: '' })));
  try {
    const lines = [];
    context.on('console', (m) => lines.push(m.text()));
    const page = await openPage(context, base + 'index.html?nosw');
    await page.evaluate(() => window.salon.packagesIn);
    for (const bad of BAD)
      assert.ok(lines.includes(`[page] the title package lists ${JSON.stringify(bad)}, not a file of its data`), JSON.stringify(bad));
    assert.ok(lines.some((l) => /^\[page\] the selection package did not come \(503 .*\); trying again$/.test(l)), lines.join(' | '));
    assert.equal(asked, 2);
    const [state, files, pending] = await page.evaluate(() => [JSON.parse(window.salon.cmd('state')).scene,
      ['/etc/evil', '/assets/images/huge.png', '/assets/images/main_bg.png'].map((f) => FS.analyzePath(f).exists),
      FS.readdir('/assets/pending')]);
    assert.equal(state, 'MainScreen');
    assert.deepEqual(files, [false, false, true], 'only the title\'s own files were written');
    assert.deepEqual(pending.filter((n) => n !== '.' && n !== '..'), [], 'every package is in');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test('turning the device letterboxes the launch shape, and a sideways phone asks to be turned', async () => {
  for (const device of TURNS) {
    const [w, h] = device.views[0];
    const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: device.ratio,
      hasTouch: device.touch, isMobile: device.touch });
    try {
      const page = await openPage(context, base + 'index.html?nosw');
      for (const [vw, vh, turnMe] of device.views) {
        await page.setViewportSize({ width: vw, height: vh });
        await page.waitForFunction(([ww, wh]) => window.innerWidth === ww && window.innerHeight === wh, [vw, vh]);
        // The resize event comes with the next frame.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        const at = await layout(page), where = `${device.what} in ${vw}x${vh}: ${JSON.stringify(at)}`;
        assert.deepEqual(at.buffer, device.buffer, where);
        const [left, top, cw, ch] = at.box;
        assert.ok(Math.abs((cw / ch) / (at.buffer[0] / at.buffer[1]) - 1) < 0.01, `distorted: ${where}`);
        // Centred, and as large as the view allows on one side.
        assert.ok(Math.abs(left * 2 + cw - vw) < 1 && Math.abs(top * 2 + ch - vh) < 1, `not centred: ${where}`);
        assert.ok(Math.abs(cw - vw) < 1 || Math.abs(ch - vh) < 1, `not fitted: ${where}`);
        assert.equal(at.turnMe, turnMe, `turn-me picture: ${where}`);
      }
      const state = JSON.parse(await page.evaluate(() => window.salon.cmd('state')));
      assert.ok(state.ok !== false, JSON.stringify(state));
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});

// A copy of the site (the big files linked) behind a server that sends no
// cache rule, only an old Last-Modified: the browser may keep its copies.
function copySite() {
  const dir = mkdtempSync(join(tmpdir(), 'salon-site-'));
  for (const name of readdirSync(site)) {
    if (name === 'index.html' || name === 'cache_list.js') writeFileSync(join(dir, name), readFileSync(join(site, name)));
    else symlinkSync(join(site, name), join(dir, name));
  }
  return dir;
}
async function serveWithoutCacheRules(dir) {
  const s = await serve(dir);
  s.prependListener('request', (req, res) => {
    const writeHead = res.writeHead;
    res.writeHead = (code, headers = {}) => {
      delete headers['Cache-Control'];
      headers['Last-Modified'] = 'Mon, 06 Jan 2020 10:00:00 GMT';
      return writeHead.call(res, code, headers);
    };
  });
  return s;
}

test('a new build reaches a returning player after one reload', async () => {
  const dir = copySite();
  const copy = await serveWithoutCacheRules(dir);
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  try {
    const url = `http://127.0.0.1:${copy.address().port}/index.html`;
    const page = await openPage(context, url);
    const cacheNames = () => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('salon-')));
    const oldStamp = /self\.SALON_CACHE = '(salon-\w+)'/.exec(readFileSync(join(dir, 'cache_list.js'), 'utf8'))[1];
    await page.waitForFunction(async () => navigator.serviceWorker.controller
      && (await caches.keys()).some((k) => k.startsWith('salon-')), null, { timeout: 30000 });
    assert.deepEqual(await cacheNames(), [oldStamp]);
    // The next build: another stamp, a marked page.
    const list = readFileSync(join(dir, 'cache_list.js'), 'utf8');
    writeFileSync(join(dir, 'cache_list.js'), list.replace(oldStamp, oldStamp + 'next'));
    writeFileSync(join(dir, 'index.html'), readFileSync(join(dir, 'index.html'), 'utf8')
      .replace('</head>', '<meta name="salon-build" content="next">\n</head>'));
    await page.reload();
    const end = Date.now() + 30000;
    let marked = false;
    while (!marked && Date.now() < end) {
      marked = await page.evaluate(() => !!document.querySelector('meta[name="salon-build"]')).catch(() => false);
      if (!marked) await page.waitForTimeout(200);
    }
    assert.ok(marked, 'the page still shows the old build');
    await page.evaluate(() => window.salon.ready);
    await page.waitForFunction((stamp) => caches.keys().then((k) => !k.includes(stamp)), oldStamp);
    assert.deepEqual(await cacheNames(), [oldStamp + 'next']);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
    copy.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// Decoded in the page: the PNG's size, or null when it is no picture.
const pictureSize = (page, src) => page.evaluate(async (url) => {
  const response = await fetch(url);
  if (!response.ok || response.headers.get('Content-Type') !== 'image/png') return null;
  const bitmap = await createImageBitmap(await response.blob());
  return [bitmap.width, bitmap.height];
}, src);

test('the page installs with its icons, neither zooms nor offers menus, and takes Enter at the gate', async () => {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, hasTouch: true, isMobile: true });
  try {
    const page = await openPage(context, base + 'index.html?nosw');
    const head = await page.evaluate(() => {
      const meta = (n) => document.querySelector(`meta[name="${n}"]`)?.content;
      return { viewport: meta('viewport'), description: meta('description'), theme: meta('theme-color'),
        ios: meta('apple-mobile-web-app-capable'), touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.href,
        csp: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content,
        status: document.getElementById('status').textContent };
    });
    assert.doesNotMatch(head.viewport, /user-scalable|maximum-scale/);
    assert.ok(head.description && head.theme && head.ios === 'yes', JSON.stringify(head));
    assert.match(head.csp, /default-src 'self'/);
    assert.doesNotMatch(head.csp, /script-src[^;]*'unsafe-(inline|eval)'/);
    assert.equal(head.status, 'Loading…', 'no toolchain text on the page');
    assert.deepEqual(await pictureSize(page, head.touchIcon), [180, 180]);
    const manifest = await (await page.request.get(base + 'manifest.webmanifest')).json();
    const icons = new Map(manifest.icons.map((i) => [`${i.sizes} ${i.purpose}`, i.src]));
    for (const [key, side] of [['192x192 any', 192], ['512x512 any', 512], ['512x512 maskable', 512]]) {
      assert.ok(icons.has(key), `the manifest names a ${key} icon`);
      assert.deepEqual(await pictureSize(page, icons.get(key)), [side, side], key);
    }
    // No zoom by gesture, double tap or ctrl-wheel, and no context menu, on
    // the game nor on the page around it. (Headless Chromium does not zoom on
    // a synthetic pinch, so the page's own refusals are what is checked.)
    const refused = await page.evaluate(() => {
      const events = [['gesturestart', () => new UIEvent('gesturestart', { bubbles: true, cancelable: true })],
        ['dblclick', () => new MouseEvent('dblclick', { bubbles: true, cancelable: true })],
        ['ctrl-wheel', () => new WheelEvent('wheel', { bubbles: true, cancelable: true, ctrlKey: true, deltaY: -100 })],
        ['contextmenu', () => new MouseEvent('contextmenu', { bubbles: true, cancelable: true })]];
      const out = [];
      for (const [what, make] of events) {
        for (const target of [document.getElementById('canvas'), document.getElementById('loading'), document.body]) {
          const e = make();
          target.dispatchEvent(e);
          if (!e.defaultPrevented) out.push(`${what} on ${target.id || 'the band'}`);
        }
      }
      return out;
    });
    assert.deepEqual(refused, [], 'not refused');
    // The grown-up's answer goes in with Enter.
    await page.evaluate(() => { window.opened = []; window.open = (url) => { window.opened.push(url); return null; }; });
    await page.evaluate(() => Module.page.openMoreApps());
    const question = await page.locator('#gate-question').textContent();
    const [, a, b] = /(\d+) × (\d+)/.exec(question);
    await page.locator('#gate-answer').fill(String(a * b));
    await page.locator('#gate-answer').press('Enter');
    assert.equal(await page.evaluate(() => document.getElementById('gate').classList.contains('open')), false);
    assert.equal((await page.evaluate(() => window.opened)).length, 1, 'the gate passed on Enter');
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});
