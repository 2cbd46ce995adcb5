// What goes over the wire: the Brotli and gzip copies the build makes beside
// its files, the server choosing among them by the request's Accept-Encoding
// (and never sending a copy that is not its file's bytes), and Chromium
// loading and playing the game from the Brotli copies. Prints the size of a
// first visit in each encoding.
//
//   node --test tests/web/encoding.test.mjs   (tests/web/run sets everything up)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { serve } from '../../scripts/serve-web.mjs';
import { cards, env, newPlace, phone, site, started, summonTo, useBrowser } from './helpers.mjs';

useBrowser();

const built = JSON.parse(readFileSync(join(site, 'index.html'), 'utf8').match(/\/\*files\*\/(.*)\/\*end\*\//)[1]);
const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// One request with its raw (still encoded) body.
function get(url, { encoding, method = 'GET', etag } = {}) {
  const headers = {};
  if (encoding !== undefined) headers['Accept-Encoding'] = encoding;
  if (etag) headers['If-None-Match'] = etag;
  return new Promise((done, fail) => {
    const req = request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

const decode = (res) => ({ br: brotliDecompressSync, gzip: gunzipSync })[res.headers['content-encoding']]?.(res.body) ?? res.body;

test('beside each file of a first visit a Brotli and a gzip copy of its bytes, none of them precached', () => {
  const names = ['index.html', built.js.name, built.wasm.name, built.data.name, 'sw.js', 'manifest.webmanifest'];
  const total = { size: 0, gz: 0, br: 0 };
  for (const name of names) {
    const bytes = readFileSync(join(site, name));
    const br = readFileSync(join(site, `${name}.br`));
    const gz = readFileSync(join(site, `${name}.gz`));
    assert.ok(brotliDecompressSync(br).equals(bytes), `${name}.br unpacks to ${name}`);
    assert.ok(gunzipSync(gz).equals(bytes), `${name}.gz unpacks to ${name}`);
    console.log(`  ${name}: ${kb(bytes.length)}, ${kb(gz.length)} gzip, ${kb(br.length)} Brotli`);
    if (name === 'sw.js' || name === 'manifest.webmanifest') continue;
    total.size += bytes.length;
    total.gz += gz.length;
    total.br += br.length;
  }
  console.log(`the page and its three files: ${mb(total.br)} as Brotli, ${mb(total.gz)} as gzip (${mb(total.size)} as built)`);
  assert.ok(total.br < total.gz, 'Brotli is the smaller');
  // The worker caches what the browser decoded; a copy in its list would be a second download.
  assert.doesNotMatch(readFileSync(join(site, 'sw.js'), 'utf8'), /\.(br|gz)"/);
});

test('the server sends the encoding the request accepts, each with its own validator', async () => {
  const { server, url } = await serve(site, { port: 0, host: '127.0.0.1' });
  try {
    for (const name of ['index.html', built.js.name, built.wasm.name, built.data.name]) {
      const bytes = readFileSync(join(site, name));
      const cases = [
        ['gzip, deflate, br, zstd', 'br'],
        ['br', 'br'],
        ['*', 'br'],
        ['gzip', 'gzip'],
        ['br;q=0, gzip;q=0.8', 'gzip'],
        ['gzip;q=0, deflate', undefined],
        ['identity', undefined],
        [undefined, undefined],
      ];
      const etags = new Map();
      for (const [accept, expected] of cases) {
        const what = `${name} for Accept-Encoding ${accept}`;
        const res = await get(url + name, { encoding: accept });
        assert.equal(res.status, 200, what);
        assert.equal(res.headers['content-encoding'], expected, what);
        assert.match(res.headers.vary ?? '', /Accept-Encoding/i, what);
        assert.equal(Number(res.headers['content-length']), res.body.length, what);
        assert.ok(decode(res).equals(bytes), `${what}: the file's bytes`);
        // The build's own copies go out as they are.
        if (expected === 'br') assert.ok(res.body.equals(readFileSync(join(site, `${name}.br`))), what);
        if (expected === 'gzip') assert.ok(res.body.equals(readFileSync(join(site, `${name}.gz`))), what);
        etags.set(expected, res.headers.etag);

        const head = await get(url + name, { encoding: accept, method: 'HEAD' });
        assert.equal(head.headers['content-length'], res.headers['content-length'], `HEAD of ${what}`);
        assert.equal(head.body.length, 0, `HEAD of ${what}`);
      }
      assert.equal(new Set(etags.values()).size, 3, `${name}: an ETag for each encoding`);
      // A validator of one encoding does not stand for another.
      assert.equal((await get(url + name, { encoding: 'br', etag: etags.get('br') })).status, 304);
      assert.equal((await get(url + name, { encoding: 'gzip', etag: etags.get('br') })).status, 200);
      assert.equal((await get(url + name, { encoding: 'gzip', etag: etags.get('gzip') })).status, 304);
    }
    // PNGs have no copies and gain nothing from Brotli: gzip on the fly, as before.
    const icon = await get(`${url}favicon.png`, { encoding: 'br, gzip' });
    assert.equal(icon.headers['content-encoding'], 'gzip');
    assert.ok(decode(icon).equals(readFileSync(join(site, 'favicon.png'))));
  } finally {
    server.close();
  }
});

test('a copy that is not its file compressed is never sent, and is taken once it is', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'townguard-encoding-'));
  const warnings = [];
  const warn = console.warn;
  console.warn = (line) => warnings.push(line);
  const { server, url } = await serve(dir, { port: 0, host: '127.0.0.1' });
  try {
    const now = 'let build = "new";\n'.repeat(50);
    writeFileSync(join(dir, 'a.js'), now);
    // Left from an earlier build, and given a later time than the file.
    writeFileSync(join(dir, 'a.js.br'), brotliCompressSync('let build = "old";\n'.repeat(50)));
    writeFileSync(join(dir, 'a.js.gz'), gzipSync(now));
    const later = new Date(Date.now() + 60_000);
    utimesSync(join(dir, 'a.js.br'), later, later);
    // Not a compressed stream at all.
    writeFileSync(join(dir, 'b.js'), now);
    writeFileSync(join(dir, 'b.js.br'), 'not brotli');

    for (let i = 0; i < 2; i++) {
      const a = await get(`${url}a.js`, { encoding: 'br, gzip' });
      assert.equal(a.headers['content-encoding'], 'gzip', 'the gzip copy, which is the file');
      assert.equal(decode(a).toString(), now);
      const b = await get(`${url}b.js`, { encoding: 'br, gzip' });
      assert.equal(b.headers['content-encoding'], 'gzip', 'gzipped by the server');
      assert.equal(decode(b).toString(), now);
      const bOnly = await get(`${url}b.js`, { encoding: 'br' });
      assert.equal(bOnly.headers['content-encoding'], undefined, 'the file as it is');
      assert.equal(bOnly.body.toString(), now);
    }
    assert.equal(warnings.length, 2, `one warning for each bad copy, not for each request: ${warnings.join('; ')}`);
    assert.match(warnings.join('\n'), /a\.js\.br/);
    assert.match(warnings.join('\n'), /b\.js\.br/);

    // The next build writes the right copy.
    writeFileSync(join(dir, 'a.js.br'), brotliCompressSync(now));
    const a = await get(`${url}a.js`, { encoding: 'br, gzip' });
    assert.equal(a.headers['content-encoding'], 'br');
    assert.equal(decode(a).toString(), now);
  } finally {
    console.warn = warn;
    server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('Chromium loads the game from the Brotli copies, the bar counts to the end and the game plays', async () => {
  const context = await newPlace();
  const page = await context.newPage();
  const encodings = {};
  page.on('response', (r) => {
    if (r.fromServiceWorker()) return;
    const name = new URL(r.url()).pathname.slice(1) || 'index.html';
    encodings[name] = r.headers()['content-encoding'] ?? 'none';
  });
  await page.setViewport(phone);
  await page.goto(env.url);
  await started(page);
  for (const name of ['index.html', built.js.name, built.wasm.name, built.data.name]) {
    assert.equal(encodings[name], 'br', name);
  }
  // The bar counts the bytes as they come out of the browser's decoder,
  // against the sizes as built: all of them, whatever the encoding was.
  assert.equal(await page.evaluate(() => Module.townguard.loaded), 1);
  await summonTo(page, 2);
  assert.equal((await cards(page)).length, 2, 'summons make cards');
  await context.close();
});
