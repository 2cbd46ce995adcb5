// scripts/build-web run twice at once, and its job count. Needs a finished
// build (tests/web/run makes one first), so both runs only check it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { root } from './helpers.mjs';

const buildWeb = join(root, 'scripts/build-web');

function run(args, env = {}) {
  return new Promise((done) => {
    const child = spawn(buildWeb, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { out += d; });
    child.on('close', (code) => done({ code, out }));
  });
}

test('TOWNGUARD_JOBS that is not a positive whole number is refused with one line', async () => {
  for (const value of ['0', '-2', 'four', '1.5', '', ' 3', '3x', '99999']) {
    const { code, out } = await run(['/nonexistent/never-written'], { TOWNGUARD_JOBS: value });
    assert.equal(code, 2, `TOWNGUARD_JOBS='${value}': ${out}`);
    assert.equal(out.trim().split('\n').length, 1, out);
    assert.match(out, /TOWNGUARD_JOBS/);
  }
});

test('two builds at once: one waits for the other and both publish the same complete site', async () => {
  const dirs = [mkdtempSync(join(tmpdir(), 'townguard-a-')), mkdtempSync(join(tmpdir(), 'townguard-b-'))];
  try {
    const results = await Promise.all(dirs.map((d) => run([d], { TOWNGUARD_JOBS: '2' })));
    for (const r of results) assert.equal(r.code, 0, r.out);
    assert.ok(results.some((r) => /waiting for another build-web/.test(r.out)), 'one of them waited');
    const listing = dirs.map((d) => readdirSync(d).sort());
    assert.deepEqual(listing[0], listing[1]);
    const index = readFileSync(join(dirs[0], 'index.html'), 'utf8');
    for (const name of listing[0].filter((n) => /\.[0-9a-f]{16}\./.test(n))) {
      assert.ok(index.includes(name.replace(/\.(br|gz)$/, '')), name);
    }
    assert.equal(index, readFileSync(join(dirs[1], 'index.html'), 'utf8'));
  } finally {
    for (const d of dirs) rmSync(d, { recursive: true, force: true });
  }
});
