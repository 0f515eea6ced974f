// StableMath gives the same bits natively and compiled to WebAssembly, on the compiler and flags
// each build uses, which is what keeps a battle's hash the same in both.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const sources = [path.join(repo, 'tests/fixtures/web/stable_math_bits.cpp'), path.join(repo, 'src/platform/core/StableMath.cpp')];
const hasEmscripten = spawnSync('em++', ['--version']).status === 0;

test('the same bits from g++ and from emscripten', { skip: !hasEmscripten && 'no em++ (scripts/bootstrap --web installs it)' }, () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stable-math-'));
  // Only glm from the system headers: emscripten brings its own C and C++ libraries.
  fs.mkdirSync(path.join(dir, 'include'));
  fs.symlinkSync('/usr/include/glm', path.join(dir, 'include', 'glm'));
  const flags = ['-std=c++20', '-O2', '-ffp-contract=off', `-I${path.join(repo, 'src')}`, '-isystem', path.join(dir, 'include'), '-DGLM_FORCE_XYZW_ONLY', '-DGLM_ENABLE_EXPERIMENTAL'];
  execFileSync('c++', [...flags, ...sources, '-o', path.join(dir, 'native')]);
  const env = { ...process.env, NODE_PATH: process.env.NODE_PATH || '/usr/share/nodejs' };
  execFileSync('em++', [...flags, ...sources, '-o', path.join(dir, 'web.js')], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const native = execFileSync(path.join(dir, 'native'), { encoding: 'utf8' });
  // emscripten 3.1.6's loader fetches the module with node's fetch, which refuses file paths.
  const web = execFileSync(process.execPath, ['--no-experimental-fetch', path.join(dir, 'web.js')], { encoding: 'utf8' });
  assert.equal(native.split('\n').length, 11);
  assert.equal(web, native);
  fs.rmSync(dir, { recursive: true });
});
