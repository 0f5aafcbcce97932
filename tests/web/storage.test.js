'use strict';
// The data folder in the browser's storage and the page offline, on a page of their own
// (storage_page.cpp, with web/offline.js and web/storage.js in front as in front of the game):
//   - what one visit writes, the next reads; storage refused plays on in memory, says so, and
//     leaves what the browser keeps as it was;
//   - on a host that sends no isolation headers the page loads once more through its service
//     worker and runs; after that it runs with the network gone.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { launchBrowser, startServeWeb, collectConsole, ROOT } = require('./browser');

const PAGES = process.env.DRAVIO_WEB_TEST_PAGES || path.join(ROOT, 'build-web', 'test_pages');
const skip = fs.existsSync(path.join(PAGES, 'storage_page.js')) ? false : `no test page in ${PAGES} (make web builds it)`;

// A copy of the page as a site of its own, finished like build-web/ (manifest, icons, worker).
function site() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dravio-storage-site-'));
  for (const f of fs.readdirSync(PAGES)) if (f.startsWith('storage_page.')) fs.copyFileSync(path.join(PAGES, f), path.join(dir, f));
  fs.renameSync(path.join(dir, 'storage_page.html'), path.join(dir, 'index.html'));
  execFileSync('python3', [path.join(ROOT, 'tools', 'web_page.py'), dir], { stdio: 'ignore' });
  return dir;
}

// A static host that sends no headers of its own.
function plainHost(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
    res.writeHead(200, type ? { 'Content-Type': type } : {});
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  })));
}

async function visit(context, url, setUp) {
  const page = await context.newPage();
  const lines = collectConsole(page);
  if (setUp) await setUp(page);
  await page.goto(url);
  const deadline = Date.now() + 60000;
  let line;
  while (!(line = lines.find((l) => l.startsWith('dravio-storage '))) && Date.now() < deadline) await page.waitForTimeout(50);
  assert.ok(line, 'the page ran:\n' + lines.join('\n'));
  // The copy to the browser's storage runs at the next turn of the page's event loop.
  await page.waitForFunction(() => Module.dravioStorage && (Module.dravioStorage.copies > 0 || !Module.dravioStorage.mounted));
  await page.waitForTimeout(300);
  const result = Object.assign(JSON.parse(line.slice('dravio-storage '.length)),
    { storage: await page.evaluate(() => Module.dravioStorage), isolated: await page.evaluate(() => crossOriginIsolated), lines });
  await page.close();
  return result;
}

const refuseStorage = (page) => page.addInitScript(() => {
  Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('the storage is blocked', 'SecurityError'); } });
});

test('the data folder lasts from visit to visit, and storage refused plays on', { skip, timeout: 300000 }, async () => {
  const dir = site();
  const server = await startServeWeb(dir);
  const browser = await launchBrowser();
  try {
    const url = server.url + 'index.html';
    const one = await visit(browser.context, url);
    const two = await visit(browser.context, url);
    assert.deepStrictEqual([one.previous, two.previous], [0, 1]);
    // Files written and renamed while copies ran never failed a copy.
    for (const v of [one, two]) {
      assert.strictEqual(v.refused, false, v.lines.join('\n'));
      assert.strictEqual(v.storage.failures, 0, JSON.stringify(v.storage));
      assert.ok(v.storage.copies > 1, JSON.stringify(v.storage));
    }
    const refused = await visit(browser.context, url, refuseStorage);
    assert.strictEqual(refused.previous, 0, 'nothing could be read');
    assert.strictEqual(refused.written, true, 'the game plays on in memory');
    assert.strictEqual(refused.refused, true, 'the program knows, for the note on screen');
    assert.ok(refused.lines.some((l) => l.includes('refused its storage')), 'and the console says why');
    const after = await visit(browser.context, url);
    assert.strictEqual(after.previous, 2, 'the refused visit wrote nothing over what the browser keeps');
    assert.strictEqual(after.refused, false);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('a host without the isolation headers works through the service worker, and offline', { skip, timeout: 300000 }, async () => {
  const dir = site();
  const host = await plainHost(dir);
  const browser = await launchBrowser();
  try {
    const first = await visit(browser.context, host.url + 'index.html');
    assert.strictEqual(first.isolated, true, 'isolated by the service worker');
    assert.ok(first.lines.some((l) => l.includes('loading again through the service worker')), first.lines.join('\n'));
    await host.close();
    await browser.context.setOffline(true);
    const offline = await visit(browser.context, host.url + 'index.html?seed=3');
    assert.strictEqual(offline.previous, first.previous + 1, 'offline, from the kept copy, with its storage');
    assert.strictEqual(offline.isolated, true);
  } finally {
    await browser.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
