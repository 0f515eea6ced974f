// Runs the built page in headless Chromium: serves it on loopback, hands the module its command
// line and test hooks, and relays what it prints. Used by the tankgame-web command and by the
// browser tests, which also get the page to send touches through.

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');

// One origin for every run, whatever port the server gets: browser storage is kept per origin,
// so a saved game in a profile folder is found again. Chromium counts *.localhost as secure,
// which service workers and persistent storage need.
export const ORIGIN_HOST = 'tankgame.localhost';

// Where the module keeps its saved game in the browser: the default data folder of a program
// whose home is emscripten's.
export const WEB_SAVE_DIR = '/home/web_user/.local/share/tankgame';

// Where the module writes the picture it then hands over instead.
const WEB_SCREENSHOT = '/tmp/tankgame-web-screenshot.png';

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

export function findChromium(env = process.env) {
  if (env.TANKGAME_CHROMIUM) {
    if (!fs.existsSync(env.TANKGAME_CHROMIUM))
      throw new Error(`TANKGAME_CHROMIUM=${env.TANKGAME_CHROMIUM} does not exist`);
    return env.TANKGAME_CHROMIUM;
  }
  for (const dir of (env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir || '.', name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(
    'no chromium on PATH: install Debian\'s chromium (scripts/bootstrap --web) or set TANKGAME_CHROMIUM',
  );
}

export function defaultWebDir(env = process.env) {
  return env.TANKGAME_WEB_DIR || path.join(repoRoot, 'build', 'web');
}

// A static server for one folder. Only files inside it are served; anything else is a 404.
export function serveFolder(root) {
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    let file;
    try {
      file = fs.realpathSync(path.join(base, path.normalize(name)));
    } catch {
      response.writeHead(404).end();
      return;
    }
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

export function chromiumArgs(port, { root = process.getuid?.() === 0 } = {}) {
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    `--host-resolver-rules=MAP ${ORIGIN_HOST} 127.0.0.1:${port}`,
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
    '--disable-default-apps',
    '--disable-extensions',
    '--no-default-browser-check',
    '--autoplay-policy=no-user-gesture-required',
    // A run in the background must keep its frames coming as a visible page would.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (root) args.push('--no-sandbox');
  return args;
}

// page: the game's page, or our host page ("host/index.html", with its options in hostOptions).
// hostName: the page's host object (its "host" parameter).
export function pageAddress(gameArgs, { page = 'index.html', hostOptions = '', hostName } = {}) {
  const fragment = hostOptions ? `#${hostOptions}` : '';
  const host = hostName === undefined ? '' : `&host=${encodeURIComponent(hostName)}`;
  return `http://${ORIGIN_HOST}/${page}?args=${encodeURIComponent(JSON.stringify(gameArgs))}${host}${fragment}`;
}

// Adds what the module needs in its own file system to the parsed options' game arguments.
export function moduleArguments(options, gameArgs) {
  const args = [...gameArgs];
  const files = {};
  if (options.session !== undefined) {
    const file = path.resolve(options.session);
    files[file] = fs.readFileSync(file, 'utf8');
    args.push('--session', file);
  }
  if (options.dataDir !== undefined && !options.window) args.push('--data-dir', WEB_SAVE_DIR);
  if (options.screenshot !== undefined) args.push('--screenshot', WEB_SCREENSHOT);
  return { args, files };
}

// Starts one run. Returns { page, browser, exited } where exited resolves to
// { code, screenshot (Buffer or null) } once the module exits, hands over its picture, or fails.
export async function startRun({
  args,
  files = {},
  webDir = defaultWebDir(),
  dataDir,
  size = { width: 540, height: 960 },
  out = (line) => process.stdout.write(line + '\n'),
  err = (line) => process.stderr.write(line + '\n'),
  timeoutSeconds = Number(process.env.TANKGAME_WEB_TIMEOUT || 1800),
  beforeStart,
  page: pagePath = 'index.html',
  hostOptions = '',
  hostName,
}) {
  if (!fs.existsSync(path.join(webDir, 'index.html')))
    throw new Error(`no browser build in ${webDir}: build it with cmake --preset web && cmake --build --preset web`);
  const executablePath = findChromium();
  const server = await serveFolder(webDir);
  const port = server.address().port;
  let profile = dataDir;
  let ownProfile = false;
  if (profile === undefined) {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tankgame-web-'));
    ownProfile = true;
  } else {
    fs.mkdirSync(profile, { recursive: true });
  }

  let browser;
  try {
    browser = await puppeteer.launch({
      executablePath,
      headless: true,
      userDataDir: profile,
      args: chromiumArgs(port),
      defaultViewport: { ...size, deviceScaleFactor: 1, hasTouch: true, isMobile: false },
      protocolTimeout: timeoutSeconds * 1000,
    });
  } catch (e) {
    server.close();
    if (ownProfile) fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }

  let settle;
  const result = new Promise((resolve) => (settle = resolve));
  let settled = false;
  const finish = (outcome) => {
    if (settled) return;
    settled = true;
    settle(outcome);
  };

  const page = (await browser.pages())[0] ?? (await browser.newPage());
  await page.exposeFunction('__tankgameOut', (line) => out(String(line)));
  await page.exposeFunction('__tankgameErr', (line) => {
    const text = String(line);
    err(text);
    // The page's own message in place of the game: the module will not run.
    if (text.startsWith('page: ')) finish({ code: 3, screenshot: null });
  });
  await page.exposeFunction('__tankgameExit', (code) => finish({ code: Number(code) | 0, screenshot: null }));
  let readySeen;
  const ready = new Promise((resolve) => (readySeen = resolve));
  await page.exposeFunction('__tankgameReady', () => readySeen());
  await page.exposeFunction('__tankgameScreenshot', (base64) =>
    finish({ code: 0, screenshot: Buffer.from(String(base64), 'base64') }),
  );
  await page.evaluateOnNewDocument((hookFiles) => {
    window.tankgameHooks = {
      out: (line) => window.__tankgameOut(line),
      err: (line) => window.__tankgameErr(line),
      exit: (code) => window.__tankgameExit(code),
      ready: () => window.__tankgameReady(),
      screenshot: (base64) => window.__tankgameScreenshot(base64),
      files: hookFiles,
    };
  }, files);
  page.on('pageerror', (e) => err(`browser: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') err(`browser: ${m.text()}`);
  });
  page.on('error', (e) => finish({ code: 3, screenshot: null, failure: `the page crashed: ${e.message}` }));
  browser.on('disconnected', () => finish({ code: 3, screenshot: null, failure: 'the browser went away' }));
  const timer = setTimeout(
    () => finish({ code: 3, screenshot: null, failure: `no exit after ${timeoutSeconds} s` }),
    timeoutSeconds * 1000,
  );
  if (beforeStart) await beforeStart(page);
  const loaded = page.goto(pageAddress(args, { page: pagePath, hostOptions, hostName }), { waitUntil: 'load', timeout: timeoutSeconds * 1000 });
  loaded.catch((e) => finish({ code: 3, screenshot: null, failure: `the page did not load: ${e.message}` }));

  const exited = result.then(async (outcome) => {
    clearTimeout(timer);
    if (outcome.failure) err(`tankgame-web: ${outcome.failure}`);
    // IndexedDB commits after the game's write returns: let the last writes land before the
    // browser goes, as a player's closed tab would.
    if (!outcome.failure) {
      const idle = await page
        .evaluate(
          () =>
            window.Module?.tankgameStore?.idle?.() &&
            Promise.race([window.Module.tankgameStore.idle(), new Promise((r) => setTimeout(() => r('timed out'), 10000))]),
        )
        .catch(() => undefined);
      if (idle && idle !== 'ok') err(`tankgame-web: the saved game's last writes: ${idle}`);
    }
    await browser.close().catch(() => {});
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    // Chromium may still be writing its profile as it goes; a leftover temp folder fails nothing.
    if (ownProfile) {
      try {
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch (e) {
        err(`tankgame-web: ${profile} is left behind (${e.code})`);
      }
    }
    return outcome;
  });
  return { page, browser, exited, ready, port };
}
