'use strict';
// What every browser test needs: Debian's Chromium, headless, drawing WebGL 2 through
// SwiftShader, kept off the network it has no business with; and the game's own server
// (tools/serve_web.py) on a free port of 127.0.0.1.
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const ROOT = path.resolve(__dirname, '..', '..');

// The Chromium to drive: DRAVIO_CHROMIUM, else `chromium` (or `chromium-browser`) on the PATH.
function findChromium() {
  if (process.env.DRAVIO_CHROMIUM) return process.env.DRAVIO_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) { /* not this one */ }
  }
  return '';
}

const CHROMIUM_ARGS = [
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--use-gl=angle', '--ignore-gpu-blocklist',
  '--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync',
  '--disable-default-apps', '--disable-features=MediaRouter,OptimizationHints,Translate',
  '--autoplay-policy=no-user-gesture-required',
];

let playwright = null;
function chromiumApi() {
  if (!playwright) playwright = require('playwright-core');
  return playwright.chromium;
}

// A browser with a profile of its own in a fresh temporary folder: its storage (IndexedDB, the
// service worker's caches) lasts as long as the returned context, across page reloads.
async function launchBrowser(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dravio-web-profile-'));
  const context = await chromiumApi().launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: options.viewport || { width: 1280, height: 720 },
    deviceScaleFactor: 1,
    hasTouch: !!options.hasTouch,
    isMobile: !!options.isMobile,
    serviceWorkers: options.serviceWorkers || 'allow',
  });
  const close = async () => {
    await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close, profile };
}

// Starts tools/serve_web.py on `folder`; resolves to { url, close }.
function startServeWeb(folder) {
  const child = spawn('python3', [path.join(ROOT, 'tools', 'serve_web.py'), '--dir', folder, '--port', '0', '--quiet'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  return new Promise((resolve, reject) => {
    let seen = '';
    child.stdout.on('data', (d) => {
      seen += d;
      const m = seen.match(/serving (http:\/\/\S+)/);
      if (m) resolve({ url: m[1], close: () => new Promise((done) => { child.once('exit', done); child.kill(); }) });
    });
    child.once('exit', (code) => reject(new Error(`serve_web.py ended (${code}): ${errors}`)));
  });
}

// Console lines of a page, collected in order.
function collectConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  return lines;
}

module.exports = { ROOT, findChromium, launchBrowser, startServeWeb, collectConsole, CHROMIUM_ARGS };
