'use strict';
// tools/serve_web.py: the headers the page needs on every answer, the types the browser insists
// on, and nothing from outside the served folder (no listings, no "..", no link out of it).
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { startServeWeb } = require('./browser');

function get(url, rawPath) {
  return new Promise((resolve, reject) => {
    const u = new URL(url);
    const req = http.request({ host: u.hostname, port: u.port, path: rawPath, method: 'GET' }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serve_web answers only for its folder, with the isolation headers and the right types', async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'dravio-serve-web-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.mkdirSync(path.join(site, 'icons'), { recursive: true });
  fs.writeFileSync(path.join(site, 'icons', 'i.png'), 'png');
  fs.writeFileSync(path.join(site, 'CMakeCache.txt'), 'build secret');
  fs.writeFileSync(path.join(site, 'sub', 'b.js'), 'b');
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html>page');
  fs.writeFileSync(path.join(site, 'dravio.wasm'), Buffer.from([0, 97, 115, 109]));
  fs.writeFileSync(path.join(site, 'dravio.js'), '1;');
  fs.writeFileSync(path.join(site, 'sub', 'a.txt'), 'a');
  fs.writeFileSync(path.join(top, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'link.txt'));
  const server = await startServeWeb(site);
  try {
    const cases = [
      // raw path, status, content type (start), body
      ['/', 200, 'text/html', '<!doctype html>page'],
      ['/index.html?script=x&seed=7', 200, 'text/html', '<!doctype html>page'],
      ['/dravio.wasm', 200, 'application/wasm', null],
      ['/dravio.js', 200, 'text/javascript', '1;'],
      ['/icons/i.png', 200, 'image/png', 'png'],
      ['/CMakeCache.txt', 404, null, null],  // the build's own files beside the page
      ['/sub/b.js', 404, null, null],        // a folder that is not the page's
      ['/sub/a.txt', 404, null, null],
      ['/sub/', 404, null, null],          // a folder without index.html: no listing
      ['/sub', 404, null, null],
      ['/../secret.txt', 404, null, null],
      ['/sub/../../secret.txt', 404, null, null],
      ['/%2e%2e/secret.txt', 404, null, null],
      ['/sub%2f..%2f..%2fsecret.txt', 404, null, null],
      ['/link.txt', 404, null, null],      // a link that leads out of the folder
      ['/missing.js', 404, null, null],
      ['/%00', 404, null, null],
      // A whole script in the address, as the web tests hand one to the page.
      ['/index.html?script=data:x;base64,' + 'A'.repeat(300000), 200, 'text/html', '<!doctype html>page'],
    ];
    for (const [raw, status, type, body] of cases) {
      const r = await get(server.url, raw);
      assert.strictEqual(r.status, status, raw);
      assert.strictEqual(r.headers['cross-origin-opener-policy'], 'same-origin', raw);
      assert.strictEqual(r.headers['cross-origin-embedder-policy'], 'require-corp', raw);
      if (type) assert.ok(r.headers['content-type'].startsWith(type), `${raw}: ${r.headers['content-type']}`);
      if (body !== null) assert.strictEqual(r.body, body, raw);
      assert.ok(!r.body.includes('secret'), raw);
    }
    assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  } finally {
    await server.close();
    fs.rmSync(top, { recursive: true, force: true });
  }
});
