// The host contract over JavaScript, in headless Chromium: every command goes to a host object
// of the page and every answer comes back through tankgame.call. Few page loads, each a
// session of several cases in turn. Needs build/web (cmake --preset web).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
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
// react(snapshot, page) runs for each snapshot, in order.
async function play({ lines, args = [], page, hostOptions, hostName, init, initArg, react, size = { width: 540, height: 960 } }) {
  const file = '/tests/bridge.jsonl';
  const snaps = [];
  const err = [];
  const last = lines.at(-1).t;
  let pending = Promise.resolve();
  const reactions = [];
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
      if (!('snapshot' in j)) return;
      snaps.push(j);
      if (react) pending = pending.then(() => react(j, run.page)).then((r) => reactions.push(r), (e) => reactions.push(e));
    },
    err: (line) => err.push(line),
    beforeStart: init ? (p) => p.evaluateOnNewDocument(init, initArg) : undefined,
  });
  const outcome = await run.exited;
  await pending;
  return { code: outcome.code, snaps, err, reactions };
}

const byLabel = (snaps) => Object.fromEntries(snaps.map((s) => [s.snapshot, s]));
const logOf = (snaps) => snaps.flatMap((s) => s.log);
const coinsDialogOpen = (s) => (s.panels ?? []).some((p) => p.name === 'GetCoinsPanel' && p.active);
const channel = { moreGames: false, ysclBtn: true };

test('the host page answers through the bridge', { skip: missing }, async (t) => {
  // Videos last 3 s; each case sets the host's faults with its own hostauto line.
  const { code, snaps, err, reactions } = await play({
    page: 'host/index.html',
    hostOptions: 'video=3',
    react: async (snap, page) => {
      if (snap.snapshot !== 'video up') return null;
      await page.waitForSelector('#host-video:not([hidden])', { timeout: 5000 });
      await page.click('#host-video-skip');
      return page.$eval('#host-video', (e) => e.hidden);
    },
    lines: [
      { t: 0, do: 'screen', w: 540, h: 960 },
      { t: 0, do: 'hostauto', channel, faults: { twice: true } },
      { t: 7, do: 'snapshot', label: 'menu' },
      // The player skips the host's video on the host page: no pay, the dialog stays.
      { t: 7.5, do: 'click', find: 'coinsBtn' },
      { t: 8.5, do: 'click', find: 'freeBtn' },
      { t: 9, do: 'snapshot', label: 'video up' },
      { t: 10.5, do: 'snapshot', label: 'skipped' },
      { t: 11.5, do: 'click', find: 'freeBtn' },
      { t: 15.5, do: 'snapshot', label: 'answered twice' },
      // Late, after the player closed the dialog (and twice again).
      { t: 15.7, do: 'hostauto', channel, faults: { twice: true, lateMs: 2500 } },
      { t: 16, do: 'click', find: 'coinsBtn' },
      { t: 17, do: 'click', find: 'freeBtn' },
      { t: 17.5, do: 'click', find: 'noBtn' },
      { t: 21, do: 'snapshot', label: 'closed' },
      { t: 23.5, do: 'snapshot', label: 'late' },
      // Later still: the answer comes after the battle scene has replaced the menu.
      { t: 23.7, do: 'hostauto', channel, faults: { lateMs: 7000 } },
      { t: 24, do: 'click', find: 'coinsBtn' },
      { t: 25, do: 'click', find: 'freeBtn' },
      { t: 25.5, do: 'click', find: 'noBtn' },
      { t: 26.5, do: 'click', find: 'playBtn' },
      { t: 27.5, do: 'click', find: 'Level1' },
      { t: 31, do: 'snapshot', label: 'battle' },
      { t: 37, do: 'snapshot', label: 'answered in battle' },
      // A session's host line goes in through tankgame.call too.
      { t: 37.2, do: 'host', method: 'callMsg', arg: 'stray' },
      { t: 37.6, do: 'snapshot', label: 'stray' },
      { t: 37.7, do: 'quit' },
    ],
  });
  assert.equal(code, 0, err.slice(-5).join('\n'));
  const s = byLabel(snaps);
  await t.test('a video skipped on the host page pays nothing and keeps the dialog', () => {
    assert.deepEqual(reactions.filter((r) => r !== null), [true], 'the video screen closed on its button');
    assert.equal(s.skipped.wallet.Coins, 0);
    assert.equal(coinsDialogOpen(s.skipped), true);
    assert.ok(s.skipped.log.includes('err：closed'), s.skipped.log.join(' / '));
  });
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

// The native host tests' sessions, headless in the browser with our host answering only as
// their hostauto lines say: the snapshots match the native runner's, host calls included.
const nativeProgram = process.env.TANKGAME_NATIVE || path.join(path.dirname(webDir), 'debug', 'tankgame');
const fixtures = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../fixtures/sessions');
const resources = process.env.TANKGAME_RESOURCES || path.resolve(fixtures, '../../../resources');

function nativeRun(args) {
  return new Promise((resolve) => {
    const child = spawn(nativeProgram, ['--headless', '--resources', resources, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    child.stdout.on('data', (d) => (stdout += d));
    child.stderr.resume();
    child.on('close', (code) => resolve({ code, lines: stdout.split('\n').filter(Boolean) }));
  });
}

async function browserRun(args, files) {
  const lines = [];
  const hostScript = fs.readFileSync(path.join(webDir, 'host', 'host.js'), 'utf8');
  const run = await startRun({
    args: ['--headless', ...args],
    files,
    webDir,
    out: (l) => lines.push(l),
    err: () => {},
    beforeStart: async (page) => {
      await page.evaluateOnNewDocument(hostScript);
      await page.evaluateOnNewDocument(() => {
        window.TankGameHost = window.createSimHost({ scripted: true, log: () => {} });
      });
    },
  });
  return { code: (await run.exited).code, lines };
}

const snapshotsOf = (lines) =>
  lines.filter((l) => l.startsWith('{')).map((l) => JSON.parse(l)).filter((j) => 'snapshot' in j).map(({ log, ...rest }) => rest);

test('the native host sessions give the same snapshots through the page\'s host', { skip: missing || (!fs.existsSync(nativeProgram) && `no native program at ${nativeProgram}`) }, async (t) => {
  const clock = ['--clock', '2025-06-01T12:00:00Z'];
  const cases = [
    ['lucky_bag.jsonl', ['--level', '1', '--seed', '4', ...clock]],
    ['lucky_bag_rain.jsonl', ['--scene', 'MainScene', '--seed', '4', ...clock]],
    ['prize_wheel.jsonl', ['--scene', 'MainScene', '--lang', 'en', '--pref', 'TestCoins=500', '--seed', '5', ...clock]],
    ['pack_take.jsonl', ['--scene', 'MainScene', '--seed', '3', ...clock]],
    ['sign_calendar.jsonl', ['--scene', 'MainScene', '--lang', 'en', '--clock', '2026-03-10T10:00:00']],
    ['settings_dialog.jsonl', ['--scene', 'MainScene', '--lang', 'en', ...clock]],
    ['menu_round_trip.jsonl', ['--autoplay', '--seed', '3', ...clock]],
    ['battle_start.jsonl', ['--level', '1', '--seed', '3', ...clock]],
    ['autoplay_pickups.jsonl', ['--level', '1', '--autoplay', '--seed', '3', ...clock]],
    ['upgrade_buy.jsonl', ['--level', '1', '--seed', '3', '--pref', 'TestCoins=150', '--pref', 'TankUpgradeNum3=14', ...clock]],
  ];
  const next = async () => {
    for (let c = cases.shift(); c; c = cases.shift()) {
      const [name, args] = c;
      const file = path.join(fixtures, name);
      const sessionArgs = [...args, '--session', file];
      const [mine, theirs] = await Promise.all([browserRun(sessionArgs, { [file]: fs.readFileSync(file, 'utf8') }), nativeRun(sessionArgs)]);
      await t.test(name, () => {
        assert.equal(mine.code, theirs.code);
        assert.ok(mine.lines.some((l) => l.includes("host: the page's host object answers the session")), 'the page\'s host answered');
        const a = snapshotsOf(mine.lines);
        const b = snapshotsOf(theirs.lines);
        assert.ok(b.length >= 2, `${b.length} native snapshots`);
        assert.ok(b.some((s) => s.host_calls.length > 0), 'the session talks to the host');
        assert.deepEqual(a, b);
      });
    }
  };
  await Promise.all([next(), next()]);
});
