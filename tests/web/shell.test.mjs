// The page around the game as a phone player meets it: what a first visit
// downloads and how long it takes on a slow network, the loading bar, a
// failed download's message and its retry, the installed app (manifest,
// icons, service worker) starting offline and taking a new build at the next
// start with the saves kept, and the sound stopping while the page is hidden.
// Figures are printed, not judged, except the download size, which is the
// same on every machine.
//
//   node --test tests/web/shell.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../../scripts/serve-web.mjs';
import { writeServiceWorker } from '../../scripts/web/finish-site.mjs';
import {
  cards, env, frames, indices, merge, newPlace, open, phone, root, saved, shots, site, sleep, started,
  summonButton, summonTo, tap, until, useBrowser,
} from './helpers.mjs';

useBrowser();

const gz = (file) => gzipSync(readFileSync(file), { level: 9 }).length;
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
const built = JSON.parse(readFileSync(join(site, 'index.html'), 'utf8').match(/\/\*files\*\/(.*)\/\*end\*\//)[1]);

// Every response the server gives, with its status and body size, while `during` runs.
async function served(server, during) {
  const log = [];
  const listen = (req, res) => res.on('finish', () => {
    log.push({ url: req.url, status: res.statusCode, bytes: Number(res.getHeader('Content-Length') || 0) });
  });
  server.on('request', listen);
  try {
    await during();
  } finally {
    server.off('request', listen);
  }
  return log;
}

// The service worker has installed (precached everything) and is active.
async function workerReady(page) {
  await until(page, () => page.evaluate(() => Module.townguard.worker === 'registered'), 'the service worker to register');
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

test('the first visit downloads at most 2.0 MB gzipped, its sounds are Ogg Vorbis and all there', () => {
  // What a first visit fetches before and just after the first frame.
  const names = ['index.html', built.js.name, built.wasm.name, built.data.name, 'manifest.webmanifest', 'sw.js',
    ...readdirSync(site).filter((n) => /^workbox-.*\.js$/.test(n)), 'favicon.png', 'icons/emblem.svg'];
  let total = 0;
  for (const name of names) {
    const size = gz(join(site, name));
    console.log(`  ${name}: ${mb(size)} gzipped`);
    total += size;
  }
  console.log(`download: ${mb(total)} gzipped (${names.length} files)`);
  assert.ok(total <= 2.0 * 1048576, `${total} bytes`);

  // The data file's table of contents is in the program.
  const program = readFileSync(join(site, built.js.name), 'utf8');
  const packed = [...program.matchAll(/"filename":"\/assets\/sounds\/([^"]+)"/g)].map((m) => m[1]).sort();
  const sounds = readdirSync(join(root, 'assets/sounds')).filter((n) => n.endsWith('.wav'))
    .map((n) => n.replace(/\.wav$/, '.ogg')).sort();
  assert.deepEqual(packed, sounds, 'every sound, each as .ogg only');
});

test('the page is installable: manifest, icons drawn from the emblem, favicon and Apple touch icon', async () => {
  const context = await newPlace();
  const page = await open(context);
  const links = await page.evaluate(() => Object.fromEntries(
    ['manifest', 'icon', 'apple-touch-icon'].map((rel) => [rel, document.querySelector(`link[rel="${rel}"]`)?.href])));
  const manifest = await (await fetch(links.manifest)).json();
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(['standalone', 'fullscreen'].includes(manifest.display), manifest.display);
  assert.ok(manifest.name && manifest.short_name && manifest.theme_color && manifest.background_color);
  // A PNG's width and height are in its header.
  const pngSize = async (url) => {
    const response = await fetch(url);
    assert.equal(response.status, 200, url);
    assert.equal(response.headers.get('content-type'), 'image/png', url);
    const bytes = Buffer.from(await response.arrayBuffer());
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
  };
  for (const icon of manifest.icons) assert.equal(await pngSize(new URL(icon.src, links.manifest)), icon.sizes, icon.src);
  const sizes = (purpose) => manifest.icons.filter((i) => i.purpose.split(' ').includes(purpose)).map((i) => i.sizes);
  assert.deepEqual(sizes('any').sort(), ['192x192', '512x512']);
  assert.ok(sizes('maskable').length > 0, 'a maskable icon');
  assert.equal(await pngSize(links.icon), '48x48');
  assert.equal(await pngSize(links['apple-touch-icon']), '180x180');
  // Persistent storage was asked for once the game ran (the answer is the browser's).
  await until(page, () => page.evaluate(() => typeof Module.townguard.persisted === 'boolean'), 'navigator.storage.persist');
  await context.close();
});

test('first frame on a 1.6 Mbps / 150 ms network, with the loading bar on the way', async () => {
  const context = await newPlace();
  const page = await context.newPage();
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
  });
  await page.goto(env.url);
  // The bar moves with the bytes of all three files, not only the data.
  const seen = [];
  for (let shot = false; ;) {
    const state = await page.evaluate(() => ({
      share: Module.townguard?.loaded ?? 0,
      width: parseFloat(document.getElementById('loading-fill')?.style.width ?? '0'),
      text: document.getElementById('loading-status')?.textContent ?? '',
      started: (Module.townguard?.frames ?? 0) > 0,
    }));
    if (state.started) break;
    seen.push(state.share);
    if (!shot && state.share > 0.4) {
      shot = true;
      assert.match(state.text, /불러오는 중… \d+% \(\d+\.\d \/ \d+\.\d MB\)/);
      await page.screenshot({ path: join(shots, 'phone-loading.png') });
    }
    await sleep(200);
  }
  const [firstFrame, downloaded] = await page.evaluate(() => [Module.townguard.firstFrameAt, Module.townguard.downloadedAt]);
  console.log(`first frame on a 1.6 Mbps / 150 ms network: ${(firstFrame / 1000).toFixed(1)} s after navigation` +
    ` (downloads done at ${(downloaded / 1000).toFixed(1)} s)`);
  assert.ok(seen.some((s) => s > 0.1 && s < 0.9), 'the bar showed partial progress');
  assert.ok(seen.every((s, i) => i === 0 || s >= seen[i - 1]), 'and never went back');
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'the loading screen is gone');
  await context.close();
});

// Each way a download can fail, on the WebAssembly and on the data: a clear
// message, then the retry button loads the game once the fault is gone.
const faults = [
  { file: 'wasm', how: 'missing', says: '찾지 못했습니다', make: (r) => r.respond({ status: 404, body: 'not found' }) },
  { file: 'wasm', how: 'blocked', says: '인터넷 연결', make: (r) => r.abort('blockedbyclient') },
  { file: 'wasm', how: 'an HTML page', says: '잘못된 형식', make: (r) => r.respond({ status: 200, contentType: 'text/html', body: '<h1>404</h1>' }) },
  { file: 'wasm', how: 'the wrong type', says: '잘못된 형식', make: (r) => r.respond({ status: 200, contentType: 'text/plain', body: 'x' }) },
  {
    file: 'wasm', how: 'corrupt', says: '손상', make: (r) => {
      const bytes = readFileSync(join(site, built.wasm.name));
      bytes[bytes.length >> 1] ^= 0xff;
      return r.respond({ status: 200, contentType: 'application/wasm', body: bytes });
    },
  },
  { file: 'wasm', how: 'refused by the engine', says: '실행하지 못했습니다', refuse: true },
  { file: 'data', how: 'missing', says: '찾지 못했습니다', make: (r) => r.respond({ status: 404, body: 'not found' }) },
  { file: 'js', how: 'cut short', says: '손상', make: (r) => r.respond({ status: 200, contentType: 'text/javascript', body: 'var x;' }) },
];

for (const fault of faults) {
  test(`a .${fault.file} file ${fault.how}: a Korean message and a retry that works`, async () => {
    const context = await newPlace();
    const page = await context.newPage();
    await page.setViewport(phone);
    let broken = true;
    if (fault.refuse) {
      // As an engine that cannot compile this module would answer.
      // Once: the retry reloads the page, which runs this again.
      await page.evaluateOnNewDocument(() => {
        const instantiate = WebAssembly.instantiate;
        WebAssembly.instantiate = function (...args) {
          if (!sessionStorage.getItem('refused')) {
            sessionStorage.setItem('refused', '1');
            return Promise.reject(new WebAssembly.CompileError('refused'));
          }
          return instantiate.apply(this, args);
        };
      });
    } else {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (broken && request.url().endsWith(built[fault.file].name)) fault.make(request);
        else request.continue();
      });
    }
    await page.goto(env.url);
    await page.waitForSelector('#retry', { visible: true, timeout: 60_000 });
    const message = await page.$eval('#loading', (e) => e.innerText);
    assert.ok(message.includes(fault.says), message);
    assert.ok(message.includes('다시 시도'), message);
    if (fault.file === 'wasm' && fault.how === 'missing') await page.screenshot({ path: join(shots, 'phone-load-failed.png') });
    assert.equal(await page.evaluate(() => Module.townguard?.frames ?? 0), 0);

    broken = false;
    await page.tap('#retry');
    await started(page);
    await tap(page, await summonButton(page));
    await until(page, async () => (await cards(page)).length === 1, 'a card after the retry', 120);
    await context.close();
  });
}

test('a game that stops after it started says so, and the retry carries on from the saves', async () => {
  const context = await newPlace();
  const page = await open(context);
  await summonTo(page, 2);
  await saved(page);
  // As the runtime does on a fatal error (out of memory, a trap).
  await page.evaluate(() => { try { abort('test'); } catch { /* abort throws after reporting */ } });
  await page.waitForSelector('#retry', { visible: true });
  const message = await page.$eval('#loading', (e) => e.innerText);
  assert.ok(message.includes('멈췄습니다'), message);
  await Promise.all([page.waitForNavigation(), page.tap('#retry')]);
  await started(page);
  await until(page, async () => (await cards(page)).length === 2, 'the saved board after the retry');
  await context.close();
});

test('after one visit the game starts with the network off, and a second visit downloads nothing', async () => {
  // A server of its own, to switch off.
  const { server, url } = await serve(site, { port: 0, host: '127.0.0.1' });
  const context = await newPlace();
  try {
    const first = await open(context, phone, { url });
    await summonTo(first, 2);
    await saved(first);
    await workerReady(first);
    await first.close();

    // Online again: the worker answers everything; the server is only asked
    // whether the worker itself changed.
    const again = await served(server, async () => {
      const page = await open(context, phone, { url });
      await frames(page, 10);
      await page.close();
    });
    const downloaded = again.filter((r) => r.status === 200);
    console.log(`second visit: ${again.length} requests reached the server (${again.map((r) => `${r.url} ${r.status}`).join(', ')}),` +
      ` ${downloaded.reduce((n, r) => n + r.bytes, 0)} bytes downloaded`);
    assert.deepEqual(downloaded.map((r) => r.url), [], 'nothing downloaded again');

    // The network off: the server gone and the page offline.
    server.close();
    server.closeAllConnections();
    const page = await context.newPage();
    await page.setViewport(phone);
    await page.setOfflineMode(true);
    await page.goto(url);
    await started(page);
    assert.equal((await cards(page)).length, 2, 'the saved board, offline');
    await tap(page, await summonButton(page));
    await until(page, async () => (await cards(page)).length === 3, 'a summon offline', 120);
    await page.screenshot({ path: join(shots, 'phone-offline.png') });
  } finally {
    await context.close();
    server.close();
    server.closeAllConnections();
  }
});

test('a new build is picked up at the next start, not mid-battle, and the saves are kept', async () => {
  // A site of its own, to publish a new build into.
  const dir = mkdtempSync(join(tmpdir(), 'townguard-site-'));
  cpSync(site, dir, { recursive: true });
  const { server, url } = await serve(dir, { port: 0, host: '127.0.0.1' });
  try {
    const context = await newPlace();
    const page = await open(context, phone, { url });
    const old = await page.evaluate(() => Module.build);
    await summonTo(page, 3);
    const board = await merge(page);
    await saved(page);
    await workerReady(page);

    // The new build: another page (so another build name) and its worker.
    const index = join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace(`"build":"${old}"`, `"build":"${old}-next"`));
    await writeServiceWorker(dir);
    // The build's compressed copies of these two were of the old ones.
    for (const name of ['index.html', 'sw.js']) for (const copy of ['br', 'gz']) rmSync(join(dir, `${name}.${copy}`), { force: true });

    // The open page finds it and keeps playing the old one.
    const framesBefore = await page.evaluate(() => Module.townguard.frames);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      await new Promise((done) => {
        const check = () => (registration.waiting ? done() : setTimeout(check, 100));
        check();
      });
    });
    await frames(page, 10);
    assert.equal(await page.evaluate(() => Module.build), old, 'the battle goes on in the old build');
    assert.ok((await page.evaluate(() => Module.townguard.frames)) > framesBefore + 5, 'and is still running');
    assert.deepEqual(indices(await cards(page)), indices(board));
    await page.close();

    // The next start is the new build, on the same saves.
    const next = await open(context, phone, { url });
    assert.equal(await next.evaluate(() => Module.build), `${old}-next`);
    const restored = await until(next, async () => {
      const b = await cards(next);
      return b.length === board.length ? b : null;
    }, 'the board in the new build');
    assert.deepEqual(indices(restored), indices(board));
    await context.close();
  } finally {
    server.close();
    server.closeAllConnections?.();
    rmSync(dir, { recursive: true, force: true });
  }
});

// The page's visibility as a phone changes it when another app comes to the front.
const setVisibility = (page, state) => page.evaluate((s) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
  document.dispatchEvent(new Event('visibilitychange'));
}, state);

test('sound stops while the page is hidden and comes back when it is shown', async () => {
  const context = await newPlace();
  const page = await open(context);
  const state = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await tap(page, await summonButton(page));
  await until(page, async () => (await state()) === 'running', 'the audio to start', 120);
  await setVisibility(page, 'hidden');
  await until(page, async () => (await state()) === 'suspended', 'the audio to stop while hidden', 120);
  // A tap cannot reach a hidden page, but nothing else may wake the sound either.
  await frames(page, 10);
  assert.equal(await state(), 'suspended');
  await setVisibility(page, 'visible');
  await until(page, async () => (await state()) === 'running', 'the audio back when shown', 120);
  await context.close();
});

test('every touchend or click resumes the sound, not only the first touch', async () => {
  const context = await newPlace();
  const page = await open(context);
  const state = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  // The first tap uses up SDL's own one attempt.
  await tap(page, await summonButton(page));
  await until(page, async () => (await state()) === 'running', 'the audio to start', 120);
  // A phone refusing that attempt leaves the sound off: later gestures must still turn it on.
  for (const gesture of ['touchend', 'click']) {
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await state(), 'suspended');
    if (gesture === 'touchend') await tap(page, { x: phone.width / 2, y: phone.height / 2 });
    else await page.evaluate(() => document.getElementById('canvas').dispatchEvent(new MouseEvent('click', { bubbles: true })));
    await until(page, async () => (await state()) === 'running', `the audio back after a ${gesture}`, 120);
  }
  await context.close();
});

test('the game reads its Ogg sounds without a warning', async () => {
  const context = await newPlace();
  const page = await context.newPage();
  const warnings = [];
  page.on('console', (m) => { if (/\baudio: /.test(m.text())) warnings.push(m.text()); });
  await page.setViewport(phone);
  await page.goto(env.url);
  await started(page);
  await frames(page, 30);
  assert.deepEqual(warnings, []);
  await context.close();
});

test('the files are served as a static host should: types, lasting caching for hashed names, not modified', async () => {
  const table = [
    [built.wasm.name, 'application/wasm', /immutable/],
    [built.data.name, 'application/octet-stream', /immutable/],
    [built.js.name, 'text/javascript; charset=utf-8', /immutable/],
    ['index.html', 'text/html; charset=utf-8', /no-cache/],
    ['sw.js', 'text/javascript; charset=utf-8', /no-cache/],
    ['manifest.webmanifest', 'application/manifest+json', /no-cache/],
  ];
  for (const [name, type, caching] of table) {
    const response = await fetch(new URL(name, env.url));
    assert.equal(response.headers.get('content-type'), type, name);
    assert.match(response.headers.get('cache-control'), caching, name);
    const again = await fetch(new URL(name, env.url), { headers: { 'If-None-Match': response.headers.get('etag') } });
    assert.equal(again.status, 304, name);
  }
  assert.ok(statSync(join(site, 'sw.js')).size > 0);
});
