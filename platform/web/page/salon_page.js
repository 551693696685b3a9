// The page around the game: canvas size (kept in its launch shape when the
// device turns), the picture set and the packages to download, the safe-area
// insets, input, visibility, the back key, the page's dialogs and parental
// gate, the no-WebGL and turn-me notices, Web Audio, IndexedDB persistence,
// the loading bar, the service worker and window.salon for tests and tools.
// game.js calls in through Module.page; the page calls the game through the
// exported salon_* functions.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  // The driver and a forced frame are for tests: only a page the test server
  // served (tests/web/serve.mjs sets this cookie) takes them from its address.
  // A link sent to a child can set no cookie, so it cannot stop the game's
  // clock or ask for a canvas of any size.
  const testServed = /(?:^|;\s*)salon_test=1(?:;|$)/.test(document.cookie);
  const onDriverClock = testServed && params.has('driver');
  if (!testServed && (params.has('driver') || params.has('frame')))
    console.log('[page] ?driver and ?frame are for the test server; ignored');
  const canvas = document.getElementById('canvas');
  const $ = (id) => document.getElementById(id);
  const PORTRAIT = 3 / 4;  // width over height the game keeps in a landscape window
  const DESIGN = [768, 1024];  // the layout's points, which the picture sets are drawn for
  const MORE_APPS = 'https://play.google.com/store/apps/developer?id=Salon+Studio';
  let started = false;
  let touched = false;  // the first touch came: a new build waits for the next visit
  let readyResolve, readyReject;
  const ready = new Promise((resolve, reject) => { readyResolve = resolve; readyReject = reject; });
  ready.catch(() => {});  // a game that cannot start says so on the page; the rejection is for whoever waits

  // As the native runner's --frame: 16 to 4096 pixels a side, 4096x2048 at most.
  const frameAsked = (() => {
    if (!testServed || !params.has('frame')) return null;
    const m = /^(\d{1,5})x(\d{1,5})$/.exec(params.get('frame'));
    const f = m && [Number(m[1]), Number(m[2])];
    if (f && f.every((n) => n >= 16 && n <= 4096) && f[0] * f[1] <= 4096 * 2048) return f;
    console.log('[page] ?frame needs WxH, 16 to 4096 a side and 4096x2048 pixels at most; the window decides');
    return null;
  })();
  function forcedFrame() { return frameAsked; }

  // The largest box of width/height `shape` inside a ww x wh window.
  function boxIn(ww, wh, shape) {
    return ww / wh > shape ? [wh * shape, wh] : [ww, ww / shape];
  }

  // The drawing buffer, chosen once at launch: the window's shape (a
  // landscape window gets the portrait game with bands beside it) at the
  // device's pixel ratio, but no sharper than the art: at most MAX_SCALE
  // times the design's points. The game lays its screens out for this shape,
  // so a turned device shows the same shape letterboxed, never stretched.
  const MAX_SCALE = 2;
  function launchBuffer() {
    const forced = forcedFrame();
    if (forced) return forced;
    const ww = Math.max(1, window.innerWidth), wh = Math.max(1, window.innerHeight);
    const dpr = window.devicePixelRatio || 1;
    const [cw, ch] = boxIn(ww, wh, ww > wh ? PORTRAIT : ww / wh).map((v) => v * dpr);
    const over = Math.max(1, Math.min(cw / DESIGN[0], ch / DESIGN[1]) / MAX_SCALE);
    return [Math.max(16, Math.round(cw / over)), Math.max(16, Math.round(ch / over))];
  }
  [canvas.width, canvas.height] = launchBuffer();

  // A phone held sideways gets a "turn me" picture in place of a narrow
  // column of game; a tablet (or a desktop window) keeps the game centred.
  function phoneSideways(ww, wh) {
    if (forcedFrame() || ww <= wh || wh >= 600) return false;
    return navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
  }

  function fit() {
    const ww = Math.max(1, window.innerWidth), wh = Math.max(1, window.innerHeight);
    const [cw, ch] = boxIn(ww, wh, canvas.width / canvas.height);
    canvas.style.width = cw + 'px';  // centred by the page's style
    canvas.style.height = ch + 'px';
    $('turn-me').classList.toggle('open', phoneSideways(ww, wh));
    if (started) Module._salon_insets(...canvasInsets());
  }

  // ---- safe areas: what a notch or a rounded corner covers, as CSS reports
  // it (the page reaches under them: viewport-fit=cover), read through a probe
  // whose padding is the insets, and turned into canvas pixels: only the part
  // of an inset that falls on the canvas counts (a band beside it takes the rest).
  const probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
    'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
  document.body.appendChild(probe);
  function canvasInsets() {
    const css = getComputedStyle(probe), inset = (v) => parseFloat(v) || 0;
    const r = canvas.getBoundingClientRect();
    const sx = canvas.width / r.width, sy = canvas.height / r.height;
    const over = (side, band) => Math.max(0, inset(side) - band);
    return [over(css.paddingTop, r.top) * sy, over(css.paddingRight, window.innerWidth - r.right) * sx,
      over(css.paddingBottom, window.innerHeight - r.bottom) * sy, over(css.paddingLeft, r.left) * sx];
  }

  window.addEventListener('resize', fit);
  fit();

  // ---- the picture set: the game's own rule on the canvas at launch (the
  // smaller of its ratios to the design; tall shapes at most 2x). Only that
  // set is downloaded; it stays for the session, as the game keeps its choice.
  function pictureSet(w, h) {
    const scale = Math.min(w / DESIGN[0], h / DESIGN[1]);
    const n = scale <= 1.05 ? 1 : scale <= 2.05 ? 2 : 3;
    const tall = Math.min(w, h) / Math.max(w, h) <= 0.7;
    return tall ? Math.min(n, 2) : n;
  }
  const assetScale = pictureSet(canvas.width, canvas.height);

  // ---- the downloads start here, before the rest of this script (the audio
  // context alone takes a while on a phone): they run only after it, when
  // window.Module is there. The title's package and the game are fetched
  // beside the list, not after it: a round trip less before the first frame.
  // The driver's page waits for the list, to take every package before main.
  function addScript(src, onload, retries = 3) {
    const script = document.createElement('script');
    script.src = src;
    script.async = false;
    script.onload = onload;
    script.onerror = () => {
      script.remove();
      if (retries > 0) setTimeout(() => addScript(src, onload, retries - 1), 3000);
      else console.warn('[page] cannot fetch ' + src);
    };
    document.body.appendChild(script);
  }
  const TITLE = 'title';  // the first of SALON_PACKAGES, as app/asset_packages.cpp orders them
  const packageFile = (name, ext) => 'game_' + name + '_' + assetScale + 'x.' + ext;

  // A package is its data and the list of its files, both written by the
  // build's packager. The title's data moves the loading bar as it comes.
  function fetched(file, read) {
    return fetch(file).then((answer) => {
      if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText + ' for ' + file);
      return read(answer);
    });
  }
  async function withProgress(answer) {
    const total = Number(answer.headers.get('Content-Length')) || 0;
    if (!answer.body || !total) return answer.arrayBuffer();
    const reader = answer.body.getReader(), chunks = [];
    let loaded = 0;
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
      chunks.push(part.value);
      loaded += part.value.length;
      $('fill').style.width = Math.min(100, 100 * loaded / total).toFixed(1) + '%';
    }
    const whole = new Uint8Array(loaded);
    let at = 0;
    for (const c of chunks) { whole.set(c, at); at += c.length; }
    return whole.buffer;
  }
  function downloadPackage(name) {
    return Promise.all([fetched(packageFile(name, 'json'), (a) => a.json()),
      fetched(packageFile(name, 'data'), name === TITLE ? withProgress : (a) => a.arrayBuffer())]);
  }
  // A download that failed is asked for again a little later, as often as it
  // takes: the game waits on its screen meanwhile.
  function packageParts(name, started = downloadPackage(name)) {
    return started.catch((e) => {
      console.warn('[page] the ' + name + ' package did not come (' + e.message + '); trying again');
      return new Promise((again) => setTimeout(again, 3000)).then(() => packageParts(name));
    });
  }
  // The next task: the browser may draw and take input before the loader goes on.
  const nextTask = () => (self.scheduler && scheduler.yield ? scheduler.yield()
    : new Promise((go) => { const c = new MessageChannel(); c.port1.onmessage = () => go(); c.port2.postMessage(0); }));
  // A package's files into the file system a few a task, each task ending
  // after SLICE_MS (a file is a view into the data, not a copy). A listed file
  // that cannot be in the data is left out with a line.
  const SLICE_MS = 30;
  async function writePackage(name, [list, data]) {
    const bytes = new Uint8Array(data);
    const files = list && Array.isArray(list.files) ? list.files : [];
    if (!files.length) console.warn('[page] the ' + name + ' package lists no files');
    const made = new Set();
    let sliceStart = performance.now();
    for (const f of files) {
      if (performance.now() - sliceStart > SLICE_MS) {
        await nextTask();
        sliceStart = performance.now();
      }
      const path = f && typeof f.filename === 'string' ? f.filename : '';
      if (!path.startsWith('/assets/') || !Number.isInteger(f.start) || !Number.isInteger(f.end) ||
          f.start < 0 || f.start > f.end || f.end > bytes.length) {
        console.warn('[page] the ' + name + ' package lists ' + String(JSON.stringify(f)).slice(0, 200) + ', not a file of its data');
        continue;
      }
      const dir = path.slice(0, path.lastIndexOf('/'));
      try {
        if (!made.has(dir)) { FS.mkdirTree(dir); made.add(dir); }
        FS.createDataFile(path, null, bytes.subarray(f.start, f.end), true, true, true);
      } catch (e) {
        console.warn('[page] cannot write ' + path + ' of the ' + name + ' package: ' + e);
      }
    }
  }
  // Started now, written once the file system is there (preRun): the
  // title's package, and on the driver's page every package.
  const early = new Map();
  function fetchEarly(name) {
    const started = downloadPackage(name);
    started.catch(() => { /* tried again in preRun */ });
    early.set(name, started);
  }
  fetchEarly(TITLE);
  function loadRest() {
    for (const name of self.SALON_PACKAGES.filter((n) => n !== TITLE)) fetchEarly(name);
    addScript('game.js');
  }
  addScript('cache_list.js', onDriverClock ? loadRest : null);
  if (!onDriverClock) addScript('game.js');

  // ---- the single touch: the first pointer down owns it until it lifts
  let activePointer = null;
  function toBuffer(e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(phase) {
    return (e) => {
      if (!started) return;
      if (phase === 0) {
        if (activePointer !== null) return;
        touched = true;
        activePointer = e.pointerId;
        canvas.setPointerCapture(e.pointerId);
        audio.unlock();
      } else if (e.pointerId !== activePointer) {
        return;
      }
      e.preventDefault();
      const [x, y] = toBuffer(e);
      Module._salon_touch(phase, x, y);
      if (phase >= 2) activePointer = null;
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));

  // ---- the back key: Escape, and the browser's back gesture, which never
  // leaves the page: a guard entry in the history is put back each time.
  function overlayOpen() { return document.querySelector('.overlay.open'); }
  function back() {
    const open = overlayOpen();
    if (open) { if (open.salonDismiss) open.salonDismiss(); return; }
    if (started) Module._salon_back();
  }
  window.addEventListener('keyup', (e) => {
    if (e.key === 'Escape') { e.preventDefault(); back(); }
  });
  // Audio may start only in a user activation, which for a finger is its
  // lift (touchend, pointerup, click), not its press; a key counts too.
  for (const type of ['pointerup', 'touchend', 'click', 'keydown']) {
    document.addEventListener(type, () => audio.unlock(), { capture: true, passive: true });
  }

  // ---- no zoom and no menus over the game: the viewport allows zooming (for
  // whoever needs it elsewhere); on this page a pinch, a double tap, a
  // ctrl-wheel or a long press does nothing.
  for (const type of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('touchmove', (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
  window.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
  history.replaceState({ salon: 'base' }, '');
  history.pushState({ salon: 'guard' }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ salon: 'guard' }, '');
    back();
  });

  // ---- background and foreground
  document.addEventListener('visibilitychange', () => {
    const visible = document.visibilityState === 'visible';
    if (started && !$('bye').classList.contains('open')) Module._salon_visible(visible ? 1 : 0);
    audio.suspend(!visible);
  });

  // ---- dialogs
  function showOverlay(id, onDismiss) {
    const el = $(id);
    el.classList.add('open');
    el.salonDismiss = onDismiss;  // one at a time: the latest opening's
  }
  function hide(id) { $(id).classList.remove('open'); }

  function askToQuit() {
    const answer = (yes) => {
      hide('exit');
      Module._salon_exit_answer(yes ? 1 : 0);
      if (yes) showOverlay('bye', again);
    };
    const again = () => { hide('bye'); Module._salon_visible(1); };
    $('exit-yes').onclick = () => answer(true);
    $('exit-no').onclick = () => answer(false);
    $('bye-again').onclick = again;
    showOverlay('exit', () => answer(false));
  }

  // A grown-up question: a product of two numbers typed in; a small child
  // tapping at random cannot answer it.
  $('gate-answer').addEventListener('keydown', (e) => {
    if (e.key === 'Enter') { e.preventDefault(); $('gate-ok').click(); }
  });
  function parentalGate(then) {
    const a = 3 + Math.floor(Math.random() * 7), b = 3 + Math.floor(Math.random() * 7);
    $('gate-question').textContent = 'what is ' + a + ' × ' + b + '?';
    $('gate-answer').value = '';
    const close = (passed) => {
      hide('gate');
      console.log('[host] parental gate ' + (passed ? 'passed' : 'not passed'));
      if (passed) then();
    };
    $('gate-ok').onclick = () => close(Number($('gate-answer').value) === a * b);
    $('gate-cancel').onclick = () => close(false);
    showOverlay('gate', () => close(false));
    $('gate-answer').focus();
  }

  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function offerPicture(path, share) {
    let bytes;
    try { bytes = FS.readFile(path); } catch (e) {
      console.warn('[host] nothing to ' + (share ? 'share' : 'save') + ': ' + path + ' is missing');
      return;
    }
    parentalGate(() => {
      const file = new File([bytes], 'Image_Save.png', { type: 'image/png' });
      if (share && navigator.canShare && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file], title: 'Beauty Salon' })
          .catch((e) => console.log('[host] share not finished: ' + e));
      } else {
        download(file, 'Image_Save.png');
      }
    });
  }

  function openMoreApps() { parentalGate(() => window.open(MORE_APPS, '_blank', 'noopener')); }

  // ---- the writable folder: copied to IndexedDB shortly after each write
  let persistTimer = null, persisting = Promise.resolve();
  function persistSoon() {
    if (persistTimer || Module.salonDataUnread) return;
    persistTimer = setTimeout(() => {
      persistTimer = null;
      persisting = new Promise((done) => FS.syncfs(false, (err) => {
        if (err) console.warn('[storage] cannot keep the data: ' + err);
        done();
      }));
    }, 50);
  }
  function persisted() {
    return new Promise((r) => setTimeout(r, persistTimer ? 60 : 0)).then(() => persisting);
  }

  // ---- Web Audio: buffers by asset name; music and effects each through a gain
  const audio = (() => {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    // Made in a task of its own (it takes a while on a phone), or by the
    // first call that needs it.
    let ctx = null, gains = null;
    const buffers = new Map(), pending = new Map();
    function open() {
      if (ctx || !Ctx) return;
      ctx = new Ctx();
      gains = { music: ctx.createGain(), effects: ctx.createGain() };
      gains.music.connect(ctx.destination);
      gains.effects.connect(ctx.destination);
      heard = ctx.state === 'running';
      ctx.addEventListener('statechange', () => { if (ctx.state === 'running') heard = true; });
    }
    setTimeout(open, 0);
    let music = null;  // { name, loop, source }
    let musicPaused = false;
    const effects = new Map();  // id -> { source, loop, name, pitch, pan, gain, started, offset, askedAt }
    let effectsPaused = false;
    // Until the first touch the context is suspended and sounds wait in it.
    // Those asked for well before the touch or on an earlier screen (the
    // title's long greeting, say) would play over whatever screen the touch
    // leads to: they are dropped. Loops (the music) wait on.
    const STALE_MS = 500;
    let heard = false;  // the context has run at least once
    function dropAskedBefore(time) {
      const stale = (x) => !x.loop && x.askedAt < time;
      effects.forEach((e, id) => {
        if (!stale(e)) return;
        if (e.source) stopSource(e.source);
        effects.delete(id);
      });
      if (music && stale(music)) {
        if (music.source) stopSource(music.source);
        music = null;
      }
    }

    function whenDecoded(name, then) {
      if (buffers.has(name)) { then(buffers.get(name)); return; }
      const p = pending.get(name);
      if (p) p.then((b) => b && then(b));
    }
    // The music loops on the part that sounds: the silent padding a decoder
    // leaves at either end would be heard as a gap at each turn.
    function soundingSpan(buffer) {
      const data = buffer.getChannelData(0);
      let a = 0, b = data.length - 1;
      while (a < b && Math.abs(data[a]) < 1e-4) ++a;
      while (b > a && Math.abs(data[b]) < 1e-4) --b;
      return [a / buffer.sampleRate, (b + 1) / buffer.sampleRate];
    }
    function startMusic() {
      if (!music || music.source || musicPaused || !ctx) return;
      whenDecoded(music.name, (buffer) => {
        if (!music || music.source || musicPaused || buffer !== buffers.get(music.name)) return;
        const s = ctx.createBufferSource();
        s.buffer = buffer;
        s.loop = music.loop;
        const [from, to] = soundingSpan(buffer);
        s.loopStart = from;
        s.loopEnd = to;
        s.connect(gains.music);
        // Back from a pause the track goes on where it stopped.
        const span = to - from;
        const at = music.loop && span > 0 ? music.offset % span : Math.min(music.offset, buffer.duration - from);
        s.start(0, from + at);
        music.source = s;
        music.started = ctx.currentTime - at;
      });
    }
    function stopSource(s) { try { s.stop(); } catch (e) { /* never started */ } s.disconnect(); }
    function startEffect(id, e) {
      whenDecoded(e.name, (buffer) => {
        if (effects.get(id) !== e || effectsPaused || e.source) return;
        const s = ctx.createBufferSource();
        s.buffer = buffer;
        s.loop = e.loop;
        s.playbackRate.value = e.pitch;
        let node = s;
        if (ctx.createStereoPanner) { const p = ctx.createStereoPanner(); p.pan.value = e.pan; s.connect(p); node = p; }
        const g = ctx.createGain();
        g.gain.value = e.gain;
        node.connect(g);
        g.connect(gains.effects);
        s.onended = () => { if (effects.get(id) === e && !e.loop && e.source === s) effects.delete(id); };
        s.start(0, e.offset % buffer.duration);
        e.source = s;
        e.started = ctx.currentTime - e.offset / e.pitch;
      });
    }
    const calls = {
      load(name, bytes) {
        if (!ctx || buffers.has(name) || pending.has(name)) return;
        pending.set(name, ctx.decodeAudioData(bytes).then((b) => { buffers.set(name, b); pending.delete(name); return b; },
          (err) => { console.warn('[audio] cannot decode ' + name + ': ' + err); pending.delete(name); return null; }));
      },
      playMusic(name, loop) {
        if (music && music.source) stopSource(music.source);
        music = { name, loop, source: null, started: 0, offset: 0, askedAt: performance.now() };
        musicPaused = false;
        startMusic();
      },
      stopMusic() { if (music && music.source) stopSource(music.source); music = null; },
      pauseMusic(paused) {
        musicPaused = paused;
        if (paused && music && music.source) {
          music.offset = ctx.currentTime - music.started;
          stopSource(music.source);
          music.source = null;
        }
        if (!paused) startMusic();
      },
      playEffect(id, name, loop, pitch, pan, gain) {
        if (!ctx) return;
        this.stopEffect(id);
        const e = { name, loop, pitch, pan, gain, source: null, started: 0, offset: 0, askedAt: performance.now() };
        effects.set(id, e);
        if (!effectsPaused) startEffect(id, e);
      },
      stopEffect(id) {
        const stop = (e) => { if (e.source) stopSource(e.source); };
        if (id === 0) { effects.forEach(stop); effects.clear(); return; }
        const e = effects.get(id);
        if (e) { stop(e); effects.delete(id); }
      },
      pauseEffects(paused) {
        if (!ctx || paused === effectsPaused) return;
        effectsPaused = paused;
        effects.forEach((e, id) => {
          if (paused && e.source) {
            e.offset = (ctx.currentTime - e.started) * e.pitch;
            stopSource(e.source);
            e.source = null;
          } else if (!paused) {
            startEffect(id, e);
          }
        });
      },
      volume(isMusic, v) { if (gains) gains[isMusic ? 'music' : 'effects'].gain.value = v; },
      unlock() {
        if (!ctx || ctx.state !== 'suspended' || document.visibilityState !== 'visible') return;
        if (!heard) dropAskedBefore(performance.now() - STALE_MS);
        ctx.resume();
      },
      screenChanged(since) { if (!heard) dropAskedBefore(since); },
      // The names sounding now (music first), for tests.
      playing() {
        const names = [...effects.values()].filter((e) => e.source).map((e) => e.name);
        return music && music.source ? [music.name, ...names] : names;
      },
      suspend(yes) { if (!ctx) return; if (yes) ctx.suspend(); else ctx.resume(); },
    };
    const opening = {};
    for (const [name, call] of Object.entries(calls)) opening[name] = function (...args) { open(); return call.apply(this, args); };
    return Object.defineProperty(opening, 'context', { get: () => (open(), ctx) });
  })();

  // What Emscripten reports ("Running...") is for developers: the console has
  // it. The loading bar follows the title's download (withProgress).
  function setStatus(text) {
    if (text) console.log('[page] ' + text);
  }

  window.Module = {
    canvas,
    setStatus,
    print: (t) => console.log(t),
    printErr: (t) => console.log(t),
    locateFile: (path) => path,
    page: {
      driverMode: () => onDriverClock,
      testServed: () => testServed,
      forcedFrame,
      assetScale: () => assetScale,
      insets: canvasInsets,  // read once more as the game starts, for the title
      askToQuit,
      offerPicture,
      openMoreApps,
      persistSoon,
      audio,
      // The game could not start: a picture and one line for the grown-up in
      // place of the loading bar, and salon.ready rejects with the reason.
      failed(reason) {
        console.log('[page] the game cannot start: ' + reason);
        $('loading').style.display = 'none';
        if (reason !== 'no WebGL') {
          $('no-webgl').querySelector('p').textContent = 'For grown-ups: the game could not start (' + reason +
            '). Reloading the page may help.';
        }
        $('no-webgl').classList.add('open');
        readyReject(new Error(reason));
      },
      started() {
        started = true;
        Module._salon_insets(...canvasInsets());
        // Faded out, not taken out of the page at once: a browser counts the
        // loading screen as the page's largest paint only if it stays a moment.
        Object.assign($('loading').style, { opacity: 0, pointerEvents: 'none' });
        setTimeout(() => { $('loading').style.visibility = 'hidden'; }, 300);
        readyResolve();
        requestAnimationFrame(() => setTimeout(fetchNextPackage, 0));  // after the first frame
      },
    },
  };

  // Making the WebGL context takes a while on a slow device: made now, as the
  // program downloads, the game's own ask finds it made (a canvas has one
  // context). The attributes are the game's (web_main.cpp). Made on a canvas
  // of one pixel, which a software GL sets up sooner, and given its size back
  // in the same task, so nothing sees the small one.
  setTimeout(() => {
    const [width, height] = [canvas.width, canvas.height];
    [canvas.width, canvas.height] = [1, 1];
    try {
      canvas.getContext('webgl', { alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: true });
    } catch (e) { /* the game finds out and says so */ }
    [canvas.width, canvas.height] = [width, height];
  }, 0);

  // What tests and tools use: cmd answers as the headless runner's driver
  // does. The game refuses all but node, dump, state and events on a page not
  // served for tests; a line longer than any command is refused here, before
  // it is copied onto the program's stack.
  const MAX_LINE = 4096;  // bytes of UTF-8, as the game counts them
  const refused = (why) => JSON.stringify({ ok: false, error: why });
  window.salon = {
    ready,
    cmd(line) {
      if (typeof line !== 'string') return refused('a command is one line of text');
      if (line.length > MAX_LINE || new TextEncoder().encode(line).length > MAX_LINE)
        return refused('a command line holds at most ' + MAX_LINE + ' bytes');
      return Module.ccall('salon_cmd', 'string', ['string'], [line]);
    },
    persisted,
    insets: canvasInsets,  // [top, right, bottom, left] in canvas pixels
  };
  if (testServed) window.salon.audio = audio;  // plays and stops sounds: tests only

  // ---- the packages: the title's is loaded into the file system before main,
  // the others one after another once the game runs, in the order the child
  // needs them (cache_list.js, written by the build, names them). Until a
  // package lands it has a mark, /assets/pending/<name>, that the game waits
  // on before it opens a screen of that package. With ?driver everything
  // comes before main, so a test's session never waits on the network.
  let packagesLeft = [];
  let packagesResolve;
  const packagesIn = new Promise((r) => { packagesResolve = r; });
  // One after another; the next one downloads while this one is written.
  async function fetchNextPackage() {
    let coming = packagesLeft.length ? packageParts(packagesLeft[0]) : null;
    for (let i = 0; i < packagesLeft.length; ++i) {
      const name = packagesLeft[i], parts = await coming;
      if (i + 1 < packagesLeft.length) coming = packageParts(packagesLeft[i + 1]);
      await writePackage(name, parts);
      try { FS.unlink('/assets/pending/' + name); } catch (e) { /* never marked */ }
      console.log('[page] the ' + name + ' package is in');
      Module._salon_files_arrived();
    }
    packagesResolve();
  }
  Module.preRun = [() => {
    packagesLeft = onDriverClock ? [] : self.SALON_PACKAGES.filter((name) => name !== TITLE);
    for (const dir of ['/assets', '/assets/pending', ...self.SALON_ASSET_DIRS.map((d) => '/assets/' + d)]) {
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
    }
    for (const name of packagesLeft) FS.writeFile('/assets/pending/' + name, '');
    Module.addRunDependency('salon-packages');
    (async () => {
      for (const [name, started] of early) await writePackage(name, await packageParts(name, started));
    })().catch((e) => console.warn('[page] the packages before main: ' + e))
      .finally(() => Module.removeRunDependency('salon-packages'));
  }];
  window.salon.packagesIn = packagesIn;  // resolves once every package is in
  // Packages fetched before the worker took this page over are not in its
  // cache yet: once all are in, it is asked to keep the set for offline play.
  // salon.keptOffline resolves when it has.
  const keepsOffline = 'serviceWorker' in navigator && !params.has('nosw');
  window.salon.keptOffline = !keepsOffline ? packagesIn.then(() => false) : packagesIn
    .then(() => navigator.serviceWorker.ready)
    .then((registration) => new Promise((done) => {
      navigator.serviceWorker.addEventListener('message', (e) => { if (e.data === 'kept') done(true); });
      registration.active.postMessage('keep');
    }));

  // The worker keeps this device's set of packages (named in its address).
  // Its script and the scripts it imports are checked past the HTTP cache, so
  // a new build is found on the next visit; once it takes over, the page
  // shows it at once unless the child has begun playing.
  if (keepsOffline) {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker && !touched) location.reload();
    });
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js?set=' + assetScale, { updateViaCache: 'none' })
      .catch((e) => console.log('[page] no offline copy: ' + e)));
  }
})();
