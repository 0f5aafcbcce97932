'use strict';
// The browser's HTTP client against a server that misbehaves on purpose: the same cases as the
// desktop client's tests, with the same caps and time-outs, through the page's fetch().
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { launchBrowser, collectConsole } = require('./browser');
const { startHttpTestServer } = require('./http_test_server');

const PAGE_DIR = process.env.DRAVIO_WEB_TEST_PAGES || path.join(__dirname, '..', '..', 'build-web', 'test_pages');

// name, path, maxBytes, totalSeconds, expected: { error: part } or { code, body }
const CASES = [
  ['ok', '/doc/hello.txt', 1024, 5, { code: 200, body: 'hello' }],
  ['not_found', '/missing', 1024, 5, { code: 404, body: 'not here' }],
  ['three_redirects', '/redirect/3', 1024, 5, { code: 200, body: 'arrived' }],
  ['redirect_to_a_file', '/redirect-file', 1024, 5, { error: '' }],
  ['truncated', '/truncated', 1024, 5, { error: '' }],
  ['declared_2_gb', '/huge', 1 << 20, 5, { error: 'larger than' }],
  ['body_past_the_cap', '/slow', 3, 5, { error: 'larger than' }],
  ['endless_slow_body', '/slow', 1 << 20, 0.4, { error: 'timed out' }],
  ['no_answer', '/hang', 1024, 0.4, { error: 'timed out' }],
  ['file_address', 'file:///etc/hostname', 1024, 5, { error: 'only http' }],
  ['other_scheme', 'gopher://127.0.0.1/', 1024, 5, { error: 'only http' }],
];

test('the HTTP client keeps its caps and time-outs in the browser', { timeout: 120000 }, async (t) => {
  if (!fs.existsSync(path.join(PAGE_DIR, 'http_client_page.js'))) {
    t.skip(`no test page in ${PAGE_DIR} (make web builds it)`);
    return;
  }
  const server = await startHttpTestServer(PAGE_DIR);
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    const lines = collectConsole(page);
    const cases = CASES.map(([name, p, maxBytes, totalSeconds]) => ({
      name, url: p.includes(':') ? p : server.url + p, maxBytes, totalSeconds, connectSeconds: 2,
    }));
    await page.goto(`${server.url}/http_client_page.html#${encodeURIComponent(JSON.stringify(cases))}`);
    await page.waitForFunction(() => true);
    const deadline = Date.now() + 90000;
    while (!lines.includes('dravio-http-done') && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.ok(lines.includes('dravio-http-done'), 'the page ran every case:\n' + lines.join('\n'));
    const results = {};
    for (const l of lines) if (l.startsWith('dravio-http {')) { const j = JSON.parse(l.slice(12)); results[j.name] = j; }
    for (const [name, , , , want] of CASES) {
      const r = results[name];
      assert.ok(r, `case ${name} answered`);
      if ('error' in want) {
        assert.strictEqual(r.networkError, true, `${name}: ${JSON.stringify(r)}`);
        assert.ok(r.error.includes(want.error), `${name}: error "${r.error}" names "${want.error}"`);
        assert.strictEqual(r.body, '', `${name}: no body after a network error`);
      } else {
        assert.strictEqual(r.networkError, false, `${name}: ${r.error}`);
        assert.strictEqual(r.code, want.code, name);
        assert.strictEqual(r.body, want.body, name);
      }
    }
    // The declared 2 GB is refused on its headers: only a little of it ever left the server.
    const stop = results.stop_all;
    assert.deepStrictEqual(
      { doneBefore: stop.doneBefore, inFlightBefore: stop.inFlightBefore, done: stop.done, heard: stop.heard,
        callbackOnMain: stop.callbackOnMain, error: stop.error, inFlightAfter: stop.inFlightAfter },
      { doneBefore: false, inFlightBefore: 1, done: true, heard: true, callbackOnMain: false, error: 'cancelled',
        inFlightAfter: 0 });
  } finally {
    await browser.close();
    await server.close();
  }
});
