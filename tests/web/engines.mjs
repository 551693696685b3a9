// One small layer over the three browsers the web tests play in, each from
// Debian's packages: Chromium (playwright-core, headless, SwiftShader),
// Firefox ESR (puppeteer-core over WebDriver BiDi) and WebKitGTK's MiniBrowser
// (WebKitWebDriver, plain W3C WebDriver calls). Firefox and WebKit get a
// display from Xvfb, as neither draws WebGL headless, and a PulseAudio null
// sink for their audio device.
//
// launch(name, server, { webgl }) starts a browser once (Firefox and WebKit
// with `webgl: false` give pages no WebGL, as with it turned off in their
// settings; page_test.mjs starts such a Chromium itself); engine.open(options)
// gives a tab with goto, evaluate, waitFor, touch, click, reload, setOffline,
// consoleLines, problems and close. Coordinates are CSS pixels of the viewport.
// Where an engine lacks a feature its closest honest equivalent is used and
// named in TOUCH_KIND and OFFLINE_KIND, for the tests' names.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { launchChromium } from './chromium.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];
export const TOUCH_KIND = {
  chromium: 'real touch events', firefox: 'real touch events',
  webkit: 'touch actions (WebKitGTK delivers them as mouse presses)',
};
export const OFFLINE_KIND = {
  chromium: 'the browser offline',
  firefox: 'the browser offline and the test server refusing every request (Firefox keeps its service worker online)',
  webkit: 'the test server refusing every request (WebKitGTK has no offline switch)',
};
export const NO_WEBGL = { firefox: 'the webgl.disabled preference', webkit: "MiniBrowser's --enable-webgl=false" };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Helpers started here die with the test process, however it ends.
const children = new Set();
process.on('exit', () => { for (const c of children) c.kill('SIGKILL'); });
function start(program, args, options = {}) {
  const child = spawn(program, args, { stdio: 'ignore', ...options });
  children.add(child);
  child.on('exit', () => children.delete(child));
  child.on('error', () => children.delete(child));
  child.stop = () => { if (child.exitCode === null && child.signalCode === null) child.kill(); };
  return child;
}
function missing(program, why) {
  return new Error(`${program} is missing (${why}); install it with scripts/deps.sh's web packages`);
}

// Xvfb picks a free display itself and writes its number to fd 3.
function startDisplay() {
  const child = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1400x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  return new Promise((done, fail) => {
    child.once('error', () => fail(missing('Xvfb', 'package xvfb')));
    child.once('exit', (code) => fail(new Error(`Xvfb stopped at once (exit ${code})`)));
    child.stdio[3].once('data', (d) => done({ display: ':' + String(d).trim(), stop: child.stop }));
  });
}

// A PulseAudio daemon of its own with one null sink, reached through a socket
// in a temporary folder (it runs as root here too, with a warning).
async function startAudio() {
  const dir = mkdtempSync(join(tmpdir(), 'salon-pulse-'));
  const socket = join(dir, 'native');
  const child = start('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
    '-L', 'module-null-sink sink_name=salon', '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { env: { ...process.env, HOME: dir, PULSE_RUNTIME_PATH: dir } });
  const gone = new Promise((_, fail) => {
    child.once('error', () => fail(missing('pulseaudio', 'package pulseaudio')));
    child.once('exit', (code) => fail(new Error(`pulseaudio stopped at once (exit ${code})`)));
  });
  await Promise.race([gone, waitForFile(socket)]);
  gone.catch(() => {});
  return { server: 'unix:' + socket, stop: () => { child.stop(); rmSync(dir, { recursive: true, force: true }); } };
}
async function waitForFile(path) {
  for (let i = 0; i < 100 && !existsSync(path); ++i) await sleep(50);
  if (!existsSync(path)) throw new Error(`${path} never appeared`);
}

// A port nobody listens on now, for a program that takes one on its command line.
function freePort() {
  return new Promise((done, fail) => {
    const probe = createServer().once('error', fail).listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

// Polls `fn` in the page until it gives something true.
async function waitFor(tab, fn, arg, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    let value;
    try { value = await tab.evaluate(fn, arg); } catch (e) {
      if (Date.now() > end) throw e;  // a page between two documents answers nothing for a moment
    }
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeout / 1000} s for ${String(fn).slice(0, 200)}`);
    await sleep(100);
  }
}

// What every tab shares: waitFor on top of evaluate. consoleLines and
// problems (errors nobody caught) are those of the current document.
function withWaitFor(tab) {
  tab.waitFor = (fn, arg, timeout) => waitFor(tab, fn, arg, timeout);
  return tab;
}

// A tab over a Playwright or a Puppeteer page, which answer the same calls;
// `finger` presses, moves and lifts one touch point.
function pageTab(page, finger, rest) {
  let lines = [], problems = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => problems.push(e.message));
  const fresh = () => { lines = []; problems = []; };
  return withWaitFor({
    page,
    async goto(url) { fresh(); await page.goto(url); },
    async reload() { fresh(); await page.reload(); },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    async touch(points, holdMs = 80) {
      await finger.down(points[0]);
      for (const p of points.slice(1)) {
        await finger.move(p);
        await sleep(16);
      }
      if (points.length === 1) await sleep(holdMs);
      await finger.up();
    },
    click: (p) => page.mouse.click(p.x, p.y),
    consoleLines: async () => lines.slice(),
    problems: async () => problems.slice(),
    ...rest,
  });
}

// ---- Chromium: a fresh browser context per tab, touches through CDP
async function launchChromiumEngine() {
  const browser = await launchChromium(['--ignore-gpu-blocklist', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required']);
  return {
    name: 'chromium', version: browser.version(),
    async open({ viewport, deviceScaleFactor = 1, prepare } = {}) {
      const context = await browser.newContext({ viewport, deviceScaleFactor, hasTouch: true });
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      if (prepare) await prepare({ page, context, cdp });
      const send = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
      return pageTab(page, { down: (p) => send('touchStart', p), move: (p) => send('touchMove', p), up: () => send('touchEnd') }, {
        cdp,
        setOffline: (on) => context.setOffline(on),
        close: () => context.close(),
      });
    },
    close: () => browser.close(),
  };
}

// ---- Firefox: a user context per tab, touches as WebDriver touch actions
async function launchFirefoxEngine(server, { webgl }) {
  if (!server?.setOffline) throw new Error('Firefox needs the test server (serve.mjs) to go offline');
  const { default: puppeteer } = await import('puppeteer-core');
  const executablePath = process.env.FIREFOX || '/usr/bin/firefox-esr';
  if (!existsSync(executablePath)) throw missing(executablePath, 'package firefox-esr');
  const x = await startDisplay();
  const sound = await startAudio().catch((e) => { x.stop(); throw e; });
  const profile = mkdtempSync(join(tmpdir(), 'salon-firefox-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath, headless: false, userDataDir: profile,
      env: { ...process.env, DISPLAY: x.display, PULSE_SERVER: sound.server, MOZ_CRASHREPORTER_DISABLE: '1' },
      extraPrefsFirefox: {
        // Autoplay keeps its default: the page's first touch has to unlock Web Audio.
        ...(webgl ? { 'webgl.force-enabled': true } : { 'webgl.disabled': true }),
        'browser.shell.checkDefaultBrowser': false, 'datareporting.policy.dataSubmissionEnabled': false,
      },
    });
  } catch (e) {
    sound.stop(); x.stop(); rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  return {
    name: 'firefox', version: await browser.version(),
    async open({ viewport, deviceScaleFactor = 1 } = {}) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ ...viewport, deviceScaleFactor, hasTouch: true });
      const screen = page.touchscreen;
      return pageTab(page, { down: (p) => screen.touchStart(p.x, p.y), move: (p) => screen.touchMove(p.x, p.y), up: () => screen.touchEnd() }, {
        // The page's switch leaves the worker's fetches on the network.
        setOffline: async (on) => { server.setOffline(on); await page.setOfflineMode(on); },
        close: () => context.close(),
      });
    },
    async close() {
      await browser.close().catch(() => {});
      sound.stop();
      x.stop();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// ---- WebKitGTK: MiniBrowser through WebKitWebDriver. One window for every
// tab, so one store: the site's stored data is emptied on each open. Its driver sends a touch
// action to the page as a mouse press, it has no offline switch (the test
// server refuses every request instead) and no console log (the test server
// puts a small recorder into the page: serve.mjs, `recordConsole`).
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
async function launchWebKitEngine(server, { webgl }) {
  const binary = process.env.MINIBROWSER || MINIBROWSER;
  if (!existsSync(binary)) throw missing(binary, 'package libwebkit2gtk-4.1-0');
  if (!server?.recordsConsole) throw new Error('WebKit needs a test server that records the console (serve(dir, { recordConsole: true }))');
  const x = await startDisplay();
  const sound = await startAudio().catch((e) => { x.stop(); throw e; });
  const port = await freePort();
  const driver = start('WebKitWebDriver', [`--port=${port}`], { env: { ...process.env, DISPLAY: x.display, PULSE_SERVER: sound.server } });
  let driverError = null;
  driver.once('error', () => { driverError = missing('WebKitWebDriver', 'package webkit2gtk-driver'); });
  driver.once('exit', (code) => { driverError ??= new Error(`WebKitWebDriver stopped (exit ${code})`); });
  const stop = () => { driver.stop(); sound.stop(); x.stop(); };
  async function call(method, path, body) {
    for (let i = 0; ; ++i) {
      let r;
      try {
        if (driverError) throw driverError;
        r = await fetch(`http://127.0.0.1:${port}${path}`,
          { method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
      } catch (e) {
        // Not listening yet: the driver is still starting.
        if (!driverError && i < 100 && path === '/session') { await sleep(100); continue; }
        throw e;
      }
      const answer = await r.json();
      if (answer.value?.error) throw new Error(`WebKitWebDriver ${method} ${path}: ${answer.value.error}: ${answer.value.message}`);
      return answer.value;
    }
  }
  let session;
  try {
    session = await call('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...(webgl ? [] : ['--enable-webgl=false'])] } } } });
  } catch (e) { stop(); throw e; }
  const s = (path) => `/session/${session.sessionId}${path}`;
  const evaluate = async (fn, arg) => {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn})(arguments[0])).then((v) => done({ value: v === undefined ? null : v }),
        (e) => done({ error: String(e && e.stack || e) }));`;
    const out = await call('POST', s('/execute/async'), { script, args: [arg === undefined ? null : arg] });
    if (out?.error) throw new Error(out.error);
    return out?.value;
  };
  let pointers = 0;  // an input source keeps its pointer type: a fresh one per gesture
  const gesture = (type, points, holdMs) => call('POST', s('/actions'), { actions: [{
    type: 'pointer', id: `${type}${++pointers}`, parameters: { pointerType: type }, actions: [
      { type: 'pointerMove', x: Math.round(points[0].x), y: Math.round(points[0].y), origin: 'viewport' },
      { type: 'pointerDown', button: 0 },
      ...points.slice(1).map((p) => ({ type: 'pointerMove', duration: 16, x: Math.round(p.x), y: Math.round(p.y), origin: 'viewport' })),
      ...(points.length === 1 ? [{ type: 'pause', duration: holdMs }] : []),
      { type: 'pointerUp', button: 0 }] }] });
  return {
    name: 'webkit', version: `${session.capabilities.browserName} ${session.capabilities.browserVersion}`,
    async open({ viewport } = {}) {
      server.setOffline(false);
      // Away from the site and back to an empty page of it, its stores emptied.
      await call('POST', s('/url'), { url: server.base + 'blank' });
      await evaluate(async () => {
        for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
        for (const k of await caches.keys()) await caches.delete(k);
        for (const d of await indexedDB.databases()) {
          await new Promise((done) => { const q = indexedDB.deleteDatabase(d.name); q.onsuccess = q.onerror = q.onblocked = done; });
        }
      });
      if (viewport) {
        // The window's frame and toolbar take some of the window: sized twice,
        // the second time knowing how much.
        let inner = await evaluate(() => [innerWidth, innerHeight]);
        const rect = await call('GET', s('/window/rect'));
        await call('POST', s('/window/rect'), { width: rect.width + viewport.width - inner[0], height: rect.height + viewport.height - inner[1] });
        inner = await evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] !== viewport.width || inner[1] !== viewport.height) {
          console.log(`webkit: the viewport is ${inner.join('x')} for ${viewport.width}x${viewport.height} asked`);
        }
      }
      return withWaitFor({
        goto: (url) => call('POST', s('/url'), { url }),
        reload: () => call('POST', s('/refresh'), {}),
        evaluate,
        touch: (points, holdMs = 80) => gesture('touch', points, holdMs),
        click: (p) => gesture('mouse', [p], 50),
        setOffline: async (on) => server.setOffline(on),
        consoleLines: () => evaluate(() => window.__salonConsole ? window.__salonConsole.lines.slice() : ['(no console recorder in this page)']),
        problems: () => evaluate(() => window.__salonConsole ? window.__salonConsole.problems.slice() : ['(no console recorder in this page)']),
        close: () => call('POST', s('/url'), { url: 'about:blank' }),
      });
    },
    async close() {
      await call('DELETE', s('')).catch(() => {});
      stop();
    },
  };
}

// `server` (serve.mjs) is the site's test server: WebKit records the console
// through it, WebKit and Firefox go offline through it.
export function launch(name, server, { webgl = true } = {}) {
  if (name === 'chromium') {
    if (!webgl) throw new Error('chromium without WebGL: page_test.mjs launches it with --disable-3d-apis');
    return launchChromiumEngine();
  }
  if (name === 'firefox') return launchFirefoxEngine(server, { webgl });
  if (name === 'webkit') return launchWebKitEngine(server, { webgl });
  throw new Error(`no engine ${name}`);
}
