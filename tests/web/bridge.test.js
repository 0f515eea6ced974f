// The page's host bridge (web/bridge.js) against a stand-in game: order, queueing and the
// faults of host objects.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');

const { createTankgameBridge, isIdentifier } = require('../../web/bridge.js');

// A game that takes calls once a world runs (world = false refuses them) and keeps its log.
function fakeGame() {
  const game = { delivered: [], log: [], world: true };
  game.deliver = (entity, method, text) => {
    if (!game.world) return false;
    game.delivered.push(text === null ? [entity, method] : [entity, method, text]);
    return true;
  };
  game.port = { deliver: game.deliver, log: (line) => game.log.push(line) };
  return game;
}

function setup(host, extra = {}) {
  const global = { TankGameHost: host };
  const early = [];
  const bridge = createTankgameBridge({ global, log: (l) => early.push(l), ...extra });
  const game = fakeGame();
  return { bridge, game, global, early };
}

test('calls before the game is ready arrive in order once it has spoken', () => {
  const { bridge, game } = setup({});
  bridge.call('ClientIdeMessage', 'callChannel', '{"a":1}');
  bridge.call('ClientIdeMessage', 'hideNavite');
  bridge.attach(game.port);
  bridge.call('ClientIdeMessage', 'callMsg', 'ok');
  assert.deepEqual(game.delivered, [], 'nothing before the receiver is up');
  bridge.open();
  bridge.call('ClientIdeMessage', 'callFail', 'x');
  assert.deepEqual(game.delivered, [
    ['ClientIdeMessage', 'callChannel', '{"a":1}'],
    ['ClientIdeMessage', 'hideNavite'],
    ['ClientIdeMessage', 'callMsg', 'ok'],
    ['ClientIdeMessage', 'callFail', 'x'],
  ]);
  assert.equal(bridge.pending(), 0);
});

test('a call the game cannot take yet waits, and later calls wait behind it', () => {
  const { bridge, game } = setup({});
  bridge.attach(game.port);
  bridge.open();
  game.world = false;
  bridge.call('R', 'first', '1');
  bridge.call('R', 'second', '2');
  assert.equal(bridge.pending(), 2);
  game.world = true;
  bridge.pump();
  assert.deepEqual(game.delivered, [['R', 'first', '1'], ['R', 'second', '2']]);
});

test('calls from inside a host method come after it, in their order', () => {
  const seen = [];
  let bridge;
  const host = {
    ADShowVideo(text) {
      seen.push(`in ${text}`);
      bridge.call('ClientIdeMessage', 'callMsg', 'first');
      bridge.call('ClientIdeMessage', 'callMsg', 'second');
      seen.push(`delivered inside: ${game.delivered.length}`);
    },
  };
  const s = setup(host);
  bridge = s.bridge;
  const game = s.game;
  bridge.attach(game.port);
  bridge.open();
  const outcome = bridge.hostCall('ADShowVideo', 'Coins');
  assert.deepEqual(outcome, { missing: false, failure: null });
  assert.deepEqual(seen, ['in Coins', 'delivered inside: 0']);
  assert.deepEqual(game.delivered, [
    ['ClientIdeMessage', 'callMsg', 'first'],
    ['ClientIdeMessage', 'callMsg', 'second'],
  ]);
});

test('calls that are not three strings are refused with a line naming them', () => {
  const { bridge, game } = setup({});
  bridge.attach(game.port);
  bridge.open();
  for (const args of [[1, 'callMsg', 'x'], ['R', null, 'x'], ['R', 'callMsg', 5], ['R', 'callMsg', { a: 1 }], []]) bridge.call(...args);
  bridge.call('R', 'hideNavite', undefined);
  bridge.call('R', 'hideNavite', null);
  assert.deepEqual(game.delivered, [['R', 'hideNavite'], ['R', 'hideNavite']]);
  assert.equal(game.log.length, 5);
  assert.ok(game.log.every((l) => l.startsWith('host bridge: ')), game.log.join('\n'));
  assert.match(game.log[2], /"callMsg"\): the text must be a string, not number/);
});

test('host objects that fail: each outcome names the method, and the game goes on', async () => {
  let clock = 0;
  const rejected = [];
  const host = {
    throws() { throw new Error('boom'); },
    throwsJunk() { throw { toString() { throw new Error('no'); } }; },
    returns() { return 42; },
    slow() { clock += 250; },
    async later() { throw new Error('async boom'); },
    fine() {},
    notAFunction: 'text',
  };
  const { bridge, game } = setup(host, { now: () => clock });
  bridge.attach(game.port);
  bridge.open();
  const cases = [
    ['throws', { missing: false, failure: /^TankGameHost\.throws threw: boom$/ }],
    ['throwsJunk', { missing: false, failure: /^TankGameHost\.throwsJunk threw: an unprintable value$/ }],
    ['returns', { missing: false, failure: /^TankGameHost\.returns returned a number/ }],
    ['returns', { missing: false, failure: null }], // said once per method
    ['slow', { missing: false, failure: /^TankGameHost\.slow kept the game waiting 250 ms$/ }],
    ['later', { missing: false, failure: null }],
    ['fine', { missing: false, failure: null }],
    ['notAFunction', { missing: true, failure: null }],
    ['absent', { missing: true, failure: null }],
  ];
  for (const [method, want] of cases) {
    const got = bridge.hostCall(method, 'x');
    assert.equal(got.missing, want.missing, method);
    if (want.failure === null) assert.equal(got.failure, null, method);
    else assert.match(got.failure, want.failure, method);
  }
  process.on('unhandledRejection', (e) => rejected.push(e));
  await new Promise((r) => setTimeout(r, 10));
  assert.deepEqual(rejected, [], 'an async host failure never reaches the page');
  assert.ok(game.log.some((l) => l === 'host (page): TankGameHost.later failed: async boom'), game.log.join('\n'));
});

test('the host object is looked up at each call, under its own name', () => {
  const global = {};
  const bridge = createTankgameBridge({ global, hostName: 'MyHost', log: () => {} });
  assert.equal(bridge.hostPresent(), false);
  global.MyHost = { ADShowAlert() {} };
  assert.equal(bridge.hostPresent(), true);
  assert.equal(bridge.hostCall('ADShowAlert', 'hi').missing, false);
  delete global.MyHost;
  assert.match(bridge.hostCall('ADShowAlert', 'hi').failure, /no host object MyHost/);
  assert.equal(createTankgameBridge({ global: { TankGameHost: 'x' } }).hostPresent(), false, 'a string is no host');
});

test('host names are JavaScript identifiers', () => {
  for (const ok of ['TankGameHost', '_h', '$host2']) assert.ok(isIdentifier(ok), ok);
  for (const bad of ['', '1host', 'a.b', 'a b', 'a-b', "x'];alert(1)//", null]) assert.ok(!isIdentifier(bad), String(bad));
});
