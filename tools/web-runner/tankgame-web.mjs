// tools/tankgame-web: the native headless runner's command line, run in the browser build.
import fs from 'node:fs';
import path from 'node:path';

import { EXIT, OptionError, USAGE, parseOptions } from './options.mjs';
import { defaultWebDir, moduleArguments, startRun } from './runner.mjs';

async function main(argv) {
  let parsed;
  try {
    parsed = parseOptions(argv);
  } catch (e) {
    if (!(e instanceof OptionError)) throw e;
    process.stderr.write(`${e.message}\nRun with --help for more information.\n`);
    return e.code;
  }
  const { options, gameArgs } = parsed;
  if (options.help) {
    process.stdout.write(USAGE + '\n');
    return EXIT.success;
  }
  let module;
  try {
    module = moduleArguments(options, gameArgs);
  } catch (e) {
    process.stderr.write(`session ${options.session}: cannot be read (${e.code || e.message})\n`);
    return EXIT.fileError;
  }
  let run;
  try {
    run = await startRun({
      args: module.args,
      files: module.files,
      webDir: options.webDir ?? defaultWebDir(),
      dataDir: options.dataDir,
      size: options.size,
    });
  } catch (e) {
    process.stderr.write(`tankgame-web: ${e.message}\n`);
    return 2;
  }
  // A stopped runner takes its browser along.
  for (const signal of ['SIGINT', 'SIGTERM']) {
    process.once(signal, () => {
      run.browser.close().finally(() => process.exit(signal === 'SIGINT' ? 130 : 143));
    });
  }
  const outcome = await run.exited;
  if (outcome.screenshot && options.screenshot !== undefined) {
    const file = path.resolve(options.screenshot);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, outcome.screenshot);
  }
  return outcome.code;
}

const code = await main(process.argv.slice(2));
// Let stdout drain before leaving: a pipe reader must get every line.
process.stdout.write('', () => process.exit(code));
