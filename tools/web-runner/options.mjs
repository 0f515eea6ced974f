// The command line of tools/tankgame-web: the headless runner's options that make sense in a
// browser, checked with the same rules and exit codes as the native command line (CLI11's), so
// a script that feeds both gets the same answer before anything starts.

export const EXIT = Object.freeze({
  success: 0,
  fileError: 2, // what the native runner returns for a session it cannot read
  conversion: 104,
  validation: 105,
  requires: 107,
  excludes: 108,
  extras: 109,
  argumentMismatch: 114,
});

export class OptionError extends Error {
  constructor(message, code) {
    super(message);
    this.code = code;
  }
}

const ISO_8601 =
  /^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?(Z|[+-]\d{2}:?\d{2})?$/;

function checkClock(text) {
  const m = ISO_8601.exec(text);
  if (!m) return false;
  const [y, mo, d, h, mi, s] = m.slice(1, 7).map((v) => Number(v ?? 0));
  if (mo < 1 || mo > 12 || h > 23 || mi > 59 || s > 60) return false;
  const days = new Date(Date.UTC(y, mo, 0)).getUTCDate();
  return d >= 1 && d <= days;
}

// A whole number; with bounds, checked the way CLI11's range validator does (on the text, so
// something that is no number is out of range too).
function wholeNumber(name, text, min, max) {
  const bounded = min !== undefined;
  if (!/^[+-]?\d+$/.test(text)) {
    if (bounded) throw new OptionError(`${name}: Value ${text} not in range ${min} to ${max}`, EXIT.validation);
    throw new OptionError(`Could not convert: ${name} = ${text}`, EXIT.conversion);
  }
  const n = Number(text);
  if (bounded && (n < min || n > max))
    throw new OptionError(`${name}: Value ${text} not in range ${min} to ${max}`, EXIT.validation);
  return n;
}

function positiveNumber(name, text) {
  const n = Number(text);
  if (text.trim() === '' || !Number.isFinite(n) || n <= 0)
    throw new OptionError(`${name}: Value ${text} is not a positive number`, EXIT.validation);
  return n;
}

function nonNegativeNumber(name, text) {
  const n = Number(text);
  if (text.trim() === '' || !Number.isFinite(n) || n < 0)
    throw new OptionError(`${name}: Value ${text} is not a non-negative number`, EXIT.validation);
  return n;
}

function upgrades(name, text) {
  if (text === 'start' || text === 'max') return text;
  if (/^\d+$/.test(text) && Number(text) <= 15) return text;
  throw new OptionError(`${name}: expected start, max or a level 0..15`, EXIT.validation);
}

function pref(name, text) {
  const eq = text.indexOf('=');
  if (eq <= 0) throw new OptionError(`${name}: expected KEY=VALUE`, EXIT.validation);
  return text;
}

function size(name, text) {
  const m = /^(\d+)x(\d+)$/.exec(text);
  if (!m || Number(m[1]) < 1 || Number(m[2]) < 1 || Number(m[1]) > 8192 || Number(m[2]) > 8192)
    throw new OptionError(`${name}: expected WxH such as 1280x720`, EXIT.validation);
  return { width: Number(m[1]), height: Number(m[2]) };
}

function oneOf(values) {
  return (name, text) => {
    if (!values.includes(text))
      throw new OptionError(`${name}: ${text} not in {${values.join(',')}}`, EXIT.validation);
    return text;
  };
}

const FLAG_VALUES = new Map([
  ['true', true], ['yes', true], ['on', true], ['1', true], ['enable', true],
  ['false', false], ['no', false], ['off', false], ['0', false], ['disable', false],
]);

// key: where the value goes; game: passed on to the module as given.
const OPTION_TABLE = {
  '--level': { key: 'level', game: true, parse: (n, t) => wholeNumber(n, t, 1, 20) },
  '--autoplay': { key: 'autoplay', game: true, flag: true },
  '--seed': { key: 'seed', game: true, parse: (n, t) => wholeNumber(n, t) },
  '--upgrades': { key: 'upgrades', game: true, parse: upgrades },
  '--pref': { key: 'prefs', game: true, parse: pref, repeat: true },
  '--lang': { key: 'lang', game: true, parse: oneOf(['zh', 'en']) },
  '--clock': {
    key: 'clock',
    game: true,
    parse: (n, t) => {
      if (!checkClock(t))
        throw new OptionError(
          `${n}: expected an ISO 8601 date and time such as 2025-06-01T08:00:00`,
          EXIT.validation,
        );
      return t;
    },
  },
  '--session': { key: 'session', parse: (n, t) => t },
  '--max-seconds': { key: 'maxSeconds', game: true, parse: positiveNumber },
  '--campaign': { key: 'campaign', game: true, flag: true },
  '--max-battles': {
    key: 'maxBattles',
    game: true,
    parse: (n, t) => {
      positiveNumber(n, t);
      if (!/^\+?\d+$/.test(t)) throw new OptionError(`Could not convert: ${n} = ${t}`, EXIT.conversion);
      return Number(t);
    },
  },
  '--log-level': { key: 'logLevel', game: true, parse: oneOf(['debug', 'info', 'warn', 'error']) },
  '--scene': { key: 'scene', game: true, parse: (n, t) => t },
  '--frames': {
    key: 'frames',
    game: true,
    parse: (n, t) => wholeNumber(n, t, 0, Number.MAX_SAFE_INTEGER),
  },
  '--data-dir': { key: 'dataDir', parse: (n, t) => t },
  '--window': { key: 'window', flag: true },
  '--screenshot': { key: 'screenshot', parse: (n, t) => t },
  '--at': { key: 'at', game: true, parse: nonNegativeNumber },
  '--at-real': { key: 'atReal', game: true, flag: true },
  '--size': { key: 'size', game: true, parse: size },
  '--web-dir': { key: 'webDir', parse: (n, t) => t },
  '--help': { key: 'help', flag: true },
};

export const USAGE = `Usage: tankgame-web [OPTIONS]

Runs the browser build (build/web) in headless Chromium and prints what the native
headless runner prints: summaries, snapshots, campaign lines. The exit code is the game's.

Options:
  --level N            play the battle of level number N (1..20)
  --autoplay           the autopilot drives the tank in every battle
  --seed S             seed of the shared random generator
  --upgrades start|max|N   upgrade levels stored before the battle
  --pref KEY=VALUE     store a value before the first frame (repeatable)
  --lang zh|en         language of the texts
  --clock ISO8601      local date and time the game starts at
  --session FILE       play a session file
  --max-seconds T      battle timeout in game seconds; for a session, real seconds at most
  --campaign           play a fresh installation until level 20 is won
  --max-battles N      campaign: battles before it gives up
  --scene NAME, --frames N, --log-level L   as the native runner
  --data-dir DIR       browser profile folder: the saved game lives there between runs
  --window             render for real (WebGL2 on SwiftShader) instead of headless
  --screenshot FILE --at S [--at-real] --size WxH
                       with --window: save a PNG at game time S and exit
  --web-dir DIR        the built page to serve (default: build/web of this checkout,
                       or $TANKGAME_WEB_DIR)
  --help               this text

Environment: TANKGAME_CHROMIUM (the browser; default: chromium on PATH),
TANKGAME_WEB_TIMEOUT (real seconds before a run that never ends is stopped; default 1800).`;

// "--name=value" as CLI11 reads it: the name, and the value given inline (or undefined).
function splitInline(arg) {
  const eq = arg.indexOf('=');
  if (!arg.startsWith('--') || eq <= 0) return { name: arg, inline: undefined };
  return { name: arg.slice(0, eq), inline: arg.slice(eq + 1) };
}

// Returns { options, gameArgs } or throws OptionError.
export function parseOptions(argv) {
  const options = { prefs: [] };
  const given = new Set();
  for (let i = 0; i < argv.length; ++i) {
    const { name, inline } = splitInline(argv[i]);
    const option = OPTION_TABLE[name];
    if (!option) {
      throw new OptionError(`The following argument was not expected: ${name}`, EXIT.extras);
    }
    if (given.has(name) && !option.repeat)
      throw new OptionError(`${name}: At Most 1 required but received 2`, EXIT.argumentMismatch);
    given.add(name);
    if (option.flag) {
      // As CLI11 reads --flag=value.
      if (inline !== undefined && !FLAG_VALUES.has(inline.toLowerCase()))
        throw new OptionError(`Could not convert: ${name} = ${inline}`, EXIT.conversion);
      options[option.key] = inline === undefined || FLAG_VALUES.get(inline.toLowerCase());
      continue;
    }
    let text = inline;
    if (text === undefined) {
      if (i + 1 >= argv.length || (argv[i + 1].startsWith('--') && argv[i + 1].length > 2))
        throw new OptionError(`${name}: 1 required TEXT missing`, EXIT.argumentMismatch);
      text = argv[++i];
    }
    const value = option.parse(name, text);
    if (option.repeat) options[option.key].push(value);
    else options[option.key] = value;
  }
  if (options.help) return { options, gameArgs: [] };

  if (options.maxBattles !== undefined && !options.campaign)
    throw new OptionError('--max-battles requires --campaign', EXIT.requires);
  if (options.campaign && options.session !== undefined)
    throw new OptionError('--session excludes --campaign', EXIT.excludes);
  for (const windowOnly of ['--screenshot', '--at', '--at-real', '--size']) {
    if (given.has(windowOnly) && !options.window)
      throw new OptionError(`${windowOnly} requires --window`, EXIT.requires);
  }
  if (options.screenshot !== undefined && options.at === undefined)
    throw new OptionError('--screenshot requires --at', EXIT.requires);
  if (options.window && options.campaign)
    throw new OptionError('--campaign excludes --window', EXIT.excludes);

  // The module sees the native command line, minus what only the browser needs.
  const gameArgs = options.window ? [] : ['--headless'];
  for (let i = 0; i < argv.length; ++i) {
    const { name, inline } = splitInline(argv[i]);
    const option = OPTION_TABLE[name];
    const value = option.flag ? undefined : inline ?? argv[++i];
    if (!option.game || (option.flag && !options[option.key])) continue;
    gameArgs.push(name);
    if (value !== undefined) gameArgs.push(value);
  }
  return { options, gameArgs };
}
