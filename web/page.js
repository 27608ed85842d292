// The page around the game: the download and its loading screen, the progress kept in
// IndexedDB, the browser's back action as the game's back, the sound's start, the safe area,
// the page hidden and shown, and the service worker.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');

  // What a test (or a curious developer) can read: page errors, the writes to IndexedDB.
  // When the game's runtime was ready and when frames were presented (performance.now(), from
  // the page's opening): the first and the last.
  const page = (window.tessarinePage = { errors: [], started: false, ended: null, writes: 0, writing: false,
    startedAt: null, firstFrame: null, lastFrame: null, frames: 0 });
  window.addEventListener('error', (e) => page.errors.push(String(e.message || e)));
  window.addEventListener('unhandledrejection', (e) => page.errors.push('unhandled rejection: ' + String(e.reason)));

  function fail(text) {
    page.errors.push(text);
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = text;
  }

  // ---- the data folder and the picture cache, kept in IndexedDB. Writes are queued: one sync at
  // a time, and a write asked for during one runs right after it (the wider of those asked),
  // so the last save always reaches the disk. A save of the progress writes the data folder
  // alone. The pictures' new rasters (megabytes, copied on the page's thread) are written a
  // piece of about a megabyte at a time once three seconds pass without a new one and without
  // input, and all at once when the page is hidden or the game ends.
  let again = null;  // 'data' or 'all': what was asked for while a sync ran
  let cacheBehind = false;  // the cache has changes no sync has written yet
  const settled = [];
  function write(kind) {
    if (!page.started) return;
    if (page.writing) {
      if (kind === 'piece') setTimeout(() => write('piece'), 250);
      else if (again !== 'all') again = kind;
      return;
    }
    page.writing = true;
    const done = (err) => {
      page.writing = false;
      if (err) page.errors.push('saving the progress failed: ' + err);
      else page.writes++;
      if (again !== null) {
        const next = again;
        again = null;
        write(next);
      } else {
        while (settled.length) settled.shift()();
      }
    };
    if (kind === 'all') {
      cacheBehind = false;
      FS.syncfs(false, done);
    } else if (kind === 'data') {
      const mount = FS.lookupPath('/data').node.mount;
      mount.type.syncfs(mount, false, done);
    } else {
      writeCachePiece((err, more) => {
        cacheBehind = more;
        done(err);
        if (more) setTimeout(() => write('piece'), 100);
      });
    }
  }
  const writeData = () => write('all');
  const saveProgress = () => write('data');

  // One piece of the cache's changes: its first changed entries in path order (a folder before
  // what it holds) up to about CACHE_PIECE bytes, and every entry removed; `done(err, more)`.
  const CACHE_PIECE = 1 << 20;
  function writeCachePiece(done) {
    const mount = FS.lookupPath('/cache').node.mount;
    // The pieces use the file store's own sets of entries; a toolchain without them writes all.
    if (![IDBFS.getLocalSet, IDBFS.getRemoteSet, IDBFS.reconcile].every((f) => typeof f === 'function')) {
      mount.type.syncfs(mount, false, (err) => done(err, false));
      return;
    }
    IDBFS.getLocalSet(mount, (err, local) => {
      if (err) return done(err, false);
      IDBFS.getRemoteSet(mount, (err, remote) => {
        if (err) return done(err, false);
        const kept = (k) => k in remote.entries &&
          remote.entries[k].timestamp.getTime() === local.entries[k].timestamp.getTime();
        const changed = Object.keys(local.entries).filter((k) => !kept(k)).sort();
        const removed = Object.keys(remote.entries).filter((k) => !(k in local.entries));
        const piece = [];
        let bytes = 0;
        for (const k of changed) {
          if (piece.length > 0 && bytes >= CACHE_PIECE) break;
          piece.push(k);
          const stat = FS.stat(k);
          if (FS.isFile(stat.mode)) bytes += stat.size;
        }
        const only = (entries, keys) =>
          Object.fromEntries(keys.filter((k) => k in entries).map((k) => [k, entries[k]]));
        IDBFS.reconcile({ ...local, entries: only(local.entries, piece) },
          { ...remote, entries: only(remote.entries, piece.concat(removed)) },
          (err) => done(err, piece.length < changed.length));
      });
    });
  }

  let cacheTimer = null;
  function cacheWritten() {
    cacheBehind = true;
    if (cacheTimer !== null) clearTimeout(cacheTimer);
    cacheTimer = setTimeout(() => {
      cacheTimer = null;
      write('piece');
    }, 3000);
  }
  const postponeCache = () => {
    if (cacheTimer !== null) cacheWritten();
  };
  for (const type of ['pointerdown', 'pointermove', 'keydown'])
    window.addEventListener(type, postponeCache, { capture: true, passive: true });

  // Resolves once everything written so far is in IndexedDB.
  page.flushed = () => new Promise((resolve) => {
    if (cacheTimer !== null) {
      clearTimeout(cacheTimer);
      cacheTimer = null;
    }
    if (cacheBehind) writeData();
    if (!page.writing && again === null) resolve();
    else settled.push(resolve);
  });

  // Both folders are read back before the game starts.
  function readData() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.mkdir('/cache');
    FS.mount(IDBFS, {}, '/cache');
    Module.addRunDependency('data');
    FS.syncfs(true, (err) => {
      // Without IndexedDB (a private window in some browsers) the game still plays; its
      // progress then lasts as long as the page.
      if (err) console.warn('the saved progress cannot be read:', err);
      Module.removeRunDependency('data');
    });
  }

  // ---- the browser's back action: one history entry of our own is kept on top, so that a
  // back comes to the game (which goes back a screen, or does nothing on the menu).
  function catchBack() {
    history.replaceState({ tessarine: 'below' }, '');
    history.pushState({ tessarine: 'game' }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ tessarine: 'game' }, '');
      if (page.started) Module._tessarine_back();
    });
  }

  // ---- the safe area: the canvas covers the whole screen, under a notch and round the rounded
  // corners too; the game keeps its controls inside what the browser's safe-area insets leave
  // (read from an element padded by them) and draws its backgrounds on to the edges.
  const safe = document.getElementById('safe');
  function safeArea() {
    if (!page.started || page.ended !== null) return;
    const s = getComputedStyle(safe), px = (v) => parseFloat(v) || 0;
    const w = Math.max(1, canvas.clientWidth), h = Math.max(1, canvas.clientHeight);
    page.insets = [px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom), px(s.paddingLeft)];
    Module._tessarine_safe_area(page.insets[0] / h, page.insets[1] / w, page.insets[2] / h, page.insets[3] / w);
  }
  window.addEventListener('resize', safeArea);
  window.addEventListener('orientationchange', safeArea);
  page.safeArea = safeArea;

  // ---- hidden and shown: the game pauses its sound and saves; the save is written through.
  function hidden(isHidden) {
    if (!page.started || page.ended !== null) return;
    Module._tessarine_hidden(isHidden ? 1 : 0);
    if (isHidden) writeData();
  }
  document.addEventListener('visibilitychange', () => hidden(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => hidden(true));

  // ---- sound: a browser lets a page's audio run only from a gesture, and of a touch only its
  // end counts (the toolchain's own helper waits for a touchstart, and SDL cancels the touchend,
  // so no click follows). The first end of a touch, a pointer's release, a click or a key
  // resumes it; the listeners stay until it runs, since a touch may come before the game has
  // opened its sound.
  const gestures = ['touchend', 'pointerup', 'click', 'keydown'];
  function audioContext() {
    const sdl = window.Module && Module.SDL2;
    return sdl ? sdl.audioContext : undefined;
  }
  function resumeAudio() {
    const ctx = audioContext();
    if (!ctx) return;
    const running = () => {
      if (ctx.state === 'running') gestures.forEach((g) => window.removeEventListener(g, resumeAudio, true));
    };
    if (ctx.state === 'suspended') ctx.resume().then(running, (e) => console.warn('the sound cannot start yet:', e));
    else running();
  }
  gestures.forEach((g) => window.addEventListener(g, resumeAudio, true));
  page.audio = () => (audioContext() || { state: 'none' }).state;

  // ---- the download: the game's three files fetched side by side, every byte of each counted
  // on the bar. The build stamps their sizes below (a compressed answer's length is not the
  // file's). The wasm compiles while it downloads; the script runs once it and the assets are in.
  const sizes = @SIZES@;
  const got = {};
  const whole = Object.values(sizes).reduce((a, b) => a + b, 0);
  function counted(name) {
    got[name] = 0;
    return fetch(name).then((r) => {
      if (!r.ok) throw new Error(name + ': ' + r.status + ' ' + r.statusText);
      if (!r.body || !window.ReadableStream) {
        got[name] = sizes[name] || 0;
        progress();
        return r;
      }
      const reader = r.body.getReader();
      const body = new ReadableStream({
        pull: (c) => reader.read().then(({ done, value }) => {
          if (done) return c.close();
          got[name] += value.byteLength;
          progress();
          c.enqueue(value);
        }),
      });
      return new Response(body, { headers: { 'Content-Type': r.headers.get('Content-Type') || '' } });
    });
  }
  function progress() {
    const done = Object.values(got).reduce((a, b) => a + b, 0);
    fill.style.width = Math.min(100, (100 * done) / Math.max(1, whole)).toFixed(1) + '%';
  }
  const wasm = counted('tessarine.wasm').then((r) =>
    WebAssembly.compileStreaming && r.headers.get('Content-Type') === 'application/wasm'
      ? WebAssembly.compileStreaming(r)
      : r.arrayBuffer().then((b) => WebAssembly.compile(b)));
  let assets = null;
  Promise.all([counted('tessarine.js').then((r) => r.text()), counted('tessarine.data').then((r) => r.arrayBuffer())])
    .then(([script, data]) => {
      assets = data;
      const s = document.createElement('script');
      s.text = script;
      document.body.appendChild(s);
    })
    .catch((e) => fail('The game could not be loaded (' + e.message + '). Reload the page to try again.'));

  window.Module = {
    canvas: canvas,
    arguments: [],
    preRun: [readData],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm: (imports, ready) => {
      wasm.then((m) => WebAssembly.instantiate(m, imports).then((instance) => ready(instance, m)))
        .catch((e) => fail('The game could not start (' + e.message + '). Reload the page to try again.'));
      return {};
    },
    getPreloadedPackage: () => {
      const data = assets;
      assets = null;  // the file system keeps its own copy
      return data;
    },
    setStatus: (text) => {
      if (text) status.textContent = text.replace(/\.\.\./g, '…');
    },
    monitorRunDependencies: (left) => {
      if (left === 0) status.textContent = 'Starting…';
    },
    onRuntimeInitialized: () => {
      page.started = true;
      page.startedAt = performance.now();
      fill.style.width = '100%';
      safeArea();
      catchBack();
    },
    tessarineDataWritten: saveProgress,
    tessarineCacheWritten: cacheWritten,
    // The loading screen stays up, saying "Starting…", until the game's first frame is
    // presented: never a blank screen between the two.
    tessarineFrame: () => {
      page.lastFrame = performance.now();
      if (page.firstFrame === null) {
        page.firstFrame = page.lastFrame;
        loading.classList.add('done');
      }
      page.frames++;
    },
    tessarineEnded: (code) => {
      page.ended = code;
      writeData();
      if (code !== 0) fail('The game stopped (' + code + '). Reload the page to play again.');
    },
    onAbort: (what) => fail('The game stopped: ' + what),
  };
  window.addEventListener('error', () => {
    if (!page.started) fail('The game could not start. Reload the page to try again.');
  });

  // Offline play and the home screen: the service worker keeps the game's files.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline play:', e));
    });
  }
})();
