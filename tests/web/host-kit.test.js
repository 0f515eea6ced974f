// The web host kit: its copy of the host contract against docs/host-contract.md, and the
// contract tester against a conformant host and against broken ones, each fault named.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const contract = require('../../web/host/contract.js');
const tester = require('../../web/host/tester.js');

const doc = fs.readFileSync(path.join(__dirname, '../../docs/host-contract.md'), 'utf8');

// The rows of the document's command and answer tables, as its own test reads them.
function documentRows() {
  const rows = { commands: new Map(), answers: new Map() };
  let section = null;
  for (const line of doc.split('\n')) {
    if (line.startsWith('#')) {
      section = line === '## Commands' ? 'sent' : line === '### Vocabulary without a sender' ? 'unsent'
        : line === '## Answers' ? 'answers' : null;
      continue;
    }
    if (!section || !line.startsWith('|')) continue;
    const cells = line.slice(1).split(/(?<!\\)\|/).map((c) => c.trim().replace(/\\\|/g, '|'));
    const code = (c) => (c === '(empty)' || c === '(none)' ? '' : /^`[^`]*`$/.test(c) ? c.slice(1, -1) : null);
    const method = code(cells[0]);
    if (!method || cells.length < 4) continue;
    const row = { method, form: code(cells[1]), example: code(cells[2]) };
    if (section === 'answers') {
      row.takesText = cells[1] !== '(none)';
      rows.answers.set(method, row);
    } else {
      row.sent = section === 'sent';
      row.answers = [...cells[4].matchAll(/`([^`]*)`/g)].map((m) => m[1]).sort();
      rows.commands.set(method, row);
    }
  }
  return rows;
}

test('the kit knows every command and answer of the document, in the same forms', () => {
  const rows = documentRows();
  assert.ok(rows.commands.size > 20 && rows.answers.size > 10);
  assert.deepStrictEqual(contract.commands.map((c) => c.method).sort(), [...rows.commands.keys()].sort());
  assert.deepStrictEqual(contract.answers.map((a) => a.method).sort(), [...rows.answers.keys()].sort());
  for (const c of contract.commands) {
    const row = rows.commands.get(c.method);
    assert.deepStrictEqual({ form: c.form, sent: c.sent, answers: [...c.answers].sort(), example: c.example },
      { form: row.form, sent: row.sent, answers: row.answers, example: row.example }, c.method);
    assert.ok(contract.fits(c.form, c.example), c.method);
  }
  for (const a of contract.answers) {
    const row = rows.answers.get(a.method);
    assert.deepStrictEqual({ form: a.form, takesText: a.takesText }, { form: row.form, takesText: row.takesText }, a.method);
    assert.ok(contract.fits(a.form, row.example), a.method);
  }
});

// A host that answers the way the contract asks, at once and from inside the command.
function goodHost(deliver) {
  const host = {};
  for (const c of contract.commands) if (c.sent) host[c.method] = () => {};
  const R = 'ClientIdeMessage';
  host.onChannelInfo = () => deliver(R, 'callChannel', '{"channelName":"test"}');
  host.CustomizeImg = (slot) => deliver(R, 'callImgArr', slot + '_QEL_');
  host.YinSiZhengCeVal = () => deliver(R, 'callYSVal', 'policy');
  host.TestADShowVideo = () => setTimeout(() => deliver(R, 'callMsg', 'success'), 5);
  host.ADShowVideo = () => deliver(R, 'callFail', 'no fill');
  host.onReqOperate = () => deliver(R, 'callAcceptOperate', 'Random props');
  return host;
}

const quick = { timeoutMs: 150, videoTimeoutMs: 150, settleMs: 10, listen: () => {} };

test('a conformant host passes every check', async () => {
  const result = await tester.checkHost(goodHost, quick);
  assert.deepStrictEqual(result.rows.filter((r) => r.result !== 'pass'), []);
  assert.ok(result.passed);
});

// Each broken host is the good one with one fault; the tester must name it on its check.
const broken = [
  { name: 'answers a video through the wrong method', check: 'rewarded video',
    fault: /answered through the wrong method callYSVal/,
    patch: (h, d) => { h.TestADShowVideo = () => d('ClientIdeMessage', 'callYSVal', 'success'); } },
  { name: 'never answers a channel request', check: ['channel options', 'two channel requests, two answers'], fault: /never answered onChannelInfo/,
    patch: (h) => { h.onChannelInfo = () => {}; } },
  { name: 'sends a picture answer without its slot', check: ['start picture (slot 1)', 'loading picture (slot 2)', 'menu picture (slot 3)'],
    fault: /picture answer without its slot/,
    patch: (h, d) => { h.CustomizeImg = () => d('ClientIdeMessage', 'callImgArr', '_QEL_'); } },
  { name: 'answers to the wrong entity', check: 'policy text', fault: /wrong receiver entity "GameRoot"/,
    patch: (h, d) => { h.YinSiZhengCeVal = () => d('GameRoot', 'callYSVal', 'policy'); } },
  { name: 'answers a video twice', check: 'mini-game video', fault: /answered twice/,
    patch: (h, d) => { h.ADShowVideo = () => { d('ClientIdeMessage', 'callMsg', 'ok'); d('ClientIdeMessage', 'callMsg', 'ok'); }; } },
  { name: 'sends channel options that are no JSON', check: ['channel options', 'two channel requests, two answers'], fault: /not a JSON object/,
    patch: (h, d) => { h.onChannelInfo = () => d('ClientIdeMessage', 'callChannel', '{oops}'); } },
  { name: 'throws on a command', check: 'onVibrateShort', fault: /onVibrateShort threw: "no vibrator"/,
    patch: (h) => { h.onVibrateShort = () => { throw new Error('no vibrator'); }; } },
  { name: 'lacks a command', check: 'ADShowQuit', fault: /has no method ADShowQuit/,
    patch: (h) => { delete h.ADShowQuit; } },
];

for (const b of broken) {
  test(`a host that ${b.name} fails, the fault named`, async () => {
    const result = await tester.checkHost((deliver) => {
      const h = goodHost(deliver);
      b.patch(h, deliver);
      return h;
    }, quick);
    assert.strictEqual(result.passed, false);
    const failed = result.rows.filter((r) => r.result === 'fail');
    assert.deepStrictEqual(failed.map((r) => r.check), [].concat(b.check), tester.table(failed).join('\n'));
    for (const r of failed) assert.match(r.fault, b.fault);
  });
}

// Our own simulated host (web/host/host.js) keeps the contract, and each of its fault switches
// is caught and named.
const { createSimHost } = require('../../web/host/host.js');
const ourHost = (faults) => (deliver) =>
  createSimHost({ deliver, faults, videoSeconds: 0.02, operateChance: 0, log: () => {} });

test('our simulated host passes every check', async () => {
  const result = await tester.checkHost(ourHost({}), quick);
  assert.deepStrictEqual(result.rows.filter((r) => r.result !== 'pass'), []);
});

const switches = [
  { faults: { twice: true }, fault: /answered twice/ },
  { faults: { never: true }, fault: /never answered/ },
  { faults: { lateMs: 250 }, fault: /answered late/ },
];
for (const s of switches) {
  test(`our simulated host with ${JSON.stringify(s.faults)} fails every check that waits for an answer`, async () => {
    const result = await tester.checkHost(ourHost(s.faults), quick);
    const waited = tester.hostCases().filter((c) => c.expect === 'one').map((c) => c.name);
    const failed = result.rows.filter((r) => r.result === 'fail');
    assert.deepStrictEqual(failed.map((r) => r.check), waited, tester.table(failed).join('\n'));
    for (const r of failed) assert.match(r.fault, s.fault, r.check);
  });
}

test('the scripted host answers with its fault class', async () => {
  const heard = (fault) => {
    const answers = [];
    const host = tester.scriptedHost({ fault, lateMs: 20, deliver: (e, m, t) => answers.push([m, t]) });
    host.TestADShowVideo('Coins');
    host.onChannelInfo('');
    host.CustomizeImg('2');
    host.onVibrateShort('');
    assert.deepStrictEqual(host.calls.map((c) => c[0]), ['TestADShowVideo', 'onChannelInfo', 'CustomizeImg', 'onVibrateShort']);
    return answers;
  };
  const good = [['callMsg', 'success'], ['callChannel', '{"channelName":"test","showExit":true}'], ['callImgArr', '2_QEL_']];
  assert.deepStrictEqual(heard('none'), good);
  assert.deepStrictEqual(heard('twice'), [good[0], good[0], good[1], good[1], good[2], good[2]]);
  assert.deepStrictEqual(heard('never'), []);
  assert.deepStrictEqual(heard('fail').map((a) => a[0]), ['callFail', 'callChannel', 'callImgArr']);
  const malformed = heard('malformed');
  assert.deepStrictEqual(malformed.map((a) => a[0]), ['callMsg', 'callChannel', 'callImgArr']);
  for (const [method, text] of malformed) {
    assert.ok(tester.answerFaults({ entity: 'ClientIdeMessage', method, text }, [method], '2').length > 0, method);
  }
  const late = heard('late');
  assert.deepStrictEqual(late, []);
  await new Promise((r) => setTimeout(r, 60));
  assert.deepStrictEqual(late, good);
});

test('the game verdict counts one outcome per video and commands of the contract', () => {
  const host = tester.scriptedHost({ fault: 'twice', deliver: () => {} });
  host.TestADShowVideo('Coins');
  host.ADShowAlert('Got 200 coins');
  host.ADShowAlert('Got 200 coins');
  host.onReqOperate('9');
  const rows = tester.gameVerdict(host);
  assert.deepStrictEqual(rows.map((r) => r.result), ['fail', 'fail']);
  assert.match(rows[0].fault, /onReqOperate "9"/);
  assert.match(rows[1].fault, /shown 2 times/);
});
