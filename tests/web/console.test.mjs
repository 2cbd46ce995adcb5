// The browser console as a player's developer tools show it: the game's
// warnings and errors at their own levels and no information lines, unless
// the address asks for ?verbose, when every line arrives as console.log.
//
//   node --test tests/web/console.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBrowser } from './helpers.mjs';

const env = useBrowser();

// The console messages of one visit that come from the game's log, by type.
async function visit(query) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  const seen = [];
  page.on('console', (m) => seen.push({ type: m.type(), text: m.text() }));
  await page.setViewport({ width: 390, height: 844 });
  await page.goto(env.url + query);
  await page.waitForFunction(() => window.Module?.townguard?.frames > 30 || window.Module?.townguard?.failed, {
    timeout: 60_000,
  });
  await context.close();
  return seen;
}

// A line of the board loading, which the game logs at every start.
const loaded = (m) => /\binfo loaded count \d+/.test(m.text);

test('the console has no information lines unless ?verbose', async () => {
  const quiet = await visit('');
  assert.deepEqual(quiet.filter(loaded), [], 'no information line without ?verbose');
  for (const m of quiet.filter((x) => /^(warning|error|critical) /.test(x.text))) {
    assert.equal(m.type, m.text.startsWith('warning') ? 'warn' : 'error', m.text);
  }

  const verbose = await visit('?verbose');
  const lines = verbose.filter(loaded);
  assert.equal(lines.length, 1, `one "loaded count" line with ?verbose: ${JSON.stringify(verbose)}`);
  assert.equal(lines[0].type, 'log', 'an information line is console.log, not console.warn');
});
