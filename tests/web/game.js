'use strict';
// Driving the game's page: a script, a seed and a frame step go in the page's address, as the
// automation contract says; the inspect lines come back through window.dravioInspect.
const fs = require('fs');
const path = require('path');

const WEB_BUILD = process.env.DRAVIO_WEB_BUILD || path.join(__dirname, '..', '..', 'build-web');
// Pictures of what the player sees, for a person to look at.
const PICTURES = process.env.DRAVIO_WEB_PICTURES || path.join(__dirname, '..', '..', 'build-web-pictures');

function haveBuild() {
  return fs.existsSync(path.join(WEB_BUILD, 'index.html')) && fs.existsSync(path.join(WEB_BUILD, 'dravio.js'));
}

// JSON Lines of a script from a list of commands.
function jsonl(commands) {
  return commands.map((c) => JSON.stringify(c)).join('\n') + '\n';
}

// The page's address for a script and the program's options ({seed: 7, 'frame-dt': ...}).
function pageUrl(base, script, options = {}) {
  const q = new URLSearchParams();
  for (const [k, v] of Object.entries(options)) if (v !== undefined && v !== null && v !== false) q.set(k, v === true ? '1' : String(v));
  if (script) q.set('script', 'data:application/x-ndjson;base64,' + Buffer.from(script).toString('base64'));
  return base + 'index.html' + (q.toString() ? '?' + q.toString() : '');
}

// Waits until the page's inspect list holds `count` lines (or a line matching `until`).
async function waitInspect(page, { count = 1, until = null, timeout = 300000 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const lines = await page.evaluate(() => window.dravioInspect || []);
    if (until ? lines.some(until) : lines.length >= count) return lines;
    if (Date.now() > deadline)
      throw new Error(`timed out waiting for inspect lines (have ${lines.length}): ${JSON.stringify(lines.slice(-3))}`);
    await page.waitForTimeout(100);
  }
}

// The page's latest inspect line (undefined before the first).
async function lastLine(page) {
  const lines = await page.evaluate(() => window.dravioInspect || []);
  return lines[lines.length - 1];
}

// Waits until the game's own clock (the inspect lines' t) has gone `seconds` past its latest
// line: the script must inspect often. The time-out only bounds a page that stopped.
async function waitGameTime(page, seconds, { timeout = 300000 } = {}) {
  const from = await lastLine(page);
  const t0 = from ? from.t : 0;
  const lines = await waitInspect(page, { until: (l) => l.t >= t0 + seconds - 1e-6, timeout });
  return lines[lines.length - 1];
}

// The page's size for a case that needs no big picture: SwiftShader draws a frame of it several
// times faster than one of 1280 x 720.
const SMALL = { width: 640, height: 360 };

function value(line, p) {
  return line && line.values ? line.values[p] : undefined;
}

// The first inspect line at or after `from` where `p` reads `want`; its time, or -1.
function firstTime(lines, p, want, from = 0) {
  for (const l of lines) if (l.t >= from && l.values && JSON.stringify(l.values[p]) === JSON.stringify(want)) return l.t;
  return -1;
}

// Commands at `from`, `from + step` ... up to `to` seconds.
function every(from, to, step, command) {
  const out = [];
  for (let t = from; t <= to + 1e-9; t += step) out.push(Object.assign({ at: Math.round(t * 1000) / 1000 }, command));
  return out;
}

async function picture(page, name) {
  fs.mkdirSync(PICTURES, { recursive: true });
  const file = path.join(PICTURES, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

module.exports = { WEB_BUILD, PICTURES, SMALL, haveBuild, jsonl, pageUrl, waitInspect, lastLine, waitGameTime, value, firstTime, every, picture };
