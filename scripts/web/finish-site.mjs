// node scripts/web/finish-site.mjs BUILD_DIR SITE_DIR ICON_DIR
// Turns the linker's townguard.{html,js,wasm,data} in BUILD_DIR into the
// published folder SITE_DIR: the program and data under names that carry a
// hash of their bytes (so a host can let browsers keep them for good and a
// new build never mixes with an old one), index.html told those names, sizes
// and hashes (its loader shows progress over all of them and checks what
// arrived), the web app manifest, the icons rasterised into ICON_DIR, a
// Workbox service worker that precaches all of it for offline play, and
// beside each file that shrinks a Brotli (.br) and a gzip (.gz) copy made
// once here at the strongest settings, for a server to send as they are.
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { generateSW } from 'workbox-build';

// The hashed names look like townguard.0123456789abcdef.wasm.
export const hashed = /\.[0-9a-f]{16}\./;

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

export const manifest = {
  name: '타운가드 (Townguard)',
  short_name: '타운가드',
  lang: 'ko',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'portrait',
  theme_color: '#1a1a5a',
  background_color: '#1a1a5a',
  icons: [
    { src: 'icons/icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icons/icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icons/maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};

// The service worker: every file of the site precached, the hashed ones by
// name alone and the rest by a hash of their bytes. A new build's worker
// waits until no page of the old one is open, so a battle is never handed a
// new program halfway through; the saves (IndexedDB) are not its business.
export async function writeServiceWorker(site) {
  rmSync(join(site, 'sw.js'), { force: true });
  for (const name of readdirSync(site)) if (/^workbox-.*\.js(\.map)?$/.test(name)) rmSync(join(site, name));
  const { count, size, warnings } = await generateSW({
    globDirectory: site,
    globPatterns: ['**/*.{html,js,wasm,data,png,ico,svg,webmanifest}'],
    swDest: join(site, 'sw.js'),
    dontCacheBustURLsMatching: hashed,
    maximumFileSizeToCacheInBytes: 32 * 1024 * 1024,
    cleanupOutdatedCaches: true,
    clientsClaim: true,
    skipWaiting: false,
    navigateFallback: 'index.html',
    sourcemap: false,
    mode: 'production',
  });
  for (const w of warnings) console.warn(`service worker: ${w}`);
  return { count, size };
}

// What is worth compressing: PNGs are compressed already.
export const compressible = /\.(html|js|wasm|data|svg|webmanifest|json)$/;

export const brotli = (bytes) => brotliCompressSync(bytes, {
  params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    // The widest window browsers decode; it finds repeats across the wasm.
    [constants.BROTLI_PARAM_LGWIN]: 24,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  },
});

// FILE.br and FILE.gz beside every compressible FILE under `dir`, each only
// where it is smaller than the file itself (a server sends the file then).
// Copies left by an earlier build go first, so none can outlive its file.
// Returns { file: { size, br, gz } } by path relative to `dir`.
export function precompress(dir, prefix = '') {
  const sizes = {};
  for (const name of readdirSync(dir)) if (/\.(br|gz)$/.test(name)) rmSync(join(dir, name));
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      Object.assign(sizes, precompress(path, `${prefix}${name}/`));
      continue;
    }
    if (!compressible.test(name)) continue;
    const bytes = readFileSync(path);
    const entry = { size: bytes.length };
    for (const [suffix, squeeze] of [['br', brotli], ['gz', (b) => gzipSync(b, { level: 9 })]]) {
      const packed = squeeze(bytes);
      if (packed.length >= bytes.length) continue;
      writeFileSync(`${path}.${suffix}`, packed);
      entry[suffix] = packed.length;
    }
    sizes[prefix + name] = entry;
  }
  return sizes;
}

async function main([build, site, icons]) {
  mkdirSync(site, { recursive: true });
  // What an earlier build left: its hashed files would be precached too.
  for (const name of readdirSync(site)) {
    if (hashed.test(name) || /^(index\.html|townguard\.(js|wasm|data))$/.test(name)) rmSync(join(site, name));
  }
  const files = {};
  for (const kind of ['js', 'wasm', 'data']) {
    const bytes = readFileSync(join(build, `townguard.${kind}`));
    const hash = sha256(bytes);
    const name = `townguard.${hash.slice(0, 16)}.${kind}`;
    writeFileSync(join(site, name), bytes);
    files[kind] = { name, size: bytes.length, sha256: hash };
  }
  mkdirSync(join(site, 'icons'), { recursive: true });
  for (const name of readdirSync(icons)) {
    if (/\.(png|svg)$/.test(name) && name !== 'favicon.png') copyFileSync(join(icons, name), join(site, 'icons', name));
  }
  copyFileSync(join(icons, 'favicon.png'), join(site, 'favicon.png'));
  writeFileSync(join(site, 'manifest.webmanifest'), `${JSON.stringify(manifest, null, 2)}\n`);

  // The build is named by everything it ships, so a page can tell which one it runs.
  const build_id = sha256(Object.values(files).map((f) => f.sha256).join()).slice(0, 12);
  let html = readFileSync(join(build, 'townguard.html'), 'utf8');
  const marker = /\/\*files\*\/[^\n]*\/\*end\*\//;
  if (!marker.test(html)) throw new Error('the page has no /*files*/.../*end*/ place for the file list');
  html = html.replace(marker, `/*files*/${JSON.stringify({ build: build_id, ...files })}/*end*/`);
  // The linker's script tag: the page's loader fetches the program itself.
  html = html.replace(/<template id="linker-script">[\s\S]*?<\/template>/, '');
  writeFileSync(join(site, 'index.html'), html);

  const { count, size } = await writeServiceWorker(site);
  // After the worker, so that it and Workbox's runtime are compressed too.
  const packed = precompress(site);
  const first = ['index.html', ...Object.values(files).map((f) => f.name)];
  const sum = (key) => first.reduce((n, name) => n + (packed[name][key] ?? packed[name].size), 0);
  const mb = (bytes) => `${(bytes / 1048576).toFixed(2)} MB`;
  console.log(`finish-site: build ${build_id}, ${count} files precached (${mb(size)}); ` +
    `the page and its three files are ${mb(sum('br'))} as Brotli, ${mb(sum('gz'))} as gzip`);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  main(process.argv.slice(2)).catch((e) => {
    console.error(`finish-site: ${e.message}`);
    process.exit(1);
  });
}
