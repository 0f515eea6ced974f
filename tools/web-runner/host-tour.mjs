// Plays the game's loop in headless Chromium against our host page (web/host/) and saves a
// picture of the whole page (the game and the host's own screens) at each step: the launch,
// the menu, a reward video, the wheel, a battle, the lucky bag and the win panel's ad card.
//   node tools/web-runner/host-tour.mjs [--size 540x960] [--lang en|zh] [--out docs]
// Prints each picture's path and what the game showed then.
import fs from 'node:fs';
import path from 'node:path';

import { defaultWebDir, repoRoot, startRun } from './runner.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
}
const [width, height] = option('size', '540x960').split('x').map(Number);
const lang = option('lang', 'en');
const outDir = path.resolve(option('out', path.join(repoRoot, 'docs')));
if (!(width > 0 && height > 0) || !['en', 'zh'].includes(lang)) {
  console.error('usage: host-tour.mjs [--size WxH] [--lang en|zh] [--out DIR]');
  process.exit(2);
}

// shot:<name> snapshots are the pictures. Times are real seconds of the window's session.
const lines = [
  { t: 0, do: 'screen', w: width, h: height },
  { t: 1.5, do: 'snapshot', label: 'shot:launch' },
  { t: 2, do: 'click', find: 'enterBtn' },
  { t: 10, do: 'snapshot', label: 'shot:menu' },
  { t: 10.5, do: 'click', find: 'coinsBtn' },
  { t: 11.5, do: 'click', find: 'freeBtn' },
  { t: 13.5, do: 'snapshot', label: 'shot:video' },
  { t: 19, do: 'snapshot', label: 'paid' },
  { t: 19.5, do: 'click', find: 'turnBtn' },
  { t: 20.5, do: 'click', find: 'coinDrawBtn' },
  { t: 22, do: 'snapshot', label: 'shot:wheel' },
  { t: 27, do: 'click', find: 'getBtn' },
  { t: 28, do: 'click', find: 'closeBtn' },
  // The next operate request (the battle's, a second in) is answered with the lucky bag.
  { t: 28.5, do: 'hostauto', channel: {}, operate: 'Random props' },
  { t: 29, do: 'click', find: 'playBtn' },
  { t: 30, do: 'click', find: 'Level1' },
  { t: 35.5, do: 'snapshot', label: 'shot:luckybag' },
  { t: 36, do: 'hostauto', channel: {}, video: 'success', operate: 'none' },
  ...[0, 1, 2, 3, 4, 5, 6].map((i) => ({ t: 36.2 + i * 0.3, do: 'click', find: 'openBtn' })),
  { t: 40, do: 'snapshot', label: 'bag over' },
  { t: 41, do: 'click', find: 'getBtn' },
  { t: 50, do: 'snapshot', label: 'shot:battle' },
  // Until the autopilot has won and the win panel shows its ad card.
  ...Array.from({ length: 70 }, (_, i) => ({ t: 52 + i * 2, do: 'snapshot', label: 'battle' })),
  { t: 200, do: 'quit' },
];

const file = '/tests/tour.jsonl';
const webDir = defaultWebDir();
let run;
let pending = Promise.resolve();
let won = false;
const shots = [];
run = await startRun({
  args: ['--session', file, '--lang', lang, '--autoplay', '--seed', '3', '--clock', '2025-06-01T12:00:00Z'],
  files: { [file]: lines.map((l) => JSON.stringify(l)).join('\n') + '\n' },
  webDir,
  size: { width, height },
  page: 'host/index.html',
  hostOptions: 'video=4&operate=0',
  timeoutSeconds: 400,
  err: () => {},
  out: (line) => {
    if (!line.startsWith('{')) return;
    const snap = JSON.parse(line);
    if (!('snapshot' in snap)) return;
    const panels = (snap.panels ?? []).filter((p) => p.active).map((p) => p.name);
    console.error(`${snap.snapshot}: ${snap.scene}, coins ${snap.wallet?.Coins}, panels ${panels.join(' ')}`);
    const take = (name) => {
      const target = path.join(outDir, `screenshot-web-host-${name}-${lang}-${width}x${height}.png`);
      pending = pending.then(() => run.page.screenshot({ path: target })).then(() => shots.push(target));
    };
    if (snap.snapshot.startsWith('shot:')) take(snap.snapshot.slice(5));
    // The win panel with its ad card, whenever the autopilot gets there.
    if (!won && panels.includes('WinPanel')) {
      won = true;
      pending = pending.then(() => new Promise((r) => setTimeout(r, 2500)));
      take('win');
      pending = pending.then(() => run.browser.close());
    }
  },
});
await run.exited;
await pending.catch(() => {});
for (const s of shots) console.log(s);
