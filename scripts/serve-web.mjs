// scripts/serve-web.mjs DIR [--port N] [--host ADDR]
// Serves the browser build (a folder of static files) and prints its address.
// Listens on 127.0.0.1 unless told otherwise; --port 0 takes any free port.
// Files go out compressed as a static host would send them: the build's own
// Brotli (FILE.br) or gzip (FILE.gz) copy to a browser that accepts it, else
// gzipped here, else as they are.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// Files whose names carry a hash of their bytes never change under that name:
// a browser may keep them for good. Everything else is asked after each time
// and answered "not modified" when it is the same.
const hashedName = /\.[0-9a-f]{16}\.[a-z]+$/;

// The encodings a request's Accept-Encoding allows, by name: a q of 0 refuses
// one, and "*" stands for any not named.
export function accepted(header = '') {
  const q = new Map();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const weight = params.map((p) => p.trim().match(/^q=([0-9.]+)$/)).find(Boolean);
    q.set(name, weight ? Number(weight[1]) : 1);
  }
  return (name) => (q.get(name) ?? q.get('*') ?? 0) > 0;
}

const unpack = { br: brotliDecompressSync, gzip: gunzipSync };
const suffix = { br: '.br', gzip: '.gz' };

export function serve(dir, { port = 8080, host = '127.0.0.1' } = {}) {
  const root = resolve(dir);
  const zipped = new Map(); // file -> { mtimeMs, body }
  // A copy beside its file is sent only once it is known to unpack to that
  // file's bytes, so a file changed after the build (or a copy left from an
  // earlier one) never goes out stale; the answer is kept until either changes.
  const copies = new Map(); // file + suffix -> { key, body | null }
  async function copy(file, info, encoding) {
    const path = file + suffix[encoding];
    const packed = await stat(path).catch(() => null);
    if (!packed?.isFile()) return null;
    const key = `${info.size}-${info.mtimeMs}-${packed.size}-${packed.mtimeMs}`;
    let entry = copies.get(path);
    if (entry?.key !== key) {
      const body = await readFile(path);
      let same = false;
      try {
        same = unpack[encoding](body).equals(await readFile(file));
      } catch {
        // Not a valid stream: the same as a stale one.
      }
      if (!same) console.warn(`serve-web: ${path} is not ${file} compressed: left unsent`);
      entry = { key, body: same ? body : null };
      copies.set(path, entry);
    }
    return entry.body;
  }
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      const info = await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const allows = accepted(req.headers['accept-encoding']);
      let body = null;
      let encoding = null;
      for (const e of ['br', 'gzip']) {
        if (allows(e) && (body = await copy(file, info, e))) {
          encoding = e;
          break;
        }
      }
      if (!body && allows('gzip')) {
        let entry = zipped.get(file);
        if (!entry || entry.mtimeMs !== info.mtimeMs) {
          entry = { mtimeMs: info.mtimeMs, body: gzipSync(await readFile(file), { level: 6 }) };
          zipped.set(file, entry);
        }
        body = entry.body;
        encoding = 'gzip';
      }
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Cache-Control': hashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        // Each encoding is its own representation with its own validator.
        ETag: `W/"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`,
        'Last-Modified': new Date(info.mtimeMs).toUTCString(),
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      if (req.headers['if-none-match'] === headers.ETag) {
        res.writeHead(304, headers);
        res.end();
        return;
      }
      if (!body) body = await readFile(file);
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      ok({ server, url: `http://${shown}:${address.port}/` });
    });
  });
}

// Why the server could not listen, in one line for the terminal.
function listenFailure(err, { port, host }) {
  if (err.code === 'EADDRINUSE') {
    return `port ${port} is in use on ${host}: stop what holds it, or choose another with --port N (--port 0 takes any free one)`;
  }
  if (err.code === 'EACCES') return `no permission to listen on port ${port}: choose another with --port N (above 1023)`;
  if (err.code === 'EADDRNOTAVAIL' || err.code === 'ENOTFOUND') {
    return `${host} is not an address of this computer: choose another with --host ADDR`;
  }
  return `cannot listen on ${host} port ${port} (${err.code || err.message}): choose another with --port N`;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const options = {};
  let dir = null;
  for (let i = 0; i < args.length; i++) {
    if (args[i] === '--port') options.port = Number(args[++i]);
    else if (args[i] === '--host') options.host = args[++i];
    else dir = args[i];
  }
  if (!dir || (options.port !== undefined && !(Number.isInteger(options.port) && options.port >= 0 && options.port <= 65535))) {
    console.error('usage: serve-web.mjs DIR [--port N] [--host ADDR] (N from 0 to 65535)');
    process.exit(2);
  }
  try {
    const { url } = await serve(dir, options);
    console.log(`Townguard is at ${url} (Ctrl-C stops it)`);
  } catch (err) {
    console.error(`serve-web: ${listenFailure(err, { port: options.port ?? 8080, host: options.host ?? '127.0.0.1' })}`);
    process.exit(2);
  }
}
