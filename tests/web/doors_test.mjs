// What a page served as players get it keeps shut: the driver's commands
// that act (only queries answer, every line bounded), ?driver and ?frame from
// a link, the file system against hostile entries in the origin's IndexedDB;
// and what the test server's pages skip: the service worker's cache.
//
//   SALON_SITE=build-web/site node --test tests/web/doors_test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.SALON_SITE || join(here, '..', '..', 'build-web', 'site');
const VIEW = { width: 384, height: 512 };  // the 1x pictures: the smallest download

// Two servers of the same site: as players get it, and as the test server
// marks it. Each gets its own browser context: a cookie of 127.0.0.1 is
// shared by every port.
let browser, player, tester;
before(async () => {
  const [p, t] = await Promise.all([serve(site, { forTests: false }), serve(site)]);
  player = { server: p, base: `http://127.0.0.1:${p.address().port}/index.html` };
  tester = { server: t, base: `http://127.0.0.1:${t.address().port}/index.html` };
  browser = await launchChromium(['--disable-component-update', '--disable-sync', '--no-first-run']);
  player.context = await browser.newContext({ viewport: VIEW });
  tester.context = await browser.newContext({ viewport: VIEW });
});
after(async () => {
  await browser?.close();
  player?.server.close();
  tester?.server.close();
});

// The page's console and the game's log lines, from the start.
async function open(where, query) {
  const page = await where.context.newPage();
  page.consoleLines = [];
  page.problems = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.problems.push(e.message));
  page.firstResponse = await page.goto(where.base + query);
  await ready(page);
  return page;
}
async function ready(page) {
  await page.waitForFunction(() => window.salon && window.Module && window.Module.calledRun, null, { timeout: 60000 });
  await page.evaluate(() => window.salon.ready);
}
async function reload(page) {
  page.consoleLines.length = 0;
  await page.reload();
  await ready(page);
}
const logged = (page, pattern) => page.consoleLines.some((l) => pattern.test(l));
const readText = (page, path) => page.evaluate((p) => {
  try { return new TextDecoder().decode(FS.readFile(p)); } catch (e) { return null; }
}, path);

// ---- the driver's doors on a player's page. Each line is refused with the
// reason, and the game plays on: the page answers `state` after each. Long
// lines are made in the page: `pad` characters of `with` after `line`.
const REFUSED = [
  { line: 'shot /data/UserDefault.kv', why: /only node, dump, state and events/ },  // a picture over the store
  { line: 'quit', why: /only node, dump/ },
  { line: ' \tquit\r', why: /only node, dump/ },
  { line: 'tap playButton', why: /only node, dump/ },
  { line: 'background', why: /only node, dump/ },
  { line: 'insets 100 0 100 0', why: /only node, dump/ },
  { line: 'tap playButton', via: 'Module.ccall', why: /only node, dump/ },
  { line: 'node ', pad: 5000, why: /at most 4096 bytes/ },
  { line: 'node ', pad: 2000, with: '€', why: /at most 4096 bytes/ },  // 2005 characters, 6005 bytes
  { line: 'state ', pad: 10_000_000, why: /at most 4096 bytes/ },  // once ended the game for good
  { line: 'wait 3600', why: /only node, dump/ },  // held the page for an hour
];

test('a player\'s page answers queries only, takes no driver or frame from its address, and bounds each line',
  async () => {
    const page = await open(player, '?driver&frame=1000x1000&nosw');
    assert.ok(logged(page, /\?driver and \?frame are for the test server; ignored/), page.consoleLines.join('\n'));
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    assert.deepEqual(canvas, [VIEW.width, VIEW.height], 'the window, not the address, sizes the canvas');
    assert.equal(await page.evaluate(() => window.salon.audio), undefined, 'no sound controls for the page\'s visitors');
    for (const query of ['state', 'dump', 'events', 'node playButton'])
      assert.equal(JSON.parse(await page.evaluate((l) => window.salon.cmd(l), query)).ok, true, query);

    for (const row of REFUSED) {
      const what = `${row.via || 'salon.cmd'}(${JSON.stringify(row.line)}${row.pad ? ` + ${row.pad} x ${row.with || 'n'}` : ''})`;
      const [answer, ms] = await page.evaluate(({ line, pad, with: w, via }) => {
        const l = line + (w || 'n').repeat(pad || 0);
        const t0 = performance.now();
        const text = via ? Module.ccall('salon_cmd', 'string', ['string'], [l]) : window.salon.cmd(l);
        return [text, performance.now() - t0];
      }, row);
      const parsed = JSON.parse(answer);
      assert.equal(parsed.ok, false, `${what} answered ${answer.slice(0, 200)}`);
      assert.match(parsed.error, row.why, what);
      assert.ok(ms < 1000, `${what} took ${ms} ms`);
      const state = JSON.parse(await page.evaluate(() => window.salon.cmd('state')));
      assert.equal(state.ok, true, `the game answers after ${what}`);
      assert.equal(state.scene, 'MainScreen', `nothing moved on after ${what}`);
    }
    const store = await readText(page, '/data/UserDefault.kv');
    assert.ok(store === null || store.startsWith('salon-kv 1\n'), `the store is ${JSON.stringify((store || '').slice(0, 20))}`);
    assert.deepEqual(page.problems, []);
    player.page = page;
  });

// ---- the origin's IndexedDB, written behind the game's back, then reloaded.
// Entries as IDBFS keeps them: {timestamp, mode, contents}, keyed by path.
const FILE = 0o100644;
function putEntries(page, entries) {
  return page.evaluate((list) => new Promise((done, fail) => {
    const open = indexedDB.open('/data');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      const files = tx.objectStore('FILE_DATA');
      for (const [path, text, mode, raw] of list)
        files.put({ timestamp: new Date(), mode, contents: raw ? { text } : new TextEncoder().encode(text) }, path);
      tx.oncomplete = () => { open.result.close(); done(); };
      tx.onerror = () => fail(tx.error);
    };
  }), entries);
}
function storedNames(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/data');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      all.onsuccess = () => { open.result.close(); done(all.result); };
    };
  }));
}
const HOSTILE = ['/data/../assets/particles/tovrain_snow.plist', '/tmp/evil', '/etc/evil'];

test('only names inside /data come back from IndexedDB; what the store\'s opening set aside or removed stays so', async () => {
  const page = player.page;
  assert.ok(page, 'the player\'s page opened first');
  const asset = await readText(page, '/assets/particles/tovrain_snow.plist');
  assert.ok(asset, 'the title package holds the snow');
  const damaged = 'salon-kv 1\nnot an entry\n';
  await putEntries(page, [...HOSTILE.map((p) => [p, 'evil\n', FILE]),
    ['/data/Broken', 'not bytes', FILE, true],  // read back before the store, in name order
    ['/data/UserDefault.kv', damaged, FILE]]);
  await reload(page);
  assert.equal(await readText(page, '/assets/particles/tovrain_snow.plist'), asset, 'the assets are the build\'s');
  for (const path of ['/tmp/evil', '/etc/evil']) assert.equal(await readText(page, path), null, path);
  for (const path of HOSTILE)
    assert.ok(logged(page, new RegExp('ignored the saved entry "' + path.replace(/[.]/g, '\\.') + '"')), path);
  assert.ok(logged(page, /ignored the saved entry "\/data\/Broken": it is neither a file nor a folder/));
  // The game found the damaged store, so it was there before main, and set it aside.
  const logs = JSON.parse(await page.evaluate(() => window.salon.cmd('events'))).events
    .filter((e) => e.type === 'log').map((e) => e.text);
  assert.ok(logs.some((t) => /UserDefault\.kv is damaged .*moved to \/data\/UserDefault\.kv\.corrupt,/.test(t)), logs.join('\n'));
  // The move is kept: the next start finds the copy aside, not the damaged store.
  await page.evaluate(() => window.salon.persisted());
  const names = await storedNames(page);
  assert.ok(names.includes('/data/UserDefault.kv.corrupt'), names.join(' '));
  for (const path of HOSTILE) assert.ok(!names.includes(path), `${path} is still stored`);
  // The game's own fresh store now, and half a save beside it: removing that
  // is a change no write reports, kept all the same.
  const fresh = await readText(page, '/data/UserDefault.kv');
  assert.match(fresh, /^salon-kv 1\n/);
  await putEntries(page, [['/data/UserDefault.kv.tmp', 'salon-kv 1\ni half', FILE]]);
  await reload(page);
  assert.equal(await readText(page, '/data/UserDefault.kv.corrupt'), damaged);
  assert.equal(await readText(page, '/data/UserDefault.kv'), fresh);
  assert.deepEqual(page.consoleLines.filter((l) => /\[storage\] (ignored|cannot)/.test(l)), [], 'the game\'s own files come back');
  const removed = JSON.parse(await page.evaluate(() => window.salon.cmd('events'))).events
    .filter((e) => e.type === 'log').map((e) => e.text);
  assert.ok(removed.some((t) => /removed \/data\/UserDefault\.kv\.tmp left by an unfinished save/.test(t)), removed.join('\n'));
  await page.evaluate(() => window.salon.persisted());
  assert.ok(!(await storedNames(page)).includes('/data/UserDefault.kv.tmp'), 'the half save is gone for good');
  assert.deepEqual(page.problems, []);
});

test('a store over 1 MB in IndexedDB is set aside before the game reads it', async () => {
  const page = player.page;
  assert.ok(page, 'the player\'s page opened first');
  // A well-formed store the game itself would take: only its size is wrong.
  const big = 'salon-kv 1\ns padding ' + 'x'.repeat(1_500_000) + '\nend 1\n';
  await putEntries(page, [['/data/UserDefault.kv', big, FILE]]);
  await reload(page);
  const aside = new RegExp(`the saved store is ${big.length} bytes, .*set aside unread as /data/UserDefault\\.kv\\.corrupt\\.1$`);
  assert.ok(logged(page, aside), page.consoleLines.join('\n'));
  assert.equal((await readText(page, '/data/UserDefault.kv.corrupt.1'))?.length, big.length);
  const store = await readText(page, '/data/UserDefault.kv');
  assert.ok(store === null || store.length < 1000, `the game's store is ${store?.length} bytes`);
  assert.deepEqual(page.problems, []);
  await page.close();
});

// ---- on the test server: the frame bounded as the native runner's, and the
// worker never answering a test's page from its cache.
for (const frame of ['100000x100000', '8x8']) {
  test(`a test page's ?frame=${frame} leaves the canvas to the window`, async () => {
    const page = await open(tester, `?driver&frame=${frame}&nosw`);
    assert.ok(logged(page, /\?frame needs WxH, 16 to 4096 a side and 4096x2048 pixels at most/), page.consoleLines.join('\n'));
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });
    assert.deepEqual(canvas, [VIEW.width, VIEW.height]);
    assert.equal(JSON.parse(await page.evaluate(() => window.salon.cmd('wait 0.1'))).frames, 6, 'the driver runs');
    await page.close();
  });
}

test('the service worker leaves a test page and its files to the server', async () => {
  const first = await open(tester, '');
  await first.evaluate(() => navigator.serviceWorker.ready);
  await first.waitForFunction(async () => {
    const name = (await caches.keys()).find((k) => k.startsWith('salon-'));
    return name && (await (await caches.open(name)).keys()).length >= 8;
  }, null, { timeout: 30000 });
  await first.close();
  const fromWorker = async (query) => {
    const page = await tester.context.newPage();
    const answered = [];
    page.on('response', (r) => answered.push([new URL(r.url()).pathname.split('/').pop(), r.fromServiceWorker()]));
    await page.goto(tester.base + query);
    await ready(page);
    await page.close();
    return answered;
  };
  const played = await fromWorker('');
  assert.ok(played.some(([name, cached]) => name === 'index.html' && cached), `a player's page is cached: ${played}`);
  const tested = await fromWorker('?driver&frame=768x1024');
  assert.ok(tested.length >= 6, `answers: ${tested}`);
  assert.deepEqual(tested.filter(([, cached]) => cached), [], 'nothing of the test page came from the cache');
});
