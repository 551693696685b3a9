// A plain static file server for the site folder (no build step), on
// 127.0.0.1. `node serve.mjs DIR PORT` serves until stopped. It marks the
// page as served for tests (the salon_test cookie), which lets ?driver,
// ?frame and every driver command through; `{ forTests: false }` serves it as
// a player gets it. For a browser whose driver has no console log
// (WebKitGTK's), `recordConsole` puts a small recorder at the top of each
// page, as a script file of its own (the page's Content-Security-Policy
// refuses inline scripts): window.__salonConsole keeps the lines logged and
// the errors nobody caught. `server.setOffline(true)` refuses every request,
// as a network cut off would. `gzip` compresses the page, its scripts and the
// program for a browser that takes it, as a real host does (the packages are
// pictures and sounds already compressed, and go as they are).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.json': 'application/json',
};

const RECORDER_PATH = '/__salon_console.js';
const RECORDER = `(function () {
  const record = window.__salonConsole = { lines: [], problems: [] };
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level];
    console[level] = function (...args) { record.lines.push(args.map(String).join(' ')); return original.apply(this, args); };
  }
  addEventListener('error', (e) => record.problems.push(String(e.message)));
  addEventListener('unhandledrejection', (e) => record.problems.push(String(e.reason && e.reason.message || e.reason)));
})();`;
const TEST_COOKIE = 'salon_test=1; Path=/; SameSite=Strict';
const COMPRESSED = new Set(['.html', '.js', '.json', '.wasm', '.svg', '.webmanifest']);

// `options` is the port or { port, recordConsole, forTests, gzip }.
export function serve(dir, options = {}) {
  const { port = 0, recordConsole = false, forTests = true, gzip = false } =
    typeof options === 'number' ? { port: options } : options;
  const root = resolve(dir);
  let offline = false;
  const server = createServer(async (req, res) => {
    if (offline) { req.socket.destroy(); return; }
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    try {
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (forTests) headers['Set-Cookie'] = TEST_COOKIE;
      if (recordConsole && path === RECORDER_PATH) {
        res.writeHead(200, { ...headers, 'Content-Type': 'text/javascript' }).end(RECORDER);
        return;
      }
      let body = await readFile(file);
      if (recordConsole && extname(file) === '.html') {
        body = String(body).replace(/<head>/i, (head) => `${head}<script src="${RECORDER_PATH}"></script>`);
      }
      if (gzip && COMPRESSED.has(extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = gzipSync(body);
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      }
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  server.recordsConsole = recordConsole;
  server.setOffline = (on) => { offline = on; if (on) server.closeIdleConnections?.(); };
  return new Promise((done) => server.listen(port, '127.0.0.1', () => {
    server.base = `http://127.0.0.1:${server.address().port}/`;
    done(server);
  }));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const gzip = process.argv.includes('--gzip'), plain = process.argv.filter((a) => a !== '--gzip');
  const server = await serve(plain[2] || '.', { port: Number(plain[3] || 8080), forTests: !process.argv.includes('--player'), gzip });
  console.log(`serving ${plain[2] || '.'} on http://127.0.0.1:${server.address().port}/`);
}
