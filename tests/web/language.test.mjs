// The page follows the game's language: its lang attribute and its own texts
// take the player's stored choice when the game starts, and the next visit's
// loading page, shown before the program runs, is in that language from its
// first word.
//
//   node --test tests/web/language.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { query, saved, started, useBrowser } from './helpers.mjs';

const env = useBrowser();

// Opens the page and waits for the game: what the loading page showed as the
// page was parsed, before the program ran (its lang and its status line, up
// to the percentage), and the lang once the game runs.
async function visit(page) {
  await page.goto(env.url);
  await started(page);
  return page.evaluate(() => ({
    loading: window.seenWhileLoading,
    running: document.documentElement.lang,
  }));
}

test('the page takes the stored language at start, and the next loading page speaks it at once', async () => {
  const context = await env.browser.createBrowserContext();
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
