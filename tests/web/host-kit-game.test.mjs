// The contract tester's scripted host against the game in headless Chromium: one page load,
// the host object switching its fault class between rewarded videos (twice, fail, malformed,
// none, late, never), the wallet read from the snapshots and the tester's verdict on the
// commands the game sent. Needs build/web (cmake --preset web).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

import { defaultWebDir, startRun } from '../../tools/web-runner/runner.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const kit = path.join(here, '../../web/host');
const webDir = defaultWebDir();
const missing = fs.existsSync(path.join(webDir, 'host', 'tester.js'))
  ? false
  : `no browser build with the host kit in ${webDir} (cmake --preset web && cmake --build --preset web)`;

// Runs in the page before its own scripts: the kit's files, then the scripted host as the
// page's host object.
function installTester(sources) {
  for (const source of sources) (0, eval)(source);
  window.TankGameHost = window.TankGameContractTester.scriptedHost({ lateMs: 1500 });
}

// Each step: the fault set when the previous snapshot is seen, the clicks of one free-coins
// video, and the coins the wallet must hold at the step's snapshot.
const steps = [
  { fault: 'twice', close: false, coins: 2000 },
  { fault: 'fail', close: true, coins: 2000 },
  { fault: 'malformed', close: true, coins: 2000 }, // an empty callMsg: the video keeps waiting
  { fault: 'none', close: false, coins: 4000 },
  { fault: 'late', close: true, coins: 6000, wait: 2.5 }, // paid after the dialog closed
  { fault: 'never', close: true, coins: 6000 },
];

test('the scripted host of the contract tester against the game', { skip: missing }, async (t) => {
  const lines = [{ t: 0, do: 'screen', w: 540, h: 960 }, { t: 7, do: 'snapshot', label: 'menu' }];
  let at = 7;
  for (const s of steps) {
    lines.push({ t: at + 0.5, do: 'click', find: 'coinsBtn' }, { t: at + 1.5, do: 'click', find: 'freeBtn' });
    if (s.close) lines.push({ t: at + 2.5, do: 'click', find: 'noBtn' });
    at += 3 + (s.wait ?? 0);
    lines.push({ t: at, do: 'snapshot', label: s.fault });
  }
  lines.push({ t: at + 2, do: 'quit' });

  const file = '/tests/host-kit.jsonl';
  const snaps = [];
  const err = [];
  let run;
  let verdict;
  const sources = ['contract.js', 'tester.js'].map((f) => fs.readFileSync(path.join(kit, f), 'utf8'));
  run = await startRun({
    args: ['--session', file, '--lang', 'en', '--clock', '2025-06-01T12:00:00Z'],
    files: { [file]: lines.map((l) => JSON.stringify(l)).join('\n') + '\n' },
    webDir,
    timeoutSeconds: at + 120,
    out: (line) => {
      if (!line.startsWith('{')) return;
      const snap = JSON.parse(line);
      if (!('snapshot' in snap)) return;
      snaps.push(snap);
      const next = steps[steps.findIndex((s) => s.fault === snap.snapshot) + 1];
      if (snap.snapshot === 'menu' || next) {
        const fault = snap.snapshot === 'menu' ? steps[0].fault : next.fault;
        run.page.evaluate((f) => { window.TankGameHost.fault = f; }, fault).catch((e) => err.push(String(e)));
      } else {
        verdict = run.page.evaluate(() => ({
          rows: window.TankGameContractTester.gameVerdict(window.TankGameHost),
          calls: window.TankGameHost.calls.length,
        }));
      }
    },
    err: (line) => err.push(line),
    beforeStart: (page) => page.evaluateOnNewDocument(installTester, sources),
  });
  const outcome = await run.exited;
  assert.equal(outcome.code, 0, err.slice(-5).join('\n'));
  const byLabel = Object.fromEntries(snaps.map((s) => [s.snapshot, s]));

  await t.test('each fault class of the host pays what the contract says', () => {
    assert.equal(byLabel.menu?.wallet.Coins, 0);
    for (const s of steps) assert.equal(byLabel[s.fault]?.wallet.Coins, s.coins, s.fault);
  });
  await t.test('the tester\'s verdict on the game: commands of the contract, one outcome per video', async () => {
    assert.ok(verdict, 'the verdict was read before the page closed');
    const v = await verdict;
    assert.ok(v.calls > 20, `${v.calls} commands recorded`);
    assert.deepEqual(v.rows.filter((r) => r.result !== 'pass'), []);
  });
});
