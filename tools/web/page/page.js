// The page's half of the game: fits the 720x1280 canvas into the viewport (letterboxed, at
// the device's pixel ratio through SDL's high-DPI window), shows the loading bar, notices and
// errors, keeps taps from zooming or scrolling the page, and loads the program when the
// browser has WebAssembly.
(function () {
  var kWidth = 720, kHeight = 1280;
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var noticeBox = document.getElementById('notice');
  var errorBox = document.getElementById('error');
  var shown = {};

  function fail(text) {
    loading.style.display = 'none';
    errorBox.textContent = text;
    errorBox.style.display = 'block';
  }

  window.bingoPage = {
    notice: function (text) {
      if (shown[text]) return;
      shown[text] = true;
      noticeBox.textContent = text;
      noticeBox.style.display = 'block';
    }
  };

  function fit() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var scale = Math.min(vw / kWidth, vh / kHeight);
    var w = Math.max(1, Math.floor(kWidth * scale)), h = Math.max(1, Math.floor(kHeight * scale));
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
    canvas.style.top = Math.floor((vh - h) / 2) + 'px';
  }
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  // No page zoom on double taps or pinches, no scrolling: the canvas takes every touch.
  ['touchstart', 'touchmove', 'touchend'].forEach(function (type) {
    document.addEventListener(type, function (e) { if (e.target !== canvas && e.cancelable) e.preventDefault(); },
                              { passive: false });
  });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly. Please use a current browser.');
    return;
  }

  window.Module = {
    canvas: canvas,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = Math.min(100, (100 * m[1]) / m[2]) + '%';
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
      fit();
      window.bingoStarted = performance.now();
    },
    bingoExited: function (code) { window.bingoExitCode = code; },
    // The script time of each frame, for the benchmark (bench/web/web_bench.py).
    preMainLoop: function () { window.bingoFrameStart = performance.now(); },
    postMainLoop: function () {
      if (window.bingoFrameTimes) window.bingoFrameTimes.push(performance.now() - window.bingoFrameStart);
    },
    onAbort: function (what) { fail('The game stopped with an error. Please reload the page.'); console.error('[error] bingo: aborted: ' + what); }
  };
  var script = document.createElement('script');
  script.src = 'bingo.js';
  script.onerror = function () { fail('The game could not be loaded. Please check the connection and reload.'); };
  document.body.appendChild(script);
})();
