// The page follows the game's language: its lang attribute and its own texts
// take the player's stored choice when the game starts, and the next visit's
// loading page, shown before the program runs, is in that language from its
// first word.
//
//   node --test tests/web/language.test.mjs   (tests/web/run sets everything up)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.SITE || join(root, 'build/web/site');

let browser;
let server;
let url;
let profile;

before(async () => {
  ({ server, url } = await serve(site, { port: 0, host: '127.0.0.1' }));
  profile = mkdtempSync(join(tmpdir(), 'townguard-language-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', `--user-data-dir=${profile}`, '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args, protocolTimeout: 120_000,
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

async function started(page) {
  await page.waitForFunction(() => window.Module?.townguard?.frames > 0 || window.Module?.townguard?.failed, {
    timeout: 60_000,
  });
  assert.equal(await page.evaluate(() => Module.townguard.failed), null, 'the game started');
}

const query = (page, request) => page.evaluate((r) => Module.townguardQuery(r), request);

async function saved(page) {
  await page.waitForFunction(() => {
    const s = JSON.parse(Module.townguardQuery('saves'));
    return !s.pending && s.saved >= s.commits;
  }, { timeout: 30_000 });
}

// Opens the page and waits for the game: what the loading page showed as the
// page was parsed, before the program ran (its lang and its status line, up
// to the percentage), and the lang once the game runs.
async function visit(page) {
  await page.goto(url);
  await started(page);
  return page.evaluate(() => ({
    loading: window.seenWhileLoading,
    running: document.documentElement.lang,
  }));
}

test('the page takes the stored language at start, and the next loading page speaks it at once', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('DOMContentLoaded', () => {
      window.seenWhileLoading = {
        lang: document.documentElement.lang,
        status: document.getElementById('loading-status')?.textContent.replace(/ [0-9]+%.*$/, ''),
      };
    });
  });
  const korean = { lang: 'ko', status: '불러오는 중…' };
  const english = { lang: 'en', status: 'Loading…' };
  assert.deepEqual(await visit(page), { loading: korean, running: 'ko' }, 'Korean on a first visit');

  assert.equal(await query(page, 'prefs set --force Key_Language string en'), '');
  await saved(page);
  assert.deepEqual(await visit(page), { loading: korean, running: 'en' }, 'the stored choice, once the game runs');
  assert.deepEqual(await visit(page), { loading: english, running: 'en' }, 'the next visit, before the game runs');

  assert.equal(await query(page, 'prefs set --force Key_Language string ko'), '');
  await saved(page);
  await visit(page);
  assert.deepEqual(await visit(page), { loading: korean, running: 'ko' }, 'and back to Korean');
  await context.close();
});
