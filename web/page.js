// The page around the game's module: reads the query, checks the browser, shows the loading
// bar and every failure as a message (never a blank screen), hands the test hooks
// (window.tankgameHooks) to the module, and registers the service worker for offline play.
(function () {
  'use strict';
  var hooks = window.tankgameHooks || {};
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var started = false; // the first frame is on screen
  var stopped = false; // a message replaced the game
  var errLines = [];

  function showMessage(title, text) {
    if (stopped) return;
    stopped = true;
    loading.hidden = true;
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    if (typeof hooks.err === 'function') hooks.err('page: ' + title + ': ' + text);
    else console.warn('page: ' + title + ': ' + text);
  }
  // A line over the running game, for a few seconds.
  function showToast(text) {
    var toast = document.getElementById('toast');
    toast.textContent = text;
    toast.hidden = false;
    clearTimeout(showToast.timer);
    showToast.timer = setTimeout(function () { toast.hidden = true; }, 6000);
  }
  window.tankgamePage = { showMessage: showMessage, showToast: showToast };

  // The query is checked as the command line is: a known name with a well-formed value, or
  // a message instead of the game.
  function readArguments() {
    var params = new URLSearchParams(location.search);
    var args = [];
    var bad = null;
    params.forEach(function (value, name) {
      if (bad) return;
      if (name === 'host') {
        if (!window.tankgameBridgeApi.isIdentifier(value))
          bad = '"host" must name the host object as a JavaScript identifier, such as TankGameHost';
        return;
      }
      if (name !== 'args') { bad = 'unknown query parameter "' + name + '" (the page takes only "args" and "host")'; return; }
      var parsed;
      try { parsed = JSON.parse(value); } catch (e) { bad = '"args" is not JSON: ' + e.message; return; }
      if (!Array.isArray(parsed) || !parsed.every(function (a) { return typeof a === 'string'; })) {
        bad = '"args" must be a JSON array of strings, such as ["--level","1"]';
        return;
      }
      args = parsed;
    });
    if (bad) return { error: bad };
    return { args: args };
  }

  var query = readArguments();
  if (query.error) { showMessage('Bad address', query.error); return; }
  var args = query.args;
  var headless = args.indexOf('--headless') >= 0 || args.indexOf('--campaign') >= 0 ||
                 args.indexOf('--sweep') >= 0;

  if (!headless) {
    var probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) {
      showMessage('WebGL2 is not available',
        'This browser cannot draw the game: it needs WebGL2. Turn on hardware acceleration, or ' +
        'open the game in a current Chrome, Firefox, Edge or Safari.');
      return;
    }
  }

  // No page zoom, scroll or long-press menu over the game.
  ['gesturestart', 'gesturechange', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });

  // Browsers start sound only from a user's gesture: the first touch, click or key resumes
  // the audio context that SDL opened (and again whenever the browser suspended it).
  function resumeSound() {
    var sdl = window.Module && window.Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, { capture: true, passive: true });
  });
  // A hidden tab draws no frames, so the game hears of it only on return (and pauses then, as
  // a lost focus pauses it); its sound stops at once here.
  document.addEventListener('visibilitychange', function () {
    var sdl = window.Module && window.Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (document.hidden) { if (context.state === 'running') context.suspend(); }
    else resumeSound();
  });

  function out(line) { if (typeof hooks.out === 'function') hooks.out(line); else console.log(line); }
  function err(line) {
    errLines.push(line);
    if (errLines.length > 20) errLines.shift();
    if (typeof hooks.err === 'function') hooks.err(line); else console.warn(line);
  }

  var Module = {
    arguments: args,
    canvas: canvas,
    tankgameHooks: hooks,
    tankgameBridge: window.tankgameBridge,
    print: out,
    printErr: err,
    preRun: [function () {
      // The saved game is read whole before main runs.
      Module.addRunDependency('saved-game');
      window.tankgameOpenStore(function (why) {
        // Said once; the game plays on, and the saved game keeps the last write that went through.
        showToast('Progress is no longer saved: ' + why);
        err('prefs: ' + why + '; later changes stay in memory');
      }).then(function (store) {
        Module.tankgameStore = store;
        Module.removeRunDependency('saved-game');
      });
    }, function () {
      var files = hooks.files || {};
      Object.keys(files).forEach(function (path) {
        var slash = path.lastIndexOf('/');
        if (slash > 0) Module.FS.mkdirTree(path.slice(0, slash));
        Module.FS.writeFile(path, String(files[path]));
      });
    }],
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = Math.min(100, 100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (text) status.textContent = m ? 'Loading…' : '';
    },
    onFirstFrame: function () {
      started = true;
      loading.hidden = true;
    },
    onExit: function (code) {
      if (typeof hooks.exit === 'function') hooks.exit(code);
      if (code !== 0 && !started && !headless)
        showMessage('The game did not start', errLines.slice(-3).join('\n') || 'exit code ' + code);
    },
    onAbort: function (what) {
      if (typeof hooks.exit === 'function') hooks.exit(134);
      showMessage('The game stopped', String(what));
    }
  };
  window.Module = Module;

  window.addEventListener('error', function (e) {
    showMessage('The game could not load', (e && e.message) || 'a file of the game is missing or broken');
  });
  window.addEventListener('unhandledrejection', function (e) {
    showMessage('The game could not load', String((e && e.reason && e.reason.message) || (e && e.reason)));
  });

  var script = document.createElement('script');
  script.src = 'tankgame.js';
  script.onerror = function () {
    showMessage('The game could not be downloaded', 'tankgame.js did not load; check the connection and reload.');
  };
  document.body.appendChild(script);

  // Offline play after the first visit; tools that pass arguments always get the served files.
  if (!args.length && 'serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('page: no offline copy: ' + e.message);
    });
  }
})();
