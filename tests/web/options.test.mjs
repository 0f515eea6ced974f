// The runner's command line is checked as the native one is: same rules, same exit codes, and
// the module gets the native command line back.
import assert from 'node:assert/strict';
import test from 'node:test';

import { EXIT, OptionError, parseOptions } from '../../tools/web-runner/options.mjs';

const rejected = [
  // argv, exit code, part of the message
  [['--level', '0'], EXIT.validation, 'not in range'],
  [['--level', '21'], EXIT.validation, 'not in range'],
  [['--level', 'one'], EXIT.validation, 'not in range'],
  [['--level'], EXIT.argumentMismatch, 'missing'],
  [['--level', '--autoplay'], EXIT.argumentMismatch, 'missing'],
  [['--level', '1', '--level', '2'], EXIT.argumentMismatch, 'At Most 1'],
    [['--seed', '1.5'], EXIT.conversion, 'Could not convert'],
  [['--upgrades', '16'], EXIT.validation, 'start, max or a level'],
  [['--upgrades', 'all'], EXIT.validation, 'start, max or a level'],
  [['--pref', 'TestCoins'], EXIT.validation, 'KEY=VALUE'],
  [['--pref', '=5'], EXIT.validation, 'KEY=VALUE'],
  [['--lang', 'fr'], EXIT.validation, 'not in'],
  [['--clock', '2025-13-01T08:00:00'], EXIT.validation, 'ISO 8601'],
  [['--clock', '2025-02-30T08:00:00'], EXIT.validation, 'ISO 8601'],
  [['--clock', 'tomorrow'], EXIT.validation, 'ISO 8601'],
  [['--max-seconds', '0'], EXIT.validation, 'positive'],
  [['--max-seconds', 'x'], EXIT.validation, 'positive'],
  [['--max-battles', '3'], EXIT.requires, 'requires --campaign'],
  [['--campaign', '--session', 's.jsonl'], EXIT.excludes, 'excludes --campaign'],
  [['--campaign', '--window'], EXIT.excludes, 'excludes --window'],
  [['--screenshot', 'a.png', '--at', '2'], EXIT.requires, 'requires --window'],
  [['--size', '540x960'], EXIT.requires, 'requires --window'],
  [['--window', '--screenshot', 'a.png'], EXIT.requires, 'requires --at'],
  [['--window', '--size', '540'], EXIT.validation, 'WxH'],
  [['--window', '--size', '0x960'], EXIT.validation, 'WxH'],
  [['--window', '--at', '-1'], EXIT.validation, 'non-negative'],
  [['--autoplay=maybe'], EXIT.conversion, 'Could not convert'],
  [['--sweep', '1-20'], EXIT.extras, 'not expected'],
  [['--resources', '/tmp'], EXIT.extras, 'not expected'],
  [['level', '1'], EXIT.extras, 'not expected'],
];

test('bad options end with the native exit code and a message naming the option', () => {
  for (const [argv, code, message] of rejected) {
    assert.throws(
      () => parseOptions(argv),
      (e) => e instanceof OptionError && e.code === code && e.message.includes(message),
      argv.join(' '),
    );
  }
});

const accepted = [
  // argv, what the module is started with
  [['--level', '1', '--autoplay', '--seed', '1'], ['--headless', '--level', '1', '--autoplay', '--seed', '1']],
  [['--level=20', '--upgrades', 'max'], ['--headless', '--level', '20', '--upgrades', 'max']],
  // As natively: a negative seed is taken, a flag reads =yes and =false.
  [['--seed', '-1', '--autoplay=yes'], ['--headless', '--seed', '-1', '--autoplay']],
  [['--autoplay=false', '--level', '2'], ['--headless', '--level', '2']],
  [
    ['--pref', 'TestBrawns=3', '--pref', 'Name=a=b', '--lang', 'zh'],
    ['--headless', '--pref', 'TestBrawns=3', '--pref', 'Name=a=b', '--lang', 'zh'],
  ],
  [['--clock', '2025-06-01T08:00:00+02:00', '--max-seconds', '2.5'], ['--headless', '--clock', '2025-06-01T08:00:00+02:00', '--max-seconds', '2.5']],
  [['--campaign', '--seed', '4', '--max-battles', '30'], ['--headless', '--campaign', '--seed', '4', '--max-battles', '30']],
  // Only the browser needs these: the session goes in by its absolute path, the profile
  // folder is the browser's.
  [['--session', 'a.jsonl', '--data-dir', '/tmp/p'], ['--headless']],
  [
    ['--window', '--level', '10', '--screenshot', 'x.png', '--at', '12', '--size', '1280x720'],
    ['--level', '10', '--at', '12', '--size', '1280x720'],
  ],
];

test('good options reach the module as the native command line', () => {
  for (const [argv, gameArgs] of accepted) assert.deepEqual(parseOptions(argv).gameArgs, gameArgs, argv.join(' '));
});

test('the window options are parsed to values', () => {
  const { options } = parseOptions(['--window', '--screenshot', 'x.png', '--at', '0', '--size', '540x960']);
  assert.deepEqual(options.size, { width: 540, height: 960 });
  assert.equal(options.at, 0);
  assert.equal(options.screenshot, 'x.png');
});
