// SPDX-License-Identifier: MIT
// The page around the game: what the program asks of the browser (links, clipboard, share
// sheet, Back button, the store's IndexedDB folder, the closing screen) and the figures the tests
// read (when each scene first showed, the frame times).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const query = new URLSearchParams(location.search);
  // Extra program arguments for scripted runs, e.g. ?args=--ads%20off
  const args = (query.get('args') || '').split(' ').filter((a) => a.length > 0);
  const storeHost = '@STORE_HOST@';
  // A scripted run's input, given in the address (?script=...), for replays in the page.
  const script = query.get('script');
  if (script !== null) args.push('--input', '/tmp/script.txt');
  // And a board to start matches from (?board=...).
  const board = query.get('board');
  if (board !== null) args.push('--board', '/tmp/board.txt');
  // Play Online's room server: ?server=ws://HOST:PORT, else the room server's port on the host
  // that served the page (wss:// for an https:// page).
  if (!args.includes('--server')) {
    const secure = location.protocol === 'https:';
    args.push('--server', query.get('server') || `${secure ? 'wss' : 'ws'}://${location.hostname || '127.0.0.1'}:2567`);
  }

  function showScreen(id) {
    for (const s of document.querySelectorAll('.screen')) s.hidden = s.id !== id;
  }

  const page = {
    started: performance.now(),
    scenes: {},          // scene name -> ms after navigation when it first showed
    sceneOrder: [],
    frames: [],          // ms of work per frame, the latest few thousand
    closed: null,
  };
  window.irorovPage = page;

  var Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      // The store lives in the page's IndexedDB; it is read before the program starts.
      ENV.XDG_DATA_HOME = '/data';
      ENV.IROROV_ASSETS = '/assets';
      if (script !== null) FS.writeFile('/tmp/script.txt', script);
      if (board !== null) FS.writeFile('/tmp/board.txt', board);
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('store');
      FS.syncfs(true, function (err) {
        if (err) console.warn('store: ' + err);
        Module.removeRunDependency('store');
      });
    }],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) $('loading-bar').value = Number(m[1]) / Number(m[2]);
    },
    onRuntimeInitialized: function () { showScreen(null); canvas.focus(); },
    onAbort: function (what) {
      $('failed-text').textContent = 'The game stopped: ' + what;
      showScreen('failed');
    },
    irorovIsolated: function () {
      return typeof SharedArrayBuffer !== 'undefined' && self.crossOriginIsolated === true;
    },
    irorovSaveStore: function () {
      FS.syncfs(false, function (err) { Module._irorov_store_saved(err ? 0 : 1); });
    },
    irorovOpen: function (url) {
      return window.open(url, '_blank', 'noopener') !== null || true;
    },
    irorovCopy: function (text) {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
      navigator.clipboard.writeText(text).catch((e) => console.warn('clipboard: ' + e));
      return true;
    },
    irorovShare: function (subject, text) {
      if (navigator.share) {
        navigator.share({ title: subject, text: text }).catch(() => {});
        return true;
      }
      // No share sheet (most desktops): the link goes to the clipboard, and the game says so.
      return false;
    },
    irorovWakeLock: function (on) {
      if (!navigator.wakeLock) return;
      if (on && !page.wakeLock) {
        navigator.wakeLock.request('screen').then((l) => { page.wakeLock = l; }).catch(() => {});
      } else if (!on && page.wakeLock) {
        page.wakeLock.release().catch(() => {});
        page.wakeLock = null;
      }
    },
    irorovKeepHistory: function () {
      // One entry of our own: Back pops it, the game gets its back key, the entry comes back.
      history.pushState({ irorov: true }, '');
      window.addEventListener('popstate', function () {
        if (page.closed !== null) return;
        history.pushState({ irorov: true }, '');
        Module._irorov_back();
      });
    },
    irorovSceneShown: function (name) {
      if (!(name in page.scenes)) page.scenes[name] = performance.now();
      page.sceneOrder.push(name);
    },
    irorovFrameTime: function (ms) {
      page.frames.push(ms);
      if (page.frames.length > 5000) page.frames.splice(0, 1000);
    },
    irorovClosed: function (code) {
      page.closed = code;
      showScreen('closed');
    },
  };
  window.Module = Module;

  // Browsers keep sound off until the page is touched; SDL's audio hands its context here (the
  // name emscripten's newer runtimes give this helper), and the first touch, click or key
  // starts it.
  window.autoResumeAudioContext = function (context) {
    const resume = function () {
      if (context.state === 'suspended') context.resume().catch(() => {});
      if (context.state !== 'suspended')
        for (const type of ['touchend', 'mousedown', 'keydown'])
          document.removeEventListener(type, resume, true);
    };
    for (const type of ['touchend', 'mousedown', 'keydown']) document.addEventListener(type, resume, true);
  };

  $('again').addEventListener('click', () => location.reload());
  // No pinch-zoom or page scrolling during play.
  for (const type of ['touchmove', 'gesturestart', 'wheel'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });

  // Threads need a cross-origin isolated page and the threaded build; else the main thread does
  // the robot's and the coach's work between frames (?threads=0 asks for that anywhere).
  function load(name) {
    const script = document.createElement('script');
    script.src = name;
    script.async = true;
    script.onerror = () => { $('failed-text').textContent = 'The game could not be loaded.'; showScreen('failed'); };
    document.body.appendChild(script);
    page.build = name;
  }
  if (self.crossOriginIsolated && query.get('threads') !== '0') {
    fetch('irorov-mt.js', { method: 'HEAD' }).then((r) => load(r.ok ? 'irorov-mt.js' : 'irorov.js'),
                                                   () => load('irorov.js'));
  } else {
    load('irorov.js');
  }

  if ('serviceWorker' in navigator && !query.has('no-sw'))
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));
  page.storeHost = storeHost;
})();
