// What every browser test file shares: the built site served locally, Debian's
// headless Chromium at a phone's size with touch, and the ways a test reads
// and plays the running game.
//
// SITE: the built folder (default build/web/site); SHOTS: where the
// screenshots go (default build/web); CHROMIUM: the browser to run.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/serve-web.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.SITE || join(root, 'build/web/site');
export const shots = process.env.SHOTS || join(root, 'build/web');
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const turned = { ...phone, width: 844, height: 390 };

// The browser and the page's address of this test file, once startWeb ran.
export const web = { browser: null, server: null, url: null, profiles: [] };

// A headless Chromium with `extra` flags, of a profile folder of its own.
export async function launch(extra = []) {
  const profile = mkdtempSync(join(tmpdir(), 'townguard-chromium-'));
  web.profiles.push(profile);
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

// Serves the site and starts the file's browser (call from `before`).
export async function startWeb() {
  ({ server: web.server, url: web.url } = await serve(site, { port: 0, host: '127.0.0.1' }));
  web.browser = await launch();
}

// Call from `after`.
export async function stopWeb() {
  await web.browser?.close();
  web.server?.close();
  for (const profile of web.profiles) rmSync(profile, { recursive: true, force: true });
}

// A fresh storage (IndexedDB) for each scenario; pages of one context share it.
export async function newPlace(browser = web.browser) {
  return browser.createBrowserContext();
}

export async function open(context, viewport = phone) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|status of 404/.test(m.text())) console.log(`console: ${m.text()}`);
  });
  await page.setViewport(viewport);
  await page.goto(web.url);
  await started(page);
  return page;
}

export async function started(page) {
  await page.waitForFunction(() => window.Module?.townguard?.frames > 0 || window.Module?.townguard?.failed, {
    timeout: 60_000,
  });
  const failed = await page.evaluate(() => Module.townguard.failed);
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

// A screenshot of the page as rows of RGB pixels: { width, height, at(x, y) }.
// Chromium writes 8-bit RGB or RGBA PNGs without interlacing; only those are read.
export async function picture(page) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'an 8-bit screenshot');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels && body[12] === 0, 'an RGB or RGBA screenshot without interlacing');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * stride + i] = value & 255;
    }
  }
  return {
    width,
    height,
    at: (x, y) => {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}
