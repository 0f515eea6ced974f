// The host bridge of the page: the game's commands go to a host object's methods, and the
// host's calls, window.tankgame.call(entity, method, text), go to the game. A host may call at
// any moment of the page's life: calls are queued until the module can take them, and calls
// made from inside one of the host's own methods wait until it has returned, so the game
// hears them in the order they were made. Loadable by node for tests (module.exports).
(function (root) {
  'use strict';

  var SLOW_MS = 100; // a host method that keeps the game waiting longer is reported
  var MAX_DETAIL = 200; // characters of a host's error text in a log line

  function describe(e) {
    var text;
    try {
      text = e && typeof e === 'object' && 'message' in e ? String(e.message) : String(e);
    } catch (ignored) {
      text = 'an unprintable value';
    }
    return text.length > MAX_DETAIL ? text.slice(0, MAX_DETAIL) + '…' : text;
  }

  function isIdentifier(name) {
    return typeof name === 'string' && /^[A-Za-z_$][A-Za-z0-9_$]*$/.test(name);
  }

  // options: hostName (default "TankGameHost"), global (where the host object lives, default
  // the window), now (milliseconds), log (lines before the module is attached).
  function createTankgameBridge(options) {
    options = options || {};
    var hostName = options.hostName || 'TankGameHost';
    var global = options.global || root;
    var now = options.now || function () { return Date.now(); };
    var earlyLog = options.log || function (line) { console.warn(line); };
    var game = null; // { deliver(entity, method, text|null) -> bool, log(line) }
    var open = false; // the game has sent its first command: its receiver is up
    var queue = [];
    var head = 0; // queue[head] is the oldest call not yet delivered
    var inHostCall = 0;
    var pumping = false;
    var junkReported = {};

    function log(line) {
      if (game) game.log(line);
      else earlyLog(line);
    }

    function pump() {
      if (!game || !open || pumping || inHostCall) return;
      pumping = true;
      try {
        while (head < queue.length) {
          var c = queue[head];
          if (!game.deliver(c[0], c[1], c[2])) break; // no world runs yet: at the next frame
          queue[head++] = undefined;
        }
        if (head === queue.length) {
          queue.length = 0;
          head = 0;
        }
      } finally {
        pumping = false;
      }
    }

    // Host to game: three strings; the text may be left out (a call without a text).
    function call(entity, method, text) {
      if (typeof entity !== 'string' || typeof method !== 'string') {
        log('host bridge: tankgame.call(entity, method, text) needs two strings first; refused a call with ' +
            typeof entity + ' and ' + typeof method);
        return;
      }
      if (text !== undefined && text !== null && typeof text !== 'string') {
        log('host bridge: tankgame.call("' + entity.slice(0, 40) + '", "' + method.slice(0, 40) +
            '"): the text must be a string, not ' + typeof text + '; refused');
        return;
      }
      queue.push([entity, method, text === undefined ? null : text]);
      pump();
    }

    function host() {
      var h = global[hostName];
      return h !== null && (typeof h === 'object' || typeof h === 'function') ? h : null;
    }

    // Game to host: { missing, failure } where failure is a line for the game's log or null.
    function hostCall(method, text) {
      var h = host();
      if (!h) return { missing: true, failure: 'the page has no host object ' + hostName + ' any more' };
      var fn;
      try {
        fn = h[method];
      } catch (e) {
        return { missing: true, failure: hostName + '.' + method + ' cannot be read: ' + describe(e) };
      }
      if (typeof fn !== 'function') return { missing: true, failure: null };
      var failure = null;
      var start = now();
      ++inHostCall;
      try {
        var result = fn.call(h, text);
        if (result && typeof result.then === 'function') {
          // An async host method: its later failure is the host's, never the page's.
          result.then(null, function (e) { log('host (page): ' + hostName + '.' + method + ' failed: ' + describe(e)); });
        } else if (result !== undefined && !junkReported[method]) {
          junkReported[method] = true;
          failure = hostName + '.' + method + ' returned a ' + typeof result + '; the game uses no answer from a command';
        }
      } catch (e) {
        failure = hostName + '.' + method + ' threw: ' + describe(e);
      } finally {
        --inHostCall;
      }
      var took = now() - start;
      if (took > SLOW_MS) {
        failure = (failure ? failure + '; ' : '') + hostName + '.' + method + ' kept the game waiting ' +
                  Math.round(took) + ' ms';
      }
      pump(); // what the host sent from inside the call, after it
      return { missing: false, failure: failure };
    }

    // A session's hostauto line for a host that takes them (our simulated host does).
    function hostAuto(line) {
      var h = host();
      if (!h || typeof h.hostauto !== 'function') {
        log('host bridge: the page\'s host takes no hostauto lines; ignored: ' + line.slice(0, 120));
        return;
      }
      try {
        h.hostauto(line);
      } catch (e) {
        log('host bridge: ' + hostName + '.hostauto threw: ' + describe(e));
      }
    }

    return {
      hostName: hostName,
      call: call,
      pump: pump,
      hostCall: hostCall,
      hostAuto: hostAuto,
      hostPresent: function () { return host() !== null; },
      attached: function () { return game !== null; },
      attach: function (g) {
        game = g;
        pump();
      },
      // The game announces its receiver with its first command; calls wait for it.
      open: function () {
        if (open) return;
        open = true;
        pump();
      },
      pending: function () { return queue.length - head; }
    };
  }

  var api = { createTankgameBridge: createTankgameBridge, isIdentifier: isIdentifier };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
    return;
  }
  // In the page: the bridge exists before anything else, so a host's script may call
  // tankgame.call at once. The host object's name comes from the address (page.js refuses a
  // name that is no identifier, and the game with it).
  root.tankgameBridgeApi = api;
  var named = new URLSearchParams(root.location.search).get('host');
  var bridge = createTankgameBridge({ hostName: isIdentifier(named) ? named : undefined });
  root.tankgameBridge = bridge;
  root.tankgame = { call: bridge.call };
})(typeof window !== 'undefined' ? window : globalThis);
