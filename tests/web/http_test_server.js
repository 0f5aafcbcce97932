'use strict';
// A server on 127.0.0.1 that serves a folder (a test page) with the cross-origin isolation
// headers its threads need, and, on the same origin, answers that go wrong on purpose, as the
// desktop tests' server does: a 404, a body that trickles, a request that never gets an answer,
// a body shorter than declared, a declared 2 GB, chains of redirects, a redirect to a file.
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const ISOLATION = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
};

function startHttpTestServer(folder) {
  const timers = new Set();
  const hits = {};
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    hits[url.pathname] = (hits[url.pathname] || 0) + 1;
    const head = (code, type, extra) => res.writeHead(code, Object.assign({ 'Content-Type': type }, ISOLATION, extra));
    const later = (ms, fn) => {
      const t = setTimeout(() => { timers.delete(t); fn(); }, ms);
      timers.add(t);
    };
    let m;
    if (url.pathname === '/doc/hello.txt') {
      head(200, 'text/plain', { 'Content-Length': 5 });
      res.end('hello');
    } else if (url.pathname === '/missing') {
      head(404, 'text/plain');
      res.end('not here');
    } else if (url.pathname === '/slow') {
      head(200, 'image/png');
      const drip = () => { if (!res.destroyed) { res.write('x'); later(50, drip); } };
      drip();
    } else if (url.pathname === '/hang') {
      res.on('close', () => {});  // never answered; the connection ends when the client gives up
    } else if (url.pathname === '/truncated') {
      head(200, 'image/png', { 'Content-Length': 1000 });
      res.write('0123456789');
      later(20, () => res.destroy());
    } else if (url.pathname === '/huge') {
      head(200, 'image/png', { 'Content-Length': String(2 * 1024 * 1024 * 1024) });
      const block = Buffer.alloc(64 * 1024, 'x');
      const pour = () => { if (!res.destroyed && res.write(block)) later(1, pour); else if (!res.destroyed) res.once('drain', pour); };
      pour();
    } else if ((m = url.pathname.match(/^\/redirect\/(\d+)$/))) {
      const n = Number(m[1]);
      if (n <= 0) {
        head(200, 'text/plain');
        res.end('arrived');
      } else {
        head(302, 'text/plain', { Location: '/redirect/' + (n - 1) });
        res.end();
      }
    } else if (url.pathname === '/redirect-file') {
      head(302, 'text/plain', { Location: 'file:///etc/passwd' });
      res.end();
    } else {
      const file = path.join(folder, path.normalize(url.pathname).replace(/^(\.\.[/\\])+/, ''));
      if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        head(404, 'text/plain');
        res.end('not found');
        return;
      }
      head(200, TYPES[path.extname(file)] || 'application/octet-stream');
      fs.createReadStream(file).pipe(res);
    }
  });
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}`,
        hits,
        close: () => new Promise((done) => {
          for (const t of timers) clearTimeout(t);
          for (const s of sockets) s.destroy();
          server.close(() => done());
        }),
      });
    });
  });
}

module.exports = { startHttpTestServer };
