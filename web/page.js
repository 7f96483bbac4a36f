// The page around the game: downloads the game's files with a loading bar, starts the module,
// keeps the canvas at the screen's size and a pixel ratio the device can draw in time, goes
// full screen on the first touch, pauses and saves when the page is hidden, and shows the
// few messages the game leaves to the page (storage trouble, the run's end).
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var barFill = document.getElementById('bar-fill');
  var loadingText = document.getElementById('loading-text');
  var note = document.getElementById('note');

  var query = new URLSearchParams(window.location.search);

  function showNote(text, seconds) {
    note.textContent = text;
    note.style.display = 'block';
    clearTimeout(showNote.timer);
    if (seconds) showNote.timer = setTimeout(function () { note.style.display = 'none'; }, seconds * 1000);
  }

  function showCover(title, text) {
    loading.style.display = 'flex';
    loading.querySelector('h1').textContent = title;
    document.getElementById('bar').style.display = 'none';
    loadingText.textContent = text;
  }

  // --- Pixel ratio: the device's, capped by a pixel budget and lowered when frames are slow --
  var kMaxCanvasPixels = 2400 * 1080;  // a landscape phone at ratio 3; more costs frames
  var kMinFramesPerSecond = 40;
  var ratioScale = 1;                  // lowered step by step by the frame watch below

  function pixelRatio() {
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    var cssPixels = Math.max(1, window.innerWidth * window.innerHeight);
    var budget = Math.sqrt(kMaxCanvasPixels / cssPixels);
    return Math.max(1, Math.min(device, budget) * ratioScale);
  }

  function watchFrameRate() {
    var frames = 0;
    var since = 0;
    var startedAt = performance.now();
    function tick(now) {
      if (document.hidden) { frames = 0; since = now; }
      if (!since) since = now;
      frames++;
      var span = now - since;
      if (span >= 3000) {
        var fps = (frames * 1000) / span;
        frames = 0;
        since = now;
        // The first seconds compile shaders and load the menu; judge after them.
        if (now - startedAt > 4000 && fps < kMinFramesPerSecond && pixelRatio() > 1) {
          ratioScale *= 0.8;
          window.dispatchEvent(new Event('resize'));  // SDL reads the ratio again and resizes the canvas
        }
      }
      requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);
  }

  // --- Full screen on the first touch (browsers allow it only from a user's gesture) --------
  function goFullScreenOnce() {
    function go() {
      window.removeEventListener('touchend', go, true);
      window.removeEventListener('mouseup', go, true);
      var root = document.documentElement;
      var request = root.requestFullscreen || root.webkitRequestFullscreen;
      if (query.get('fullscreen') === '0' || !request || document.fullscreenElement) return;
      try {
        var p = request.call(root, { navigationUI: 'hide' });
        if (p && p.then) {
          p.then(function () {
            if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
          }).catch(function () {});
        }
      } catch (e) { /* full screen is a nicety */ }
    }
    window.addEventListener('touchend', go, true);
    window.addEventListener('mouseup', go, true);
  }

  // --- Hidden page: pause, save, silence ----------------------------------------------------
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }

  function pageHidden() {
    if (Module.calledRun && Module._trackworks_page_hidden) Module._trackworks_page_hidden();
    var ctx = audioContext();
    if (ctx && ctx.state === 'running') { ctx.suspend(); pageHidden.suspendedAudio = true; }
    if (Module.flushStorage) Module.flushStorage();
  }

  function pageShown() {
    var ctx = audioContext();
    if (ctx && pageHidden.suspendedAudio) { pageHidden.suspendedAudio = false; ctx.resume(); }
  }

  // --- Downloads with progress --------------------------------------------------------------
  var progress = {};  // file → { got, total }

  function showProgress() {
    var got = 0, total = 0;
    Object.keys(progress).forEach(function (k) { got += progress[k].got; total += progress[k].total; });
    var share = total > 0 ? Math.min(1, got / total) : 0;
    barFill.style.width = (share * 100).toFixed(1) + '%';
    loadingText.textContent = total > 0 ? 'Loading… ' + Math.round(share * 100) + '%' : 'Loading…';
  }

  function download(file, expectedBytes) {
    progress[file] = { got: 0, total: expectedBytes || 0 };
    return fetch(file, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
      var length = Number(response.headers.get('Content-Length')) || 0;
      // A compressed transfer counts compressed bytes in its length, not the bytes read.
      if (length && !response.headers.get('Content-Encoding')) progress[file].total = length;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (buffer) {
          progress[file].got = progress[file].total = buffer.byteLength;
          showProgress();
          return buffer;
        });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var got = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(got);
            var at = 0;
            chunks.forEach(function (c) { whole.set(c, at); at += c.length; });
            progress[file].got = progress[file].total = got;
            showProgress();
            return whole.buffer;
          }
          chunks.push(step.value);
          got += step.value.length;
          progress[file].got = got;
          if (progress[file].total < got) progress[file].total = got;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  // A scenario file named in the address (?scenario=tests/x.txt) is fetched from this site only.
  function scenarioText() {
    var name = query.get('scenario');
    if (!name) return Promise.resolve(null);
    var url = new URL(name, window.location.href);
    if (url.origin !== window.location.origin) return Promise.reject(new Error('a scenario must come from this site'));
    return fetch(url.href).then(function (r) {
      if (!r.ok) throw new Error('scenario ' + name + ': ' + r.status);
      return r.text();
    });
  }

  function runArguments(haveScenario) {
    var args = [];
    var autoplay = query.get('autoplay');
    if (autoplay) args.push('--autoplay', autoplay);
    if (haveScenario) args.push('--scenario', '/run/scenario.txt');
    return args;
  }

  function fail(text) {
    showCover('Trackworks', text);
    console.error(text);
  }

  window.Module = {
    canvas: canvas,
    env: window.trackworksEnv || {},  // environment variables for the game (tests set some)
    pixelRatio: pixelRatio,
    openUrl: function (url) { window.open(url, '_blank', 'noopener'); },
    print: function (text) { console.log(text); },
    printErr: function (text) {
      console.warn(text);
      if (/could not save progress|progress file .* is unreadable/.test(text)) showNote(text, 12);
    },
    storageSaved: function () { window.storageWrites = (window.storageWrites || 0) + 1; },
    storageFailed: function (what, reason) {
      showNote('Progress cannot be kept in this browser (' + reason + ', while ' + what + '). ' +
               'You can play on; what you win is lost when the page closes.', 15);
    },
    gameStarted: function () {
      loading.style.display = 'none';
      document.addEventListener('visibilitychange', function () {
        if (document.hidden) pageHidden(); else pageShown();
      });
      window.addEventListener('pagehide', pageHidden);
      watchFrameRate();
    },
    gameEnded: function (code) {
      showCover('Trackworks', code === 0 ? 'The game has ended. Reload the page to play again.'
                                         : 'The game stopped on an error. Reload the page to try again.');
    },
    onAbort: function (what) { fail('The game could not run in this browser: ' + what); },
    preRun: [],
  };

  goFullScreenOnce();
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  if (typeof WebAssembly !== 'object' || !window.WebGL2RenderingContext) {
    fail('This browser cannot run the game: it needs WebAssembly and WebGL 2.');
    return;
  }

  Promise.all([download('trackworks.wasm'), download('trackworks.data'), scenarioText()])
    .then(function (results) {
      Module.wasmBinary = results[0];
      var data = results[1];
      Module.getPreloadedPackage = function () { return data; };
      var scenario = results[2];
      Module.arguments = runArguments(scenario !== null);
      if (scenario !== null) {
        Module.preRun.push(function () {
          Module.FS_createPath('/', 'run', true, true);
          Module.FS_createDataFile('/run', 'scenario.txt', scenario, true, false, false);
        });
      }
      loadingText.textContent = 'Starting…';
      var script = document.createElement('script');
      script.src = 'trackworks.js';
      script.onerror = function () { fail('trackworks.js could not be loaded.'); };
      document.body.appendChild(script);
    })
    .catch(function (e) { fail('Loading failed: ' + e.message); });
})();
