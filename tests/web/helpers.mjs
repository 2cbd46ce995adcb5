// What the browser tests share: the server and headless Chromium at a phone's
// size, and the moves of a player (taps, drags, summons, merges) together with
// the page's view of the game (cards, objects, saves).
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/serve-web.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.SITE || join(root, 'build/web/site');
export const shots = process.env.SHOTS || join(root, 'build/web');
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const turned = { ...phone, width: 844, height: 390 };

// The browser and server of this test file, set up in its before hook.
export const env = { browser: null, server: null, url: null };

// Starts Chromium (and a server of DIR, the built site unless told) before the
// file's tests and closes both after them.
export function useBrowser({ dir = site } = {}) {
  let profile;
  before(async () => {
    ({ server: env.server, url: env.url } = await serve(dir, { port: 0, host: '127.0.0.1' }));
    env.browser = await launch((profile = mkdtempSync(join(tmpdir(), 'townguard-chromium-'))));
  });
  after(async () => {
    await env.browser?.close();
    env.server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });
  return env;
}

// `extra`: more of Chromium's flags (a test of a browser without WebGL).
export async function launch(profile, extra = []) {
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // WebGL on the CPU, as headless Chromium without a GPU has it.
    '--enable-unsafe-swiftshader',
    // As on a phone: sound only after the player touches the page.
    '--autoplay-policy=user-gesture-required',
    ...extra,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    protocolTimeout: 120_000,
  });
}

// A fresh storage (IndexedDB) for each scenario; pages of one context share it.
export async function newPlace() {
  return env.browser.createBrowserContext();
}

// prepare(page) runs before the page is loaded; page.errors collects its
// uncaught errors.
export async function open(context, viewport = phone, { url = env.url, start = true, prepare } = {}) {
  const page = await context.newPage();
  if (prepare) await prepare(page);
  page.errors = [];
  page.on('pageerror', (e) => {
    page.errors.push(e.message);
    console.log(`page error: ${e.message}`);
  });
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|status of 404|Failed to load resource/.test(m.text())) console.log(`console: ${m.text()}`);
  });
  await page.setViewport(viewport);
  await page.goto(url);
  if (start) await started(page);
  return page;
}

export async function started(page) {
  await page.waitForFunction(() => window.Module?.townguard?.frames > 0 || window.Module?.townguard?.failed ||
    window.townguardLoadFailure, { timeout: 60_000 });
  const failed = await page.evaluate(() => Module.townguard?.failed ?? window.townguardLoadFailure?.detail ?? null);
  assert.equal(failed, null, `the game did not start: ${failed}`);
}


export const query = (page, request) => page.evaluate((r) => Module.townguardQuery(r), request);
export const cards = async (page) => JSON.parse(await query(page, 'cards'));
export const object = async (page, path) => JSON.parse(await query(page, `object ${path}`));
export const frames = (page, n = 1) =>
  page.evaluate(
    (count) => new Promise((done) => {
      const step = () => (count-- <= 0 ? done() : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }),
    n,
  );
export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits until `check` holds, a frame at a time, for at most `limit` frames.
export async function until(page, check, what, limit = 600) {
  for (let i = 0; i < limit; i++) {
    const value = await check();
    if (value) return value;
    await frames(page);
  }
  assert.fail(`gave up waiting for ${what}`);
}

// Everything committed so far has reached the browser's storage.
export async function saved(page) {
  await until(page, async () => {
    const s = JSON.parse(await query(page, 'saves'));
    return !s.pending && s.saved >= s.commits;
  }, 'the saves to reach IndexedDB');
}

export async function tap(page, point) {
  await page.touchscreen.tap(point.x, point.y);
  await frames(page, 2);
}

export async function drag(page, from, to) {
  await page.touchscreen.touchStart(from.x, from.y);
  await frames(page, 2);
  const steps = 10;
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    await frames(page);
  }
  await page.touchscreen.touchEnd();
}

export async function summonButton(page) {
  const button = await object(page, 'Bottom/btnSummon');
  assert.ok(button.found && button.active, 'the summon button is on screen');
  return button;
}

// Taps summon until the board has `count` cards.
export async function summonTo(page, count) {
  const button = await summonButton(page);
  for (let tries = 0; (await cards(page)).length < count; tries++) {
    assert.ok(tries < count * 3, `summon taps made ${(await cards(page)).length} of ${count} cards`);
    const before = (await cards(page)).length;
    await tap(page, button);
    await until(page, async () => (await cards(page)).length > before || null, 'a summoned card', 120).catch(() => {});
  }
}

// Two cards of one index, or null.
export function pairOf(board) {
  for (let i = 0; i < board.length; i++) {
    for (let j = i + 1; j < board.length; j++) {
      if (board[i].index === board[j].index && board[i].index < 14) return [board[i], board[j]];
    }
  }
  return null;
}

export const indices = (board) => board.map((c) => c.index).sort((a, b) => a - b);

// Summons until two cards match, drags one onto the other and waits for the
// merged card; returns the board after the merge.
export async function merge(page) {
  let pair = pairOf(await cards(page));
  for (let n = (await cards(page)).length + 1; !pair; n++) {
    assert.ok(n < 12, 'no two equal cards after many summons');
    await summonTo(page, n);
    pair = pairOf(await cards(page));
  }
  const before = await cards(page);
  const [moved, target] = pair;
  await drag(page, moved, target);
  const after = await until(page, async () => {
    const board = await cards(page);
    return board.length === before.length - 1 ? board : null;
  }, 'the merge');
  const expected = indices(before);
  expected.splice(expected.indexOf(moved.index), 2, moved.index + 1);
  assert.deepEqual(indices(after), expected.sort((a, b) => a - b), 'two equal cards became one of the next index');
  return after;
}


// The battle of docs/battle-screenshot.sh: stage 14, nineteen merged heroes.
export const lateBattle = [
  'Key_TutorialDone bool true', 'Key_TutorialIndex int 7', 'Key_Gold int 48750',
  'Key_CurrentStage int 13', 'Key_UnlockedIndex int 13', 'Key_PopulationLevel int 4',
  'Key_AutoPlayTimeLeft string -8592549220854775808',
];
['13 150 570', '12 290 585', '11 430 575', '13 570 565', '10 110 480', '9 220 470', '11 340 490', '9 460 475',
  '10 600 485', '8 160 380', '7 280 395', '8 400 370', '6 520 390', '7 620 360', '5 100 290', '4 230 300',
  '6 350 285', '3 480 295', '5 600 280'].forEach((card, i) => {
  const [index, x, y] = card.split(' ');
  lateBattle.push(`Key_MergingBladesFormat${i} int ${index}`, `Key_MergingBladesPosXFormat${i} float ${x}`,
    `Key_MergingBladesPosYFormat${i} float ${y}`);
});
lateBattle.push('Key_HeroCount int 19');
