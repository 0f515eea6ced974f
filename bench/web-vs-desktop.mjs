// The browser build beside the desktop build on this machine:
//   page load to the first drawn frame (cold cache, loopback), download size (gzip -9),
//   level 20 at 1280x720 in headless Chromium (SwiftShader) against the window on llvmpipe,
//   and the headless battle speed of the module against the native program.
// node bench/web-vs-desktop.mjs [--native build/release/tankgame] [--web-dir build/web] [--runs N]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { startRun } from '../tools/web-runner/runner.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const argv = process.argv.slice(2);
const option = (name, fallback) => (argv.includes(name) ? argv[argv.indexOf(name) + 1] : fallback);
const nativeProgram = path.resolve(option('--native', path.join(repo, 'build/release/tankgame')));
const webDir = path.resolve(option('--web-dir', path.join(repo, 'build/web')));
const runs = Number(option('--runs', 3));
const resources = path.join(repo, 'resources');

function collect(program, args, env = process.env) {
  return new Promise((resolve) => {
    const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'ignore'], env });
    let out = '';
    child.stdout.on('data', (d) => (out += d));
    child.on('close', (code) => resolve({ code, lines: out.split('\n').filter(Boolean) }));
  });
}
const last = (r) => JSON.parse(r.lines.at(-1));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const web = (args) => collect(path.join(repo, 'tools/tankgame-web'), ['--web-dir', webDir, ...args]);

// Download size: what the page fetches on a first visit, compressed as a server would.
function downloadSize() {
  let raw = 0;
  let packed = 0;
  for (const name of fs.readdirSync(webDir)) {
    const file = path.join(webDir, name);
    if (!fs.statSync(file).isFile() || /^(CMakeCache|build\.ninja|cmake_install|compile_commands)/.test(name)) continue;
    if (!/\.(html|js|wasm|data|webmanifest|json|png)$/.test(name)) continue;
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

// Navigation to the module's first drawn frame, with a fresh profile (cold cache) each time.
async function firstFrame() {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    let t0 = 0;
    const run = await startRun({
      args: ['--scene', 'MainScene'],
      webDir,
      out: () => {},
      err: () => {},
      beforeStart: async () => {
        t0 = performance.now();
      },
    });
    await run.ready;
    times.push((performance.now() - t0) / 1000);
    await run.browser.close();
    await run.exited;
  }
  return median(times);
}

async function windowFrames() {
  const args = ['--level', '20', '--autoplay', '--seed', '1', '--upgrades', 'max', '--size', '1280x720', '--frames', '1800'];
  const desktop = await collect(nativeProgram, [...args, '--no-vsync', '--resources', resources], {
    ...process.env,
    SDL_VIDEODRIVER: process.env.SDL_VIDEODRIVER || 'offscreen',
  });
  const browser = await web(['--window', ...args]);
  const report = (r) => r.lines.map((l) => JSON.parse(l)).find((j) => j.mode === 'window');
  return { desktop: report(desktop), browser: report(browser) };
}

async function battleSpeed() {
  const rows = [];
  for (const level of [1, 10, 20]) {
    const n = [];
    const w = [];
    for (let seed = 1; seed <= 3; ++seed) {
      const args = ['--level', String(level), '--autoplay', '--seed', String(seed)];
      const a = last(await collect(nativeProgram, ['--headless', '--resources', resources, ...args]));
      const b = last(await web(args));
      n.push(a.sim_seconds / a.cpu_seconds);
      w.push(b.sim_seconds / b.cpu_seconds);
    }
    rows.push({ level, native: median(n), web: median(w) });
  }
  return rows;
}

const size = downloadSize();
console.log(`download: ${(size.raw / 1e6).toFixed(1)} MB, ${(size.packed / 1e6).toFixed(1)} MB gzip -9 (target <= 15 MB)`);
console.log(`page load to the first frame, cold: ${(await firstFrame()).toFixed(2)} s median of ${runs} (target <= 3 s)`);
const frames = await windowFrames();
if (frames.desktop && frames.browser) {
  const ratio = frames.browser.mean_work_ms / frames.desktop.mean_work_ms;
  console.log(
    `level 20, 1280x720: desktop (llvmpipe) mean frame ${frames.desktop.mean_frame_ms.toFixed(2)} ms, work ${frames.desktop.mean_work_ms.toFixed(2)} ms; ` +
      `browser (SwiftShader) mean frame ${frames.browser.mean_frame_ms.toFixed(2)} ms, work ${frames.browser.mean_work_ms.toFixed(2)} ms: ${ratio.toFixed(2)}x (target <= 1.5x)`,
  );
} else {
  console.log(`level 20 window: no timing report (desktop ${!!frames.desktop}, browser ${!!frames.browser})`);
}
for (const row of await battleSpeed())
  console.log(`headless level ${row.level}: native ${row.native.toFixed(0)}x real time, browser ${row.web.toFixed(0)}x: ${(row.web / row.native).toFixed(2)} of native (target >= 0.5)`);
