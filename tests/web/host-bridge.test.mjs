// The host contract over JavaScript, in headless Chromium: every command goes to a host object
// of the page and every answer comes back through tankgame.call. Few page loads, each a
// session of several cases in turn. Needs build/web (cmake --preset web).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { defaultWebDir, startRun } from '../../tools/web-runner/runner.mjs';

const webDir = defaultWebDir();
const missing = fs.existsSync(path.join(webDir, 'host', 'index.html'))
  ? false
  : `no browser build with the host page in ${webDir} (cmake --preset web && cmake --build --preset web)`;

const R = 'ClientIdeMessage';

// Plays session lines in the window of the given page; returns the snapshots and stderr.
async function play({ lines, args = [], page, hostOptions, hostName, init, initArg, size = { width: 540, height: 960 } }) {
  const file = '/tests/bridge.jsonl';
  const snaps = [];
  const err = [];
  const last = lines.at(-1).t;
  const run = await startRun({
    args: ['--session', file, '--lang', 'en', '--clock', '2025-06-01T12:00:00Z', ...args],
    files: { [file]: lines.map((l) => JSON.stringify(l)).join('\n') + '\n' },
    webDir,
    size,
    page,
    hostOptions,
    hostName,
    timeoutSeconds: last + 120,
    out: (line) => {
      if (!line.startsWith('{')) return;
      const j = JSON.parse(line);
      if ('snapshot' in j) snaps.push(j);
    },
    err: (line) => err.push(line),
    beforeStart: init ? (p) => p.evaluateOnNewDocument(init, initArg) : undefined,
  });
  const outcome = await run.exited;
  return { code: outcome.code, snaps, err };
}

const byLabel = (snaps) => Object.fromEntries(snaps.map((s) => [s.snapshot, s]));
const logOf = (snaps) => snaps.flatMap((s) => s.log);
const coinsDialogOpen = (s) => (s.panels ?? []).some((p) => p.name === 'GetCoinsPanel' && p.active);
const channel = { moreGames: false, ysclBtn: true };

test('the host page answers through the bridge', { skip: missing }, async (t) => {
  // Videos last a second; each case sets the host's faults with its own hostauto line.
  const { code, snaps, err } = await play({
    page: 'host/index.html',
    hostOptions: 'video=1',
    lines: [
      { t: 0, do: 'screen', w: 540, h: 960 },
      { t: 0, do: 'hostauto', channel, faults: { twice: true } },
      { t: 7, do: 'snapshot', label: 'menu' },
      { t: 7.5, do: 'click', find: 'coinsBtn' },
      { t: 8.5, do: 'click', find: 'freeBtn' },
      { t: 11, do: 'snapshot', label: 'answered twice' },
      // Late, after the player closed the dialog (and twice again).
      { t: 11.2, do: 'hostauto', channel, faults: { twice: true, lateMs: 2500 } },
      { t: 11.5, do: 'click', find: 'coinsBtn' },
      { t: 12.5, do: 'click', find: 'freeBtn' },
      { t: 13, do: 'click', find: 'noBtn' },
      { t: 14.5, do: 'snapshot', label: 'closed' },
      { t: 17.5, do: 'snapshot', label: 'late' },
      // Later still: the answer comes after the battle scene has replaced the menu.
      { t: 17.7, do: 'hostauto', channel, faults: { lateMs: 7000 } },
      { t: 18, do: 'click', find: 'coinsBtn' },
      { t: 19, do: 'click', find: 'freeBtn' },
      { t: 19.5, do: 'click', find: 'noBtn' },
      { t: 20.5, do: 'click', find: 'playBtn' },
      { t: 21.5, do: 'click', find: 'Level1' },
      { t: 25, do: 'snapshot', label: 'battle' },
      { t: 29, do: 'snapshot', label: 'answered in battle' },
      // A session's host line goes in through tankgame.call too.
      { t: 29.2, do: 'host', method: 'callMsg', arg: 'stray' },
      { t: 29.6, do: 'snapshot', label: 'stray' },
      { t: 29.7, do: 'quit' },
    ],
  });
  assert.equal(code, 0, err.slice(-5).join('\n'));
  const s = byLabel(snaps);
  await t.test('a video answered twice pays once', () => {
    assert.equal(s.menu.scene, 'MainScene');
    assert.equal(s.menu.wallet.Coins, 0);
    assert.equal(s['answered twice'].wallet.Coins, 2000);
  });
  await t.test('a late answer after the dialog closed pays once', () => {
    assert.equal(coinsDialogOpen(s.closed), false, 'the dialog is closed before the answer');
    assert.equal(s.closed.wallet.Coins, 2000);
    assert.equal(s.late.wallet.Coins, 4000);
  });
  await t.test('an answer after a scene change still pays once', () => {
    assert.notEqual(s.battle.scene, 'MainScene');
    assert.equal(s.battle.wallet.Coins, 4000);
    assert.equal(s['answered in battle'].scene, 'GameScene');
    assert.equal(s['answered in battle'].wallet.Coins, 6000);
    assert.equal(s.stray.wallet.Coins, 6000, 'an answer nobody waits for pays nothing');
    assert.ok(s.stray.log.includes('接收成功'), s.stray.log.join(' / '));
  });
  await t.test('the game\'s commands reached the host object', () => {
    const log = logOf(snaps);
    assert.ok(log.includes("host: the page's host object answers the game"));
    assert.ok(log.includes("IS_HOST_CLIENT TestADShowVideo 'Coins'"), 'the coins video was asked for');
    assert.ok(!log.some((l) => l.startsWith('host (page)')), log.filter((l) => l.startsWith('host (page)')).join('\n'));
  });
});

// A host object that throws on every call; its video method first answers from inside the call.
// Calls before the module is ready come from the moment the bridge exists and from the
// document's load, one of them a megabyte of Chinese in every part.
function faultyHost(big) {
  const R = 'ClientIdeMessage'; // runs in the page: nothing of this file is in scope there
  const early = [];
  const callEarly = (bridge) => {
    bridge.call('Nobody', 'first', 'a');
    bridge.call(R, 'noSuchMethod');
    bridge.call(R, 'callFail', 'early');
  };
  let kept;
  Object.defineProperty(window, 'tankgame', {
    configurable: true,
    get: () => kept,
    set: (v) => {
      kept = v;
      callEarly(v); // in the same moment the page makes it, before the module is even asked for
    },
  });
  document.addEventListener('DOMContentLoaded', () => {
    const chinese = '坦克大战汉字'.repeat(Math.ceil(big / 18)); // 3 bytes a character
    window.tankgame.call(R, 'callFail', chinese);
    window.tankgame.call(R, 'callChannel', JSON.stringify({ mail: chinese, channelName: chinese }));
    window.tankgame.call(chinese, chinese, chinese);
    window.tankgame.call(R, 'callFail', 'lone \ud800 surrogate');
    window.tankgame.call(R, 'callFail', 'after the big ones');
  });
  window.TankGameHost = new Proxy(
    {},
    {
      get: (target, method) => {
        if (typeof method !== 'string') return undefined;
        return (text) => {
          early.push(method);
          if (method === 'TestADShowVideo' || method === 'ADShowVideo') {
            window.tankgame.call('Nobody', 'inside-1');
            window.tankgame.call(R, 'callMsg', 'from inside');
            window.tankgame.call('Nobody', 'inside-2');
          }
          throw new Error(`host down in ${method}`);
        };
      },
    },
  );
}

test('a faulty host object never breaks the game', { skip: missing }, async (t) => {
  const big = 1 << 20;
  const { code, snaps, err } = await play({
    page: 'index.html',
    init: faultyHost,
    initArg: big,
    lines: [
      { t: 0, do: 'screen', w: 540, h: 960 },
      { t: 7, do: 'snapshot', label: 'menu' },
      { t: 7.5, do: 'click', find: 'coinsBtn' },
      { t: 8.5, do: 'click', find: 'freeBtn' },
      { t: 10, do: 'snapshot', label: 'paid' },
      { t: 10.1, do: 'quit' },
    ],
  });
  assert.equal(code, 0, err.slice(-5).join('\n'));
  const s = byLabel(snaps);
  const log = logOf(snaps);
  await t.test('calls before the module is ready arrive in order', () => {
    const at = (line) => log.indexOf(line);
    const order = [
      "host: no active receiver entity 'Nobody' for 'first'",
      "host: receiver 'ClientIdeMessage' has no method 'noSuchMethod'",
      'err：early',
      'err：lone \ufffd surrogate',
      'err：after the big ones',
    ].map(at);
    assert.ok(order.every((i) => i >= 0), `missing: ${order} in\n${log.slice(0, 60).join('\n')}`);
    assert.deepEqual([...order].sort((a, b) => a - b), order);
  });
  await t.test('a megabyte of Chinese is logged short, as valid text', () => {
    assert.equal(s.menu.scene, 'MainScene');
    const long = log.filter((l) => Buffer.byteLength(l) > 600);
    assert.deepEqual(long, [], 'every log line is bounded');
    assert.ok(log.some((l) => l.startsWith('err：坦克大战汉字') && /\d{7}/.test(l)), 'the big failure text, shortened with its length');
    assert.ok(log.some((l) => l.startsWith('host: no active receiver entity \'坦克大战')), 'the big entity name, shortened');
  });
  await t.test('a host that throws on every call: each call logged by name, the game plays on', () => {
    assert.ok(log.some((l) => l.startsWith('host (page): TankGameHost.onReady threw: host down in onReady')), log.slice(0, 40).join('\n'));
    assert.ok(log.some((l) => l.startsWith('host (page): TankGameHost.onChannelInfo threw')));
    assert.equal(s.menu.scene, 'MainScene');
  });
  await t.test('calls from inside a command arrive after it, in order, and pay once', () => {
    const a = log.indexOf("host: no active receiver entity 'Nobody' for 'inside-1'");
    const b = log.indexOf('接收成功', a);
    const c = log.indexOf("host: no active receiver entity 'Nobody' for 'inside-2'");
    assert.ok(a >= 0 && b > a && c > b, `${a} ${b} ${c}`);
    assert.equal(s.paid.wallet.Coins, 2000);
  });
});

test('the host object\'s name comes from the address', { skip: missing }, async (t) => {
  await t.test('a name that is no identifier is refused with a message', async () => {
    const { code, err } = await play({ page: 'index.html', hostName: 'x.y', lines: [{ t: 0.1, do: 'quit' }] });
    assert.equal(code, 3);
    assert.ok(err.some((l) => l.startsWith('page: Bad address: "host" must name the host object')), err.join('\n'));
  });
  await t.test('commands go to the named object only', async () => {
    const { code, snaps } = await play({
      page: 'index.html',
      hostName: 'MyHost',
      init: () => {
        window.TankGameHost = { onReady() { throw new Error('the default name was used'); } };
        window.MyHost = { onReady() {}, onChannelInfo() { window.tankgame.call('ClientIdeMessage', 'callChannel', '{"mail":"named@example.com"}'); } };
      },
      lines: [{ t: 0, do: 'screen', w: 540, h: 960 }, { t: 6, do: 'snapshot', label: 'menu' }, { t: 6.1, do: 'quit' }],
    });
    assert.equal(code, 0);
    const log = logOf(snaps);
    assert.ok(!log.some((l) => l.includes('the default name was used')));
    assert.ok(log.some((l) => l.startsWith("host (page): the host has no method") || l.startsWith("the host has no method 'ADShowNative'")), 'missing methods are logged');
  });
});
