// The module's calls into its page: picture downloads through fetch, the host bridge
// (Module.tankgameBridge, web/bridge.js), and the test hooks (window.tankgameHooks) that the
// page hands over as Module.tankgameHooks.
mergeInto(LibraryManager.library, {
  // The page's bridge, told on first use how to reach the game. Null on a page without one.
  $tankgameBridge__deps: ['malloc', 'free'],
  $tankgameBridge: function () {
    var bridge = Module['tankgameBridge'];
    if (!bridge) return null;
    if (!bridge.attached()) {
      var encoder = new TextEncoder();
      var put = function (text) {
        var bytes = encoder.encode(text);
        var ptr = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, ptr);
        HEAPU8[ptr + bytes.length] = 0;
        return { ptr: ptr, length: bytes.length };
      };
      bridge.attach({
        // Texts cross as UTF-8 (lone surrogates become U+FFFD): the game only sees valid text.
        deliver: function (entity, method, text) {
          var e = put(entity), m = put(method), t = put(text === null ? '' : text);
          try {
            return _tankgame_host_deliver(e.ptr, m.ptr, t.ptr, t.length, text === null ? 0 : 1) !== 0;
          } finally {
            _free(e.ptr); _free(m.ptr); _free(t.ptr);
          }
        },
        log: function (line) {
          var l = put(line);
          try { _tankgame_host_log(l.ptr); } finally { _free(l.ptr); }
        }
      });
    }
    return bridge;
  },

  tankgame_page_host_present__deps: ['$tankgameBridge'],
  tankgame_page_host_present: function () {
    var bridge = tankgameBridge();
    return bridge && bridge.hostPresent() ? 1 : 0;
  },

  tankgame_page_host_call__deps: ['$tankgameBridge', 'malloc'],
  tankgame_page_host_call: function (methodPtr, textPtr, length, missingPtr) {
    var bridge = tankgameBridge();
    var method = UTF8ToString(methodPtr);
    var text = length ? new TextDecoder().decode(HEAPU8.subarray(textPtr, textPtr + length)) : '';
    var outcome = bridge ? bridge.hostCall(method, text) : { missing: true, failure: null };
    HEAP32[missingPtr >> 2] = outcome.missing ? 1 : 0;
    if (!outcome.failure) return 0;
    var n = lengthBytesUTF8(outcome.failure) + 1;
    var ptr = _malloc(n);
    stringToUTF8(outcome.failure, ptr, n);
    return ptr;
  },

  tankgame_page_call_game__deps: ['$tankgameBridge'],
  tankgame_page_call_game: function (entityPtr, methodPtr, textPtr, hasText) {
    var bridge = tankgameBridge();
    if (bridge) bridge.call(UTF8ToString(entityPtr), UTF8ToString(methodPtr), hasText ? UTF8ToString(textPtr) : null);
  },

  tankgame_page_host_auto__deps: ['$tankgameBridge'],
  tankgame_page_host_auto: function (linePtr, length) {
    var bridge = tankgameBridge();
    if (bridge) bridge.hostAuto(new TextDecoder().decode(HEAPU8.subarray(linePtr, linePtr + length)));
  },

  tankgame_page_game_spoke__deps: ['$tankgameBridge'],
  tankgame_page_game_spoke: function () {
    var bridge = tankgameBridge();
    if (bridge) bridge.open();
  },

  tankgame_page_notice: function (textPtr) {
    var page = window['tankgamePage'];
    if (page && page.showToast) page.showToast(UTF8ToString(textPtr));
  },

  tankgame_page_pump__deps: ['$tankgameBridge'],
  tankgame_page_pump: function () {
    var bridge = tankgameBridge();
    if (bridge) bridge.pump();
  },

  tankgame_fetch_picture: function (id, urlPtr, maxBytes, timeoutMs) {
    var url = UTF8ToString(urlPtr);
    var controller = new AbortController();
    var timer = setTimeout(function () { controller.abort(); }, timeoutMs);
    var settled = false;
    function done(bytes, failure) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      var ptr = 0, why = 0;
      if (bytes) {
        ptr = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, ptr);
      } else {
        var n = lengthBytesUTF8(failure) + 1;
        why = _malloc(n);
        stringToUTF8(failure, why, n);
      }
      try {
        _tankgame_picture_fetched(id, ptr, bytes ? bytes.length : 0, why);
      } finally {
        if (ptr) _free(ptr);
        if (why) _free(why);
      }
    }
    // No cookies go with a picture request, and the final address must still be http(s).
    fetch(url, { signal: controller.signal, credentials: 'omit', redirect: 'follow', cache: 'no-store' })
      .then(function (response) {
        if (!/^https?:/i.test(response.url || url)) return done(null, 'redirected to a refused scheme');
        if (!response.ok) return done(null, 'HTTP status ' + response.status);
        var declared = Number(response.headers.get('content-length') || 0);
        if (declared > maxBytes) {
          controller.abort();
          return done(null, 'the body is larger than ' + maxBytes + ' bytes');
        }
        var reader = response.body.getReader();
        var chunks = [], total = 0;
        function pump() {
          return reader.read().then(function (part) {
            if (part.done) {
              var body = new Uint8Array(total), at = 0;
              chunks.forEach(function (c) { body.set(c, at); at += c.length; });
              return done(body, '');
            }
            total += part.value.length;
            if (total > maxBytes) {
              controller.abort();
              return done(null, 'the body is larger than ' + maxBytes + ' bytes');
            }
            chunks.push(part.value);
            return pump();
          });
        }
        return pump();
      })
      .catch(function (e) {
        done(null, controller.signal.aborted ? 'timed out after ' + timeoutMs + ' ms' : String(e && e.message || e));
      });
  },

  tankgame_first_frame: function () {
    var hooks = Module['tankgameHooks'] || {};
    if (Module['onFirstFrame']) Module['onFirstFrame']();
    if (typeof hooks.ready === 'function') hooks.ready();
  },

  // True when the page takes the picture instead of a file.
  tankgame_screenshot_saved: function (pathPtr) {
    var hooks = Module['tankgameHooks'] || {};
    if (typeof hooks.screenshot !== 'function') return 0;
    var bytes = FS.readFile(UTF8ToString(pathPtr));
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    hooks.screenshot(btoa(text));
    return 1;
  },

  // The saved game, read by the page before main (Module.tankgameStore, see web/page.js).
  tankgame_store_state: function () {
    var store = Module['tankgameStore'];
    var state = store ? store.state : { status: 'unavailable', reason: 'the page did not read the saved game', values: [] };
    var text = JSON.stringify(state);
    var n = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(n);
    stringToUTF8(text, ptr, n);
    return ptr;
  },
  tankgame_store_put: function (key, type, value) {
    var store = Module['tankgameStore'];
    if (store) store.put(UTF8ToString(key), type, UTF8ToString(value));
  },
  tankgame_store_delete: function (key) {
    var store = Module['tankgameStore'];
    if (store) store.remove(UTF8ToString(key));
  },
  tankgame_store_clear: function () {
    var store = Module['tankgameStore'];
    if (store) store.clear();
  },
});
