// Our simulated host in JavaScript (web/host/host.js): its answers to each command, its fault
// switches and its video, against a recording stand-in for tankgame.call and a hand-turned clock.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');

const { createSimHost } = require('../../web/host/host.js');

// Timers that run only when the test says how much time passed.
function fakeTime() {
  const t = { now: 0, timers: [] };
  t.setTimeout = (f, ms) => {
    t.timers.push({ at: t.now + ms, f });
    return t.timers.length - 1;
  };
  t.clearTimeout = (id) => {
    if (t.timers[id]) t.timers[id].f = null;
  };
  t.advance = (ms) => {
    t.now += ms;
    for (const timer of t.timers)
      if (timer.f && timer.at <= t.now) {
        const f = timer.f;
        timer.f = null;
        f();
      }
  };
  return t;
}

function make(options = {}) {
  const time = fakeTime();
  const sent = [];
  const shown = { toasts: [], videos: [], policy: [], interstitials: [], quit: 0 };
  const host = createSimHost({
    deliver: (entity, method, text) => sent.push(text === undefined ? [entity, method] : [entity, method, text]),
    now: () => time.now,
    setTimeout: time.setTimeout,
    clearTimeout: time.clearTimeout,
    log: () => {},
    random: () => 0, // offers always, and the first kind
    ui: {
      toast: (t) => shown.toasts.push(t),
      video: (v) => shown.videos.push(v && v.reason),
      policy: (t) => shown.policy.push(t),
      interstitial: (k) => shown.interstitials.push(k),
      quit: () => ++shown.quit,
    },
    ...options,
  });
  return { host, sent, shown, time };
}

const R = 'ClientIdeMessage';
const nativeAds = { codes: ['103'], ads: ['{"ad":1}', '{"ad":2}'], icon: '{"icon":1}' };

test('each command gets the answer the game relies on', () => {
  const cases = [
    // [options, method, text, answers]
    [{ channel: { channelName: 'test' } }, 'onChannelInfo', '', [[R, 'callChannel', '{"channelName":"test"}']]],
    [{}, 'onChannelInfo', '', [[R, 'callChannel', '']]],
    [{ pictures: { 2: 'QUJD' } }, 'CustomizeImg', '2', [[R, 'callImgArr', '2_QEL_QUJD']]],
    [{ pictures: { 2: 'QUJD' } }, 'CustomizeImg', '1', [[R, 'callImgArr', '1_QEL_']]],
    [{ policy: '条款' }, 'YinSiZhengCeVal', '', [[R, 'callYSVal', '条款']]],
    [{}, 'YinSiZhengCeVal', '', [[R, 'callYSVal', '-1']]],
    [{ operateChance: 1 }, 'onReqOperate', '2', [[R, 'callAcceptOperate', 'Lucky bag rain']]],
    [{ operateChance: 0 }, 'onReqOperate', '2', []],
    [{ operateChance: 1, quietSeconds: 60 }, 'onReqOperate', '1', []],
    [{ nativeAds }, 'ADShowNative', '103', [[R, 'callNaviteData', '{"ad":1}']]],
    [{ nativeAds }, 'TestADShowNative', '106', []],
    [{ nativeAds }, 'showIconNavtive', '', [[R, 'callIconNaviteData', '{"icon":1}']]],
    [{}, 'ADHideNative', '', [[R, 'hideNavite']]],
    [{}, 'ADShowAlert', 'hi', []],
    [{}, 'reportAdShow', 'sim-banner', []],
    [{}, 'PlayMusic', 'Sounds/BGM', []],
  ];
  for (const [options, method, text, answers] of cases) {
    const { host, sent } = make(options);
    host[method](text);
    assert.deepEqual(sent, answers, `${method} ${text} with ${JSON.stringify(options)}`);
  }
});

test('native ads are handed out in turn', () => {
  const { host, sent } = make({ nativeAds });
  for (let i = 0; i < 3; ++i) host.ADShowNative('103');
  assert.deepEqual(sent.map((s) => s[2]), ['{"ad":1}', '{"ad":2}', '{"ad":1}']);
});

test('what shows: toasts, the policy, interstitials, quit, logout', () => {
  const { host, shown } = make({ policy: 'text' });
  host.ADShowAlert('a');
  host.ADShowTost('b');
  host.onLogout('');
  host.YinSiZhengCe('');
  host.ADInterstitial('1');
  host.ADShowQuit('');
  assert.deepEqual(shown.toasts, ['a', 'b', '已退出登录 / Logged out']);
  assert.deepEqual(shown.policy, ['text']);
  assert.deepEqual(shown.interstitials, ['1']);
  assert.equal(shown.quit, 1);
  assert.equal(host.quitRequested, true);
});

test('a video: watched, skipped, failed, or taken over by a second one', () => {
  const cases = [
    ['watched', (h, t) => t.advance(5000), [[R, 'callMsg', 'success']]],
    ['not yet', (h, t) => t.advance(4999), []],
    ['skipped', (h, t) => { t.advance(1000); h.skipVideo(); t.advance(9000); }, [[R, 'callFail', 'closed']]],
    ['failed', (h) => h.failVideo(), [[R, 'callFail', 'fail']]],
    ['taken over', (h, t) => { t.advance(3000); h.ADShowVideo('second'); t.advance(3000); }, []],
  ];
  for (const [name, act, answers] of cases) {
    const { host, sent, time, shown } = make();
    host.TestADShowVideo('Coins');
    assert.equal(shown.videos[0], 'Coins');
    act(host, time);
    assert.deepEqual(sent, answers, name);
  }
  const { host, sent, time, shown } = make();
  host.ADShowVideo('first');
  time.advance(3000);
  host.ADShowVideo('second');
  time.advance(5000);
  assert.deepEqual(sent, [[R, 'callMsg', 'success']], 'only the second video answers');
  assert.deepEqual(shown.videos, ['first', 'second', null]);
});

test('fault switches: twice, late, never, fail', () => {
  const cases = [
    [{ twice: true }, 0, [[R, 'callMsg', 'success'], [R, 'callMsg', 'success'], [R, 'callChannel', ''], [R, 'callChannel', '']]],
    [{ lateMs: 3000 }, 2999, []],
    [{ lateMs: 3000 }, 3000, [[R, 'callMsg', 'success'], [R, 'callChannel', '']]],
    [{ never: true }, 60000, []],
    [{ fail: true }, 0, [[R, 'callFail', 'fail'], [R, 'callChannel', '']]],
  ];
  for (const [faults, later, answers] of cases) {
    const { host, sent, time } = make({ faults, videoSeconds: 0 });
    host.ADShowVideo('Coins');
    time.advance(0);
    host.onChannelInfo('');
    time.advance(later);
    assert.deepEqual(sent, answers, JSON.stringify(faults) + ' after ' + later);
  }
});

test('a session\'s hostauto line, as the desktop window takes it', () => {
  const { host, sent, time } = make({ channel: { a: 1 }, operateChance: 0 });
  host.hostauto('{"t":0,"do":"hostauto","video":"success","channel":{"b":2},"operate":"Random props"}');
  host.ADShowVideo('x');
  host.onChannelInfo('');
  host.onReqOperate('1');
  host.hostauto(JSON.stringify({ video: 'fail' })); // the fields left out: no channel answer, no offer
  host.ADShowVideo('y');
  host.onChannelInfo('');
  host.onReqOperate('1');
  host.hostauto(JSON.stringify({ video: 'maybe' })); // refused: nothing changes
  host.ADShowVideo('z');
  time.advance(0);
  host.hostauto(JSON.stringify({ video: 'success', faults: { twice: true, lateMs: 100 } }));
  host.ADShowVideo('late twice');
  time.advance(100);
  assert.deepEqual(sent, [
    [R, 'callMsg', 'success'],
    [R, 'callChannel', '{"b":2}'],
    [R, 'callAcceptOperate', 'Random props'],
    [R, 'callFail', 'fail'],
    [R, 'callFail', 'fail'],
    [R, 'callMsg', 'success'],
    [R, 'callMsg', 'success'],
  ]);
});

test('the host has a method for every command the game knows', () => {
  const header = fs.readFileSync(path.join(__dirname, '../../src/host/ClientIde.h'), 'utf8');
  const names = [...header.matchAll(/std::string_view \w+ = "(\w+)"/g)].map((m) => m[1]);
  const audio = /AudioNames = \{([^}]*)\}/.exec(header)[1].match(/"(\w+)"/g).map((s) => s.slice(1, -1));
  assert.ok(names.length > 20, `read ${names.length} names`);
  const { host } = make();
  const missing = [...names, ...audio, 'reportAdShow', 'icon_reportAdClick'].filter((n) => typeof host[n] !== 'function');
  assert.deepEqual(missing, []);
  host.ADShowVideo(undefined);
  assert.deepEqual(host.calls.at(-1), ['ADShowVideo', ''], 'a command without a text is recorded as empty text');
});

test('scripted: only what the session\'s hostauto lines say is answered', () => {
  const { host, sent, shown, time } = make({ scripted: true, channel: { a: 1 }, operateChance: 1, pictures: { 1: 'QUJD' }, nativeAds });
  for (const [m, t] of [['ADShowVideo', 'Coins'], ['onChannelInfo', ''], ['onReqOperate', '1'], ['CustomizeImg', '1'],
    ['ADShowNative', '103'], ['ADShowAlert', 'hi'], ['YinSiZhengCeVal', '']]) host[m](t);
  time.advance(60000);
  assert.deepEqual(sent, [], 'nothing without a hostauto line');
  assert.deepEqual(shown.toasts, []);
  assert.equal(host.calls.length, 7, 'every command is still recorded');
  host.hostauto({ video: 'success', channel: { b: 1 }, operate: 'Lucky bag rain' });
  host.ADShowVideo('Coins');
  host.onChannelInfo('');
  host.onReqOperate('1');
  assert.deepEqual(sent, [[R, 'callMsg', 'success'], [R, 'callChannel', '{"b":1}'], [R, 'callAcceptOperate', 'Lucky bag rain']]);
});
