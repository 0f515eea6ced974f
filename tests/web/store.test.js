// The page's saved game (web/store.js) against a small stand-in for IndexedDB: writes land in
// order, a refused write stops the copy there (what is stored is always the state after some
// write of the game), and a second tab or unusable storage keeps nothing.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const source = fs.readFileSync(path.join(__dirname, '../../web/store.js'), 'utf8');

// An IndexedDB whose readwrite transaction number `failFrom` aborts, as a full disk makes it
// (the later ones would go through again: space freed meanwhile); `openError` makes the
// database refuse to open.
function fakeIndexedDB({ records = [], failFrom = Infinity, openError = null } = {}) {
  const data = new Map(records.map((r) => [r.k, r]));
  let writes = 0;
  const db = {
    close() {},
    transaction(_store, mode) {
      const tx = {};
      const n = mode === 'readwrite' ? ++writes : 0;
      const ops = [];
      tx.objectStore = () => ({
        put: (r) => ops.push(() => data.set(r.k, r)),
        delete: (k) => ops.push(() => data.delete(k)),
        clear: () => ops.push(() => data.clear()),
        getAll() {
          const req = {};
          setImmediate(() => { req.result = [...data.values()]; req.onsuccess(); });
          return req;
        },
      });
      setImmediate(() => {
        if (n === failFrom) {
          tx.error = { name: 'QuotaExceededError', message: 'the disk is full' };
          tx.onabort();
          return;
        }
        ops.forEach((op) => op());
        if (tx.oncomplete) tx.oncomplete();
      });
      return tx;
    },
  };
  return {
    data,
    open() {
      const req = {};
      setImmediate(() => {
        if (openError) { req.error = openError; req.onerror(); return; }
        req.result = db;
        req.onsuccess();
      });
      return req;
    },
  };
}

// Loads store.js into a fresh page-like context; `lockFree` false: another tab holds the lock.
function page({ idb, lockFree = true }) {
  const window = {};
  const context = {
    window,
    indexedDB: idb,
    navigator: { locks: { request: (_name, _opts, cb) => Promise.resolve(cb(lockFree ? {} : null)) } },
    setTimeout, Promise, DOMException: Error,
  };
  vm.runInNewContext(source, context);
  return window;
}

const cases = [
  {
    name: 'every write lands, in order',
    failFrom: Infinity,
    writes: (s) => { s.put('TestCoins', 0, '10'); s.put('TestCoins', 0, '20'); s.put('Name', 2, 'x'); s.remove('Name'); },
    stored: { Old: '1', TestCoins: '20' },
    failures: 0,
  },
  {
    name: 'a refused write stops the copy at the write before it',
    failFrom: 2,
    writes: (s) => { s.put('TestCoins', 0, '10'); s.put('TestBrawns', 0, '9'); s.put('TestLevels', 0, '3'); },
    later: (s) => s.put('TestCoins', 0, '99'), // after the refusal was reported
    stored: { Old: '1', TestCoins: '10' },
    failures: 1,
  },
  {
    name: 'a refused clear keeps the whole saved game',
    failFrom: 1,
    writes: (s) => { s.clear(); s.put('TestCoins', 0, '0'); },
    stored: { Old: '1' },
    failures: 1,
  },
];

for (const c of cases) {
  test(c.name, { timeout: 5000 }, async () => {
    const idb = fakeIndexedDB({ records: [{ k: 'Old', t: 0, v: '1' }], failFrom: c.failFrom });
    const failures = [];
    const store = await page({ idb }).tankgameOpenStore((why) => failures.push(why));
    assert.strictEqual(store.state.status, 'ok');
    assert.deepStrictEqual(store.state.values, [{ k: 'Old', t: 0, v: '1' }]);
    c.writes(store);
    await store.idle();
    if (c.later) {
      c.later(store);
      await store.idle();
    }
    const stored = Object.fromEntries([...idb.data.values()].map((r) => [r.k, r.v]).sort());
    assert.deepStrictEqual(stored, c.stored);
    assert.strictEqual(failures.length, c.failures);
    if (c.failures) assert.match(failures[0], /QuotaExceededError/);
  });
}

test('a second tab reads the saved game, is told, and writes nothing', { timeout: 5000 }, async () => {
  const idb = fakeIndexedDB({ records: [{ k: 'TestCoins', t: 0, v: '777' }] });
  const store = await page({ idb, lockFree: false }).tankgameOpenStore(() => {});
  assert.strictEqual(store.state.status, 'locked');
  assert.match(store.state.reason, /another tab/);
  assert.deepStrictEqual(store.state.values, [{ k: 'TestCoins', t: 0, v: '777' }]);
  store.put('TestCoins', 0, '1');
  await store.idle();
  assert.strictEqual(idb.data.get('TestCoins').v, '777');
});

test('storage that will not open plays in memory and says why', { timeout: 5000 }, async () => {
  const idb = fakeIndexedDB({ openError: { name: 'SecurityError', message: 'denied' } });
  const store = await page({ idb }).tankgameOpenStore(() => {});
  assert.strictEqual(store.state.status, 'unavailable');
  assert.match(store.state.reason, /SecurityError: denied/);
  assert.strictEqual(store.state.values.length, 0);
});
