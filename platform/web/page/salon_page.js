// The page around the game: canvas size, the picture set and the packages to
// download, the safe-area insets, input, visibility, the back key, the page's
// dialogs and parental gate, Web Audio, IndexedDB persistence, the loading
// bar and window.salon for tests and tools. game.js calls in through
// Module.page; the page calls the game through the exported salon_* functions.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const $ = (id) => document.getElementById(id);
  const PORTRAIT = 3 / 4;  // width over height the game keeps in a landscape window
  const DESIGN = [768, 1024];  // the layout's points, which the picture sets are drawn for
  const MORE_APPS = 'https://play.google.com/store/apps/developer?id=Salon+Studio';
  let started = false;
  let readyResolve;
  const ready = new Promise((r) => { readyResolve = r; });

  function forcedFrame() {
    const m = /^(\d+)x(\d+)$/.exec(params.get('frame') || '');
    return m ? [Number(m[1]), Number(m[2])] : null;
  }

  // Canvas at the device's pixel ratio; a landscape window shows the portrait
  // game centred with bands beside it.
  function fit() {
    const ww = window.innerWidth, wh = window.innerHeight;
    const forced = forcedFrame();
    let cw = ww, ch = wh;
    const shape = forced ? forced[0] / forced[1] : (ww > wh ? PORTRAIT : ww / wh);
    if (ww / wh > shape) cw = wh * shape; else ch = ww / shape;
    canvas.style.width = cw + 'px';
    canvas.style.height = ch + 'px';
    canvas.style.left = (ww - cw) / 2 + 'px';
    canvas.style.top = (wh - ch) / 2 + 'px';
    const dpr = window.devicePixelRatio || 1;
    canvas.width = forced ? forced[0] : Math.round(cw * dpr);
    canvas.height = forced ? forced[1] : Math.round(ch * dpr);
    if (started) {
      Module._salon_resize(canvas.width, canvas.height);
      Module._salon_insets(...canvasInsets());
    }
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
  window.addEventListener('keydown', () => audio.unlock());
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
    if (persistTimer) return;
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
    const ctx = Ctx ? new Ctx() : null;
    const buffers = new Map(), pending = new Map();
    const gains = ctx ? { music: ctx.createGain(), effects: ctx.createGain() } : null;
    if (ctx) { gains.music.connect(ctx.destination); gains.effects.connect(ctx.destination); }
    let music = null;  // { name, loop, source }
    let musicPaused = false;
    const effects = new Map();  // id -> { source, loop, name, pitch, pan, gain, started, offset }
    let effectsPaused = false;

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
    return {
      load(name, bytes) {
        if (!ctx || buffers.has(name) || pending.has(name)) return;
        pending.set(name, ctx.decodeAudioData(bytes).then((b) => { buffers.set(name, b); pending.delete(name); return b; },
          (err) => { console.warn('[audio] cannot decode ' + name + ': ' + err); pending.delete(name); return null; }));
      },
      playMusic(name, loop) {
        if (music && music.source) stopSource(music.source);
        music = { name, loop, source: null, started: 0, offset: 0 };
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
        const e = { name, loop, pitch, pan, gain, source: null, started: 0, offset: 0 };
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
      unlock() { if (ctx && ctx.state === 'suspended' && document.visibilityState === 'visible') ctx.resume(); },
      suspend(yes) { if (!ctx) return; if (yes) ctx.suspend(); else ctx.resume(); },
      context: ctx,
    };
  })();

  // ---- loading bar (Emscripten reports the data download through setStatus)
  function setStatus(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) $('fill').style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
    if (text) $('status').textContent = m ? 'Loading…' : text;
  }

  window.Module = {
    canvas,
    setStatus,
    print: (t) => console.log(t),
    printErr: (t) => console.log(t),
    locateFile: (path) => path,
    page: {
      driverMode: () => params.has('driver'),
      forcedFrame,
      assetScale: () => assetScale,
      insets: canvasInsets,  // read once more as the game starts, for the title
      askToQuit,
      offerPicture,
      openMoreApps,
      persistSoon,
      audio,
      started() {
        started = true;
        Module._salon_insets(...canvasInsets());
        $('loading').style.display = 'none';
        readyResolve();
        requestAnimationFrame(() => setTimeout(fetchNextPackage, 0));  // after the first frame
      },
    },
  };

  // What tests and tools use: cmd answers as the headless runner's driver does.
  window.salon = {
    ready,
    cmd: (line) => Module.ccall('salon_cmd', 'string', ['string'], [line]),
    persisted,
    audio,
    insets: canvasInsets,  // [top, right, bottom, left] in canvas pixels
  };

  // ---- the packages: the title's is loaded into the file system before main,
  // the others one after another once the game runs, in the order the child
  // needs them (cache_list.js, written by the build, names them). Until a
  // package lands it has a mark, /assets/pending/<name>, that the game waits
  // on before it opens a screen of that package. With ?driver everything
  // comes before main, so a test's session never waits on the network.
  const TITLE = 'title';  // the first of SALON_PACKAGES, as app/asset_packages.cpp orders them
  let packagesLeft = [];
  let fetching = null;
  let packagesResolve;
  const packagesIn = new Promise((r) => { packagesResolve = r; });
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
  const packageScript = (name) => 'game_' + name + '_' + assetScale + 'x.js';
  // A package's loader holds run dependencies until all its files are
  // written; it is in when the count is back where it was as it started.
  let depsNow = 0, depsAtStart = 0;
  function fetchPackage() {
    depsAtStart = depsNow;  // a failed try's dependencies stay behind
    addScript(packageScript(fetching));
  }
  function fetchNextPackage() {
    fetching = packagesLeft.shift() || null;
    if (fetching) fetchPackage(); else packagesResolve();
  }
  Module.monitorRunDependencies = (left) => {
    const wasWaiting = left < depsNow;
    depsNow = left;
    if (!started || !fetching || !wasWaiting || left > depsAtStart) return;
    try { FS.unlink('/assets/pending/' + fetching); } catch (e) { /* never marked */ }
    console.log('[page] the ' + fetching + ' package is in');
    fetchNextPackage();
  };
  // A download that failed (the loader throws) is tried again a little later;
  // the game waits on its screen meanwhile.
  window.addEventListener('error', (e) => {
    if (!fetching || !String(e.message).includes(packageScript(fetching).replace(/\.js$/, '.data'))) return;
    console.warn('[page] the ' + fetching + ' package did not come; trying again');
    setTimeout(fetchPackage, 3000);
  });
  Module.preRun = [() => {
    packagesLeft = params.has('driver') ? [] : self.SALON_PACKAGES.filter((name) => name !== TITLE);
    for (const dir of ['/assets', '/assets/pending', ...self.SALON_ASSET_DIRS.map((d) => '/assets/' + d)]) {
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
    }
    for (const name of packagesLeft) FS.writeFile('/assets/pending/' + name, '');
  }];
  window.salon.packagesIn = packagesIn;  // resolves once every package is in
  // The title's package and the game are fetched beside the list, not after
  // it: a round trip less before the first frame. The driver's page waits for
  // the list, to take every package before main.
  function loadRest() {
    for (const name of self.SALON_PACKAGES.filter((n) => n !== TITLE)) addScript(packageScript(name));
    addScript('game.js');
  }
  addScript('cache_list.js', params.has('driver') ? loadRest : null);
  addScript(packageScript(TITLE));
  if (!params.has('driver')) addScript('game.js');

  // The worker keeps this device's set of packages (named in its address).
  if ('serviceWorker' in navigator && !params.has('nosw')) {
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js?set=' + assetScale)
      .catch((e) => console.log('[page] no offline copy: ' + e)));
  }
})();
