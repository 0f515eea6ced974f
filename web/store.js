// The saved game in the origin's IndexedDB ("tankgame", object store "prefs": one record per
// key, {k, t, v} with t 0 int, 1 float, 2 string and v the value's text). Read whole before
// the module starts; each write the game commits is queued and written in order, one durable
// transaction each. A Web Lock makes one tab the owner: another tab plays in memory. A write
// the browser refuses (full, denied) stops the copy at the last write that went through, so
// the saved game is always the state after some write of the game, never a mix.
(function () {
  'use strict';
  var DB = 'tankgame', STORE = 'prefs', LOCK = 'tankgame-saved-game';

  function openDb() {
    return new Promise(function (resolve, reject) {
      var request;
      try { request = indexedDB.open(DB, 1); } catch (e) { reject(e); return; }
      request.onupgradeneeded = function () { request.result.createObjectStore(STORE, { keyPath: 'k' }); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
      request.onblocked = function () { reject(new Error('the database is blocked by another tab')); };
    });
  }

  function readAll(db) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction(STORE, 'readonly');
      var request = tx.objectStore(STORE).getAll();
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }

  // The lock is held until the tab goes away; null when another tab holds it.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true); // no Web Locks: one tab is assumed
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        resolve(!!lock);
        if (!lock) return undefined;
        return new Promise(function () {}); // held for the page's life
      }).catch(function () { resolve(true); });
    });
  }

  function describe(e) { return (e && (e.name ? e.name + ': ' : '') + (e.message || e)) || 'unknown error'; }

  window.tankgameOpenStore = function (onFailure) {
    var store = {
      state: { status: 'unavailable', reason: '', values: [] },
      queue: [], busy: false, failed: false, db: null, written: 0,
      put: function (k, t, v) { this.enqueue(function (os) { os.put({ k: k, t: t, v: v }); }); },
      remove: function (k) { this.enqueue(function (os) { os.delete(k); }); },
      clear: function () { this.enqueue(function (os) { os.clear(); }); },
      enqueue: function (op) {
        if (!this.db || this.failed) return;
        this.queue.push(op);
        this.pump();
      },
      pump: function () {
        var self = this;
        if (self.busy || !self.queue.length || self.failed) return;
        self.busy = true;
        var op = self.queue.shift();
        var tx;
        try {
          tx = self.db.transaction(STORE, 'readwrite', { durability: 'strict' });
          op(tx.objectStore(STORE));
        } catch (e) { self.fail(e); return; }
        tx.oncomplete = function () { self.busy = false; self.written++; self.pump(); };
        tx.onabort = tx.onerror = function () { self.fail(tx.error); };
      },
      fail: function (e) {
        if (this.failed) return;
        this.failed = true;
        this.busy = false;
        this.queue = [];
        onFailure('the browser refused to save (' + describe(e) + ')');
      },
      // Resolves once nothing is waiting to be written (tools and tests).
      idle: function () {
        var self = this;
        return new Promise(function (resolve) {
          (function check() { if (!self.busy && !self.queue.length) resolve(self.failed ? 'failed' : 'ok'); else setTimeout(check, 5); })();
        });
      }
    };
    var ready;
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      store.state.reason = 'this browser keeps no saved games (no IndexedDB)';
      ready = Promise.resolve(store);
    } else {
      ready = openDb().then(function (db) {
        return readAll(db).then(function (records) {
          store.state.values = records.filter(function (r) {
            return r && typeof r.k === 'string' && typeof r.v === 'string';
          });
          return takeLock().then(function (owner) {
            if (owner) { store.db = db; store.state.status = 'ok'; }
            else {
              store.state.status = 'locked';
              store.state.reason = 'the game is open in another tab, which keeps the saved game';
              db.close();
            }
            return store;
          });
        });
      }).catch(function (e) {
        store.state.reason = 'the browser\'s storage is unavailable (' + describe(e) + ')';
        return store;
      });
    }
    return ready;
  };
})();
