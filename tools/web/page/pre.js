// Runs inside the game's module before it starts (linked with --pre-js): mounts the data
// folder on IndexedDB and loads what is kept there, fetches the page's settings (the signing
// secret, which the server hands out only with the page's token) and the automation script
// named in the address, routes the program's output to the console by level, and starts
// audio on the first touch, as browsers require.
Module.preRun = Module.preRun || [];
Module.preRun.push(function bingoPreRun() {
  var params = new URLSearchParams(window.location.search);
  var page = window.bingoPage || {};
  ENV.BINGO_RESOURCES = '/resources';
  ENV.ICU_DATA = '/icu';
  ENV.HOME = '/home/web_user';
  if (params.get('audio') === '0') ENV.SDL_AUDIODRIVER = 'dummy';  // silent runs (tests)
  FS.mkdir('/screenshots');
  FS.mkdir('/memory');

  // Storage: the data folder on IndexedDB, read back before the game opens its store.
  FS.mkdir('/data');
  Module.bingoStorage = 'memory';
  var noStorage = function (why) {
    console.warn('bingo: no persistent storage (' + why + '); progress stays in memory');
    if (page.notice) page.notice('This browser keeps no storage for this page (private browsing or storage ' +
                                 'switched off): you can play, but progress is lost when the page closes.');
  };
  var hasIndexedDb = false;
  try { hasIndexedDb = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (e) { hasIndexedDb = false; }
  if (hasIndexedDb) {
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('bingo-storage');
    FS.syncfs(true, function (err) {
      if (err) {
        try { FS.unmount('/data'); } catch (e) { /* left as it is */ }
        noStorage(err && err.message ? err.message : String(err));
      } else {
        Module.bingoStorage = 'persistent';
      }
      removeRunDependency('bingo-storage');
    });
  } else {
    noStorage('IndexedDB is not available');
  }

  // Settings from the server that served the page: only with the page's token.
  var token = params.get('token') || '';
  addRunDependency('bingo-settings');
  fetch('/web/settings', { headers: { 'X-Bingo-Token': token }, cache: 'no-store' })
    .then(function (r) { return r.ok ? r.json() : Promise.reject(new Error('HTTP ' + r.status)); })
    .then(function (settings) {
      if (settings.MOX_DEBUG_SECRET_KEY) ENV.MOX_DEBUG_SECRET_KEY = settings.MOX_DEBUG_SECRET_KEY;
      if (settings.MOX_RELEASE_SECRET_KEY) ENV.MOX_RELEASE_SECRET_KEY = settings.MOX_RELEASE_SECRET_KEY;
    })
    .catch(function (e) {
      console.warn('bingo: no settings from the server (' + e.message + '); requests cannot be signed');
    })
    .finally(function () { removeRunDependency('bingo-settings'); });

  // The automation script of ?script=NAME, as the server serves it.
  var script = params.get('script');
  if (script) {
    if (!/^[A-Za-z0-9_.-]+$/.test(script) || script.indexOf('..') >= 0) {
      console.error('[error] bingo: bad script name ' + JSON.stringify(script));
    } else {
      FS.mkdir('/scripts');
      addRunDependency('bingo-script');
      fetch('/scripts/' + encodeURIComponent(script), { cache: 'no-store' })
        .then(function (r) { return r.ok ? r.text() : Promise.reject(new Error('HTTP ' + r.status)); })
        .then(function (text) { FS.writeFile('/scripts/' + script, text); })
        .catch(function (e) { console.error('[error] bingo: cannot load script ' + script + ': ' + e.message); })
        .finally(function () { removeRunDependency('bingo-script'); });
    }
  }
});

// Copies the data folder to IndexedDB after each commit, one copy at a time.
(function () {
  var busy = false, again = false, failed = false;
  Module.bingoSyncStorage = function () {
    if (Module.bingoStorage !== 'persistent') return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err && !failed) {
        failed = true;
        console.warn('bingo: saving to the browser failed (' + (err.message || err) + ')');
        if (window.bingoPage && window.bingoPage.notice)
          window.bingoPage.notice('This device\'s storage for the page is full: you can play on, but progress ' +
                                  'made from now on may be lost when the page closes.');
      }
      if (err) failed = true;
      if (again) { again = false; Module.bingoSyncStorage(); }
    });
  };
})();

Module.bingoShowNotice = function (text) {
  if (window.bingoPage && window.bingoPage.notice) window.bingoPage.notice(text);
};

// The program's lines: standard output to console.log; the log's standard-error lines by
// their level ("[error] ...", "[warning] ...").
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) {
  if (/^\[error\]/.test(text)) console.error(text);
  else if (/^\[warning\]/.test(text)) console.warn(text);
  else console.info(text);
};

// SDL's audio asks for this; the context starts on the first touch, click or key.
function autoResumeAudioContext(ctx) {
  var events = ['touchend', 'mousedown', 'keydown'];
  var resume = function () {
    if (ctx && ctx.state !== 'running') ctx.resume().catch(function () { /* closed meanwhile */ });
    events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  };
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
}
