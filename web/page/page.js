// The page around the game: checks that the browser can run it, shows the download's
// progress, waits for a first tap where the browser lets sound start only after one, starts
// the game, and keeps its sound in step with the page (resumed by taps, stopped while the
// page is hidden). On a phone held upright it asks for the phone to be turned; once the
// game has loaded whole it has it kept for playing offline. Everything it loads comes from
// beside it.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const show = (id, on) => $(id).classList.toggle('hidden', !on);
  const timings = (window.gameTimings = { pageStart: performance.now() });
  let failed = false;

  // The page's words in the browser's language, where the build has a translation of them
  // (page-texts.js, from the game's translators' files); English otherwise. "{name}" is
  // filled in from values.
  const language = (() => {
    const have = window.pageTexts || {};
    for (const tag of navigator.languages || [navigator.language || '']) {
      const lower = String(tag).toLowerCase();
      if (have[lower]) return lower;
      if (have[lower.split('-')[0]]) return lower.split('-')[0];
    }
    return 'en';
  })();
  function tr(english, values) {
    const table = (window.pageTexts || {})[language] || {};
    let text = table[english] || english;
    for (const [name, value] of Object.entries(values || {})) text = text.split('{' + name + '}').join(value);
    return text;
  }
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-tr]')) {
    element.textContent = tr(element.textContent.trim());
  }
  for (const element of document.querySelectorAll('[data-tr-label]')) {
    element.setAttribute('aria-label', tr(element.getAttribute('aria-label')));
  }

  function problem(text) {
    failed = true;
    $('problem-text').textContent = text;
    show('loading', false);
    show('start', false);
    show('turn', false);
    show('problem', true);
  }

  function canRunWebAssembly() {
    return typeof WebAssembly === 'object' && typeof WebAssembly.instantiate === 'function';
  }

  function canDrawWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext &&
                (probe.getContext('webgl2') || probe.getContext('webgl') ||
                 probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (!canRunWebAssembly()) {
    problem(tr('This browser cannot run WebAssembly, which the game is made of. ' +
               'A current Firefox, Chrome, Edge or Safari can.'));
    return;
  }
  if (!canDrawWebGL()) {
    problem(tr('This browser cannot draw with WebGL, which the game needs: it may be switched ' +
               'off, or the graphics card may be blocked. Turning on hardware acceleration in ' +
               "the browser's settings, or another browser, may help."));
    return;
  }

  // Links the game opens (the makers' page) go to a new tab that cannot reach back into
  // this one.
  const openWindow = window.open.bind(window);
  window.open = (url) => openWindow(url, '_blank', 'noopener,noreferrer');

  const canvas = $('canvas');
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    problem(tr('The graphics card stopped drawing the game. Reloading the page starts it again.'));
  });
  // The game's own menu is the right-click: the browser's would cover it.
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }

  // Browsers start sound only in answer to a person's tap, click or key; the touch start
  // that SDL listens for is not one of them, so every such event gives it another try.
  function resumeSound() {
    const ctx = audioContext();
    if (ctx && ctx.state === 'suspended' && !document.hidden) ctx.resume();
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) {
    document.addEventListener(type, resumeSound, true);
  }

  // Whether this browser would keep sound silent until a gesture.
  function soundWaitsForTap() {
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) return false;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    try {
      const ctx = new Context();
      const waits = ctx.state !== 'running';
      ctx.close();
      return waits;
    } catch (e) {
      return false;
    }
  }

  // What the game said on its error stream, for the card when it cannot start.
  const complaints = [];

  let started = false;
  function start() {
    if (started || failed) return;
    started = true;
    timings.start = performance.now();
    show('start', false);
    canvas.focus();
    const before = complaints.length;
    try {
      Module.callMain(Module.gameArguments);
    } catch (e) {
      // callMain ends by handing the loop to the browser, which may arrive here as 'unwind'.
      if (e !== 'unwind' && !(e && e.name === 'ExitStatus')) throw e;
    }
    if (!timings.running) {
      // main returned without handing its loop to the browser: the game stopped before its
      // first frame, and said why on its error stream.
      const said = complaints.slice(before).slice(-3).join(' ');
      if (/could not draw with WebGL/.test(said)) {
        problem(tr('The game could not draw in this browser ({reason}). Turning on hardware ' +
                   "acceleration in the browser's settings, updating the graphics driver, or " +
                   'another browser may help; then reload the page.', { reason: said }));
      } else {
        problem(said ? tr('The game could not start ({reason}). Reloading the page tries again.',
                          { reason: said })
                     : tr('The game could not start. Reloading the page tries again.'));
      }
      return;
    }
    console.log('page: the game started');
    stream.shown();
    setAside();
    const ctx = audioContext();
    if (ctx) {
      console.log('page: sound ' + ctx.state);
      ctx.addEventListener('statechange', () => console.log('page: sound ' + ctx.state));
    }
    resumeSound();
  }

  function ready() {
    timings.ready = performance.now();
    show('loading', false);
    stream.fsReady();
    if (!soundWaitsForTap()) {
      start();
      return;
    }
    const card = $('start');
    show('start', true);
    console.log('page: waiting for a tap to start');
    card.focus();
    // The tap that starts the game is the page's, not a press in the game.
    card.addEventListener('touchend', (e) => { e.preventDefault(); start(); });
    card.addEventListener('click', start);
    document.addEventListener('keydown', (e) => {
      if (!started) { e.preventDefault(); start(); }
    });
  }

  // The game's own statuses once its files are here ("Running...").
  function progress(text) {
    if (text) $('loading-text').textContent = text.replace('...', '\u2026');
  }

  // The game's three files come compressed (each beside its .gz) and are unpacked here: a
  // plain static host sends a file as it is, and the wasm is a third of its size packed. A
  // browser that cannot unpack gets the plain ones. One bar counts every byte of the three.
  const GAME_FILES = ['longwayhome.js', 'longwayhome.wasm', 'longwayhome.data'];
  const unpack = typeof DecompressionStream === 'function';
  const fetched = GAME_FILES.map((f) => (unpack ? f + '.gz' : f));
  const loads = fetched.map(() => ({ loaded: 0, total: 0 }));
  function showProgress() {
    const loaded = loads.reduce((n, l) => n + l.loaded, 0);
    const known = loads.every((l) => l.total > 0);
    const total = loads.reduce((n, l) => n + l.total, 0);
    timings.bytesLoaded = loaded;
    if (known) {
      const share = Math.min(1, loaded / total);
      $('bar-fill').style.width = (share * 100).toFixed(1) + '%';
      $('loading-text').textContent = tr('Loading {size} MB: {share}%', {
        size: (total / 1048576).toFixed(1), share: Math.round(share * 100) });
    } else {
      $('loading-text').textContent =
          tr('Loading: {size} MB', { size: (loaded / 1048576).toFixed(1) });
    }
  }
  async function download(url, load) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    // A host that compresses on the way gives no length of what arrives.
    if (!response.headers.get('Content-Encoding')) {
      load.total = Number(response.headers.get('Content-Length')) || 0;
    }
    let body = response.body.pipeThrough(new TransformStream({
      transform(chunk, out) {
        load.loaded += chunk.byteLength;
        showProgress();
        out.enqueue(chunk);
      },
    }));
    // Unpacked only if it still is packed when it arrives: a host that labels .gz files as
    // encoded has the browser unpack them on the way. None of the plain files begins as a
    // packed one does (1f 8b).
    const reader = body.getReader();
    const first = await reader.read();
    const packed = !first.done && first.value[0] === 0x1f && first.value[1] === 0x8b;
    body = new ReadableStream({
      start(out) {
        if (first.done) out.close();
        else out.enqueue(first.value);
      },
      async pull(out) {
        const { done, value } = await reader.read();
        if (done) out.close();
        else out.enqueue(value);
      },
    });
    if (packed) body = body.pipeThrough(new DecompressionStream('gzip'));
    return new Response(body).arrayBuffer();
  }

  // The story's voices and the music's later parts (stream.json lists them, in the order the
  // story needs them) come while the game already plays: each file is written into the
  // game's file system whole, in one go, so the game finds it there or not at all. The game
  // asks which files are still on their way, and a line whose voice has not come waits for
  // it, with a note; the file it waits for is fetched next. Once every file has come, the
  // game is kept for playing offline.
  const stream = (() => {
    const FETCHING_AT_ONCE = 2;
    const pending = new Map();  // path -> bytes, for files not written yet
    const queue = [];           // paths not asked for yet, the next first
    const came = [];            // [path, bytes] fetched before the file system was there
    let total = 0;
    let loaded = 0;
    let running = 0;
    let fsUp = false;
    let awaited = null;
    let trouble = false;
    const state = (window.gameStream = { total: 0, loaded: 0, remaining: 0, done: false });

    const key = (path) => path.replace(/\/+/g, '/').replace(/^(\.\/|\/)+/, '');

    function shown() {
      state.loaded = loaded;
      state.remaining = pending.size;
      const share = total ? Math.min(1, loaded / total) : 1;
      $('stream-fill').style.width = (share * 100).toFixed(1) + '%';
      $('stream-text').textContent = tr('Sounds {share}%', { share: Math.round(share * 100) });
      show('stream', started && pending.size > 0);
      const waiting = awaited !== null && pending.has(awaited);
      if (waiting) {
        $('waiting-text').textContent = trouble
          ? tr("The next line's voice could not be loaded yet; trying again.")
          : tr("Waiting for the next line's voice to arrive.");
      }
      show('waiting', waiting);
    }

    function write(path, bytes) {
      const full = '/' + path;
      Module.FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
      Module.FS.writeFile(full, bytes);
      pending.delete(path);
      if (path === awaited) {
        console.log('page: ' + path + ' came; the game goes on');
        awaited = null;
      }
      allCame();
    }

    function allCame() {
      if (pending.size > 0 || state.done || !fsUp) return;
      state.done = true;
      timings.streamed = performance.now();
      console.log('page: every sound has come');
      keepForOffline();
    }

    async function fetchOne(path) {
      for (let wait = 1000; ; wait = Math.min(wait * 2, 15000)) {
        try {
          const response = await fetch('stream/' + path);
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          const bytes = new Uint8Array(await response.arrayBuffer());
          trouble = false;
          return bytes;
        } catch (e) {
          trouble = true;
          console.warn('page: ' + path + ' did not come (' + e.message + '); trying again');
          shown();
          await new Promise((r) => setTimeout(r, wait));
        }
      }
    }

    function next() {
      while (running < FETCHING_AT_ONCE && queue.length) {
        const path = queue.shift();
        ++running;
        fetchOne(path).then((bytes) => {
          --running;
          loaded += pending.get(path) || bytes.length;
          if (fsUp) write(path, bytes);
          else came.push([path, bytes]);
          shown();
          next();
        });
      }
    }

    return {
      // The list, fetched with the first part; nothing of it is fetched before that is here.
      async list() {
        const response = await fetch('stream.json');
        if (!response.ok) throw new Error('stream.json: ' + response.status + ' ' + response.statusText);
        for (const f of (await response.json()).files) {
          pending.set(f.path, f.bytes);
          queue.push(f.path);
          total += f.bytes;
        }
        state.total = total;
      },
      start() {
        shown();
        next();
      },
      fsReady() {
        fsUp = true;
        for (const [path, bytes] of came.splice(0)) write(path, bytes);
        allCame();
        shown();
      },
      onTheWay: (path) => pending.has(key(path)),
      awaits(path) {
        const k = key(path);
        if (!pending.has(k) || awaited === k) return;
        awaited = k;
        console.log('page: the game waits for ' + k);
        const at = queue.indexOf(k);
        if (at > 0) queue.unshift(...queue.splice(at, 1));
        shown();
      },
      shown,
    };
  })();

  // The canvas is drawn at the device's pixel ratio only as far as it shows more: no finer
  // than the picture's design height (its pictures are drawn for it) and never past twice
  // the page's pixels, where a phone's third pixel only costs frames.
  const DESIGN_HEIGHT = 1080;
  function drawingRatio() {
    const device = window.devicePixelRatio || 1;
    const w = canvas.clientWidth || window.innerWidth;
    const h = canvas.clientHeight || window.innerHeight;
    const picture = Math.max(1, Math.min(h, (w * 9) / 16));
    return Math.min(device, 2, Math.max(1, DESIGN_HEIGHT / picture));
  }

  // A phone held upright would show the picture a quarter of the screen high: the page asks
  // for it to be turned, and the game waits under the card until it is. A tablet held
  // upright still shows it large enough to play.
  const touchFirst = window.matchMedia('(pointer: coarse)');
  const PHONE_WIDTH = 600;
  function upright() {
    return touchFirst.matches && window.innerHeight > window.innerWidth &&
        window.innerWidth < PHONE_WIDTH;
  }
  function setAside() {
    const turn = upright() && !failed;
    show('turn', turn);
    if (started) Module.ccall('gameSetAside', null, ['number'], [turn ? 1 : 0]);
  }
  // Every change of the page's size reaches the game as a resize, whichever event a browser
  // sends for a rotation or for fullscreen.
  function resized() {
    setAside();
    window.dispatchEvent(new Event('resize'));
  }
  window.addEventListener('orientationchange', () => setTimeout(resized, 50));
  let fullscreenWanted = false;
  document.addEventListener('fullscreenchange', () => {
    fullscreenWanted = !!document.fullscreenElement;
    setTimeout(resized, 50);
  });
  window.addEventListener('resize', (e) => { if (e.isTrusted) setAside(); });
  if (touchFirst.addEventListener) touchFirst.addEventListener('change', setAside);
  setAside();

  // Once every file has arrived the service worker keeps them, so that the game starts
  // again without a network and can be put on a phone's home screen.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready)
      .then((reg) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (e) => console.log('page: offline copy ' + e.data);
        // Only the files this browser loads: the packed ones, or the plain ones.
        const leaveOut = unpack ? GAME_FILES : GAME_FILES.map((f) => f + '.gz');
        reg.active.postMessage({ keep: true, leaveOut }, [channel.port2]);
      })
      .catch((e) => console.warn('page: no offline copy: ' + e.message));
  }

  window.Module = {
    canvas,
    // Tests hand the game its switches (a trace file, an autoplay player) before the page loads.
    gameArguments: Array.isArray(window.gameArguments) ? window.gameArguments.map(String) : [],
    print: (text) => console.log(text),
    printErr: (text) => { complaints.push(text); console.warn(text); },
    setStatus: progress,
    onRuntimeInitialized: ready,
    onAbort: (what) => problem(tr('The game stopped with an error ({reason}). ' +
                                  'Reloading the page starts it again.', { reason: what })),
    onGameStart: () => { timings.running = performance.now(); },
    onGameEnd: (code) => {
      timings.ended = performance.now();
      window.gameExitCode = code;
      const ctx = audioContext();
      if (ctx) ctx.suspend();
    },
    // What the player last asked for, until the browser says otherwise.
    isFullscreen: () => fullscreenWanted,
    toggleFullscreen: () => {
      if (document.fullscreenElement) {
        fullscreenWanted = false;
        document.exitFullscreen().catch(() => {});
      } else if (document.documentElement.requestFullscreen) {
        fullscreenWanted = true;
        document.documentElement.requestFullscreen({ navigationUI: 'hide' })
          // A phone that can be held sideways by the page while fullscreen is.
          .then(() => screen.orientation && screen.orientation.lock &&
                screen.orientation.lock('landscape').catch(() => {}))
          .catch((e) => {
            fullscreenWanted = false;
            console.warn('page: no fullscreen: ' + e.message);
          });
      }
    },
    drawingRatio,
    gameFileOnTheWay: stream.onTheWay,
    gameAwaits: stream.awaits,
    pageHidden: () => { const ctx = audioContext(); if (ctx) ctx.suspend(); },
    pageShown: resumeSound,
  };

  Promise.all([...fetched.map((url, i) => download(url, loads[i])), stream.list()]).then(([js, wasm, data]) => {
    timings.downloaded = performance.now();
    stream.start();
    let packed = data;
    Module.getPreloadedPackage = () => {
      const bytes = packed;
      packed = null;
      return bytes;
    };
    Module.instantiateWasm = (imports, done) => {
      WebAssembly.instantiate(wasm, imports).then((r) => done(r.instance, r.module), (e) =>
        problem(tr('The game could not be started ({reason}). Reloading the page tries again.',
                   { reason: e.message })));
      return {};
    };
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([js], { type: 'text/javascript' }));
    script.onerror = () =>
      problem(tr('The game could not be loaded. Reloading the page tries again.'));
    document.body.appendChild(script);
  }).catch((e) => problem(tr('The game could not be loaded ({reason}). ' +
                            'Reloading the page tries again.', { reason: e.message })));
})();
