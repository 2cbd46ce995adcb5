// The game and its page in English on a phone: the settings popup's language
// row turns the screen and the page at once, and a failed download on the
// next visit is told in English too.
//
//   node --test tests/web/words.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { frames, newPlace, object, open, phone, query, saved, shots, site, tap, until, useBrowser } from './helpers.mjs';

const env = useBrowser();
const built = JSON.parse(readFileSync(join(site, 'index.html'), 'utf8').match(/\/\*files\*\/(.*)\/\*end\*\//)[1]);

const lang = (page) => page.evaluate(() => document.documentElement.lang);

test('the language row turns the game and the page to English and back, and the choice is kept', async () => {
  const context = await newPlace();
  let page = await open(context);
  assert.equal(await lang(page), 'ko');
  await tap(page, await object(page, 'Bottom/btnSetting'));
  await until(page, async () => (await object(page, 'Popups/pnlSetting')).active, 'the settings popup');
  const row = await object(page, 'Popups/pnlSetting/btnLanguage');
  assert.ok(row.found && row.active, 'the language row is on screen');

  await tap(page, row);
  await until(page, async () => (await lang(page)) === 'en', 'the page in English');
  await frames(page, 2);
  await page.screenshot({ path: join(shots, 'phone-settings-en.png') });
  assert.equal((await query(page, 'prefs get Key_Language')).trim(), 'en');
  await saved(page);

  // The next visit starts in English, its loading page included.
  await page.close();
  page = await open(context);
  assert.equal(await lang(page), 'en');
  assert.equal(await page.$eval('#loading h1', (e) => e.textContent), 'Townguard');
  await frames(page, 120);
  await page.screenshot({ path: join(shots, 'phone-en.png') });

  await tap(page, await object(page, 'Bottom/btnSetting'));
  await until(page, async () => (await object(page, 'Popups/pnlSetting')).active, 'the settings popup');
  await tap(page, await object(page, 'Popups/pnlSetting/btnLanguage'));
  await until(page, async () => (await lang(page)) === 'ko', 'the page in Korean again');
  assert.equal((await query(page, 'prefs get Key_Language')).trim(), 'ko');
  await context.close();
});

test('a failed download after an English visit is told in English, with its retry', async () => {
  const context = await newPlace();
  let page = await open(context);
  assert.equal(await query(page, 'prefs set Key_Language string en'), '');
  await saved(page);
  await page.close();
  page = await open(context);  // the game tells the page: English from now on
  // Off the network again, so the next visit's download can fail: no
  // service worker and none of its copies (the page's language stays).
  await page.evaluate(async () => {
    for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
    for (const k of await caches.keys()) await caches.delete(k);
  });
  await page.close();

  page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith(built.wasm.name)) request.respond({ status: 404, body: 'not found' });
    else request.continue();
  });
  await page.goto(env.url);
  await page.waitForSelector('#retry', { visible: true, timeout: 60_000 });
  const message = await page.$eval('#loading', (e) => e.innerText);
  for (const words of ['Loading failed', 'The server does not have a game file.', 'Try again']) {
    assert.ok(message.includes(words), `${words} in: ${message}`);
  }
  assert.doesNotMatch(message, /[\uac00-\ud7a3]/, 'no Korean left');
  await page.screenshot({ path: join(shots, 'phone-load-failed-en.png') });
  await context.close();
});

test('a second tab after an English visit says so in English, before its game runs', async () => {
  const context = await newPlace();
  let first = await open(context);
  assert.equal(await query(first, 'prefs set Key_Language string en'), '');
  await saved(first);
  await first.close();
  first = await open(context);  // now in English, and the page keeps its texts for the next visit

  const second = await open(context, phone, { start: false });
  const cover = () => second.evaluate(() => {
    const c = document.getElementById('townguard-tab-cover');
    return c && c.style.display !== 'none' ? c.innerText : null;
  });
  await until(second, async () => (await cover()) !== null, 'the second tab to say so');
  const text = await cover();
  for (const words of ['The game is open in another tab.', 'Playing here stops the other tab.', 'Play here']) {
    assert.ok(text.includes(words), `${words} in: ${text}`);
  }
  assert.equal(await second.evaluate(() => Module.townguard.frames), 0, 'the second tab does not play');
  await second.screenshot({ path: join(shots, 'phone-second-tab-en.png') });
  await context.close();
});
