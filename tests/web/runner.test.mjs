// The runner against a stand-in page that speaks the module's interface: what goes in (the
// command line, the session file, the profile folder, touches) and what comes out (every
// printed line as printed, the exit code, the picture).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

import { startRun } from '../../tools/web-runner/runner.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const standin = path.join(here, '../fixtures/web/standin');
const command = path.join(here, '../../tools/tankgame-web');

function run(args) {
  const r = spawnSync(command, ['--web-dir', standin, ...args], { encoding: 'utf8' });
  return { code: r.status, lines: r.stdout.split('\n').slice(0, -1), stderr: r.stderr };
}

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'tankgame-web-test-'));
}

test('stdout holds exactly the lines the module printed, and the exit code is its own', () => {
  const r = run(['--level', '7', '--seed', '3', '--pref', 'lines=4', '--pref', 'exit=5', '--pref', 'stderr=warned']);
  assert.equal(r.code, 5, r.stderr);
  assert.deepEqual(r.lines, [
    JSON.stringify({ args: ['--headless', '--level', '7', '--seed', '3', '--pref', 'lines=4', '--pref', 'exit=5', '--pref', 'stderr=warned'] }),
    '{"line":0}',
    '',
    '{"label":"暂停 Paused"}',
    '{"line":3}',
  ]);
  assert.match(r.stderr, /^warned$/m);
});

test('a session file reaches the module at its absolute path, unchanged', () => {
  const dir = tempDir();
  const file = path.join(dir, 'round trip.jsonl');
  const text = '{"t": 0, "do": "snapshot", "label": "菜单"}\n// note\n\n{"t": 1, "do": "quit"}\n';
  fs.writeFileSync(file, text);
  const r = run(['--session', path.relative(process.cwd(), file)]);
  assert.equal(r.code, 0, r.stderr);
  assert.deepEqual(JSON.parse(r.lines[1]), { file, text });
  assert.deepEqual(JSON.parse(r.lines[0]).args, ['--headless', '--session', file]);
  fs.rmSync(dir, { recursive: true });
});

test('a session that cannot be read stops before the browser starts, as natively', () => {
  const r = run(['--session', '/nonexistent/s.jsonl']);
  assert.equal(r.code, 2);
  assert.deepEqual(r.lines, []);
  assert.match(r.stderr, /\/nonexistent\/s\.jsonl/);
});

test('a profile folder keeps the origin storage between runs; without one each run is fresh', () => {
  const profile = tempDir();
  const runs = (args) => JSON.parse(run(args).lines[1]).runs;
  assert.equal(runs(['--data-dir', profile]), 1);
  assert.equal(runs(['--data-dir', profile]), 2);
  assert.equal(run(['--pref', 'x=1']).lines.length, 1); // no storage line without a profile
  assert.equal(runs(['--data-dir', profile]), 3);
  fs.rmSync(profile, { recursive: true });
});

test('a window screenshot is saved as a PNG of the asked size', () => {
  const dir = tempDir();
  const file = path.join(dir, 'shots', 'menu.png');
  const r = run(['--window', '--screenshot', file, '--at', '1', '--size', '320x200']);
  assert.equal(r.code, 0, r.stderr);
  const png = fs.readFileSync(file);
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [320, 200]);
  fs.rmSync(dir, { recursive: true });
});

test('two fingers sent through the browser input reach the page as two touches at once', async () => {
  const lines = [];
  const run = await startRun({
    args: ['--pref', 'touches=2'],
    webDir: standin,
    size: { width: 540, height: 960 },
    out: (l) => lines.push(l),
    err: () => {},
  });
  await run.ready;
  const cdp = await run.page.createCDPSession();
  const first = { x: 100, y: 800, id: 0 };
  const second = { x: 450, y: 300, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first, second] });
  const { code } = await run.exited;
  assert.equal(code, 0);
  const touches = lines.slice(1).map((l) => JSON.parse(l));
  assert.equal(touches.length, 2);
  assert.deepEqual(touches.map((t) => [t.x, t.y, t.down]), [[100, 800, 1], [450, 300, 2]]);
  assert.notEqual(touches[0].touch, touches[1].touch);
});
