'use strict';
// Measurements of the browser build (make bench-web), printed and written as JSON to
// DRAVIO_BENCH_OUT/web.json; nothing here passes or fails on a number:
//   - the page's download: every file the service worker keeps, each gzipped (level 9), biggest first;
//   - from loading the page to the menu's first frame (a fresh profile, and again with the
//     service worker's copy);
//   - a run frame's wall time in headless Chromium (SwiftShader's WebGL 2) against the desktop
//     build under llvmpipe, same scene, same size, same seed, the autopilot driving;
//   - the page's memory (the program's heap and the browser's own count) after one and after
//     ten round trips between the menu and a run.
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { launchBrowser, startServeWeb, ROOT } = require('./browser');
const { WEB_BUILD, haveBuild, jsonl, pageUrl, waitInspect } = require('./game');

const OUT = process.env.DRAVIO_BENCH_OUT || path.join(ROOT, 'build-web-bench');
const DESKTOP = process.env.DRAVIO_DESKTOP_BINARY || path.join(ROOT, 'build', 'dravio');
const WIDTH = 1280;
const HEIGHT = 720;
const DT = 0.0166667;
// How many run frames to time, and how many menu <-> run round trips (DRAVIO_BENCH_WEB_FRAMES,
// DRAVIO_BENCH_WEB_TRIPS): fewer on a slow machine.
const FRAMES = Number(process.env.DRAVIO_BENCH_WEB_FRAMES || 600);
const TRIPS = Number(process.env.DRAVIO_BENCH_WEB_TRIPS || 10);

function keptFiles() {
  const worker = fs.readFileSync(path.join(WEB_BUILD, 'service_worker.js'), 'utf8');
  const list = JSON.parse(worker.match(/const FILES = (\[[\s\S]*?\]);/)[1]);
  return list.filter((f) => f !== './');
}

function downloadSize() {
  const rows = keptFiles().map((f) => {
    const bytes = fs.readFileSync(path.join(WEB_BUILD, f));
    return { file: f, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  rows.sort((a, b) => b.gzip - a.gzip);
  const total = rows.reduce((s, r) => s + r.gzip, 0);
  return { totalGzipBytes: total, totalBytes: rows.reduce((s, r) => s + r.bytes, 0), files: rows };
}

// Records the wall time of every inspect line as the page pushes it.
async function stampInspect(page) {
  await page.addInitScript(() => {
    const list = [];
    const push = list.push.bind(list);
    list.push = (...items) => {
      for (const i of items) if (i && typeof i === 'object') i.wallMs = performance.now();
      return push(...items);
    };
    window.dravioInspect = list;
  });
}

async function loadToMenu(context, url) {
  const page = await context.newPage();
  await stampInspect(page);
  const script = jsonl(Array.from({ length: 400 }, (_, i) => ({ at: i * 0.02, inspect: ['MManager/MManager.currentMenu'] })));
  await page.goto(pageUrl(url, script, { 'frame-dt': DT }));
  const got = await waitInspect(page, { until: (l) => l.scene === 'menu', timeout: 180000 });
  const first = got.find((l) => l.scene === 'menu');
  await page.close();
  return first.wallMs;
}

async function browserFrames(context, url) {
  const page = await context.newPage();
  await page.setViewportSize({ width: WIDTH, height: HEIGHT });
  const script = jsonl([{ frame: 0, set: { path: 'Autopilot.requested', value: true } },
    { at: 4, inspect: ['GameStateManager.gameState'] }, { at: 24, inspect: ['GameStateManager.gameState'] }]);
  await page.goto(pageUrl(url, script, { seed: 7, 'frame-dt': DT, scene: 'lvl_son2_truck' }));
  await waitInspect(page, { count: 1, timeout: 300000 });
  // Frame to frame on the page's clock, over the next 600 frames of the run.
  const ms = await page.evaluate((frames) => new Promise((resolve) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (times.length > frames) resolve(times.slice(1).map((x, i) => x - times[i]));
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }), FRAMES);
  await page.close();
  return summary(ms);
}

// The desktop build in an offscreen window under llvmpipe, same scene, size, seed and driver.
// Paced, its frames are spaced as the browser's are (at least 16.7 ms, the display's rate);
// unpaced, each frame's time is its work alone.
function desktopFrames(paced) {
  if (!fs.existsSync(DESKTOP)) return { skipped: `no desktop build at ${DESKTOP}` };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dravio-bench-web-'));
  const table = path.join(dir, 'frames.csv');
  const script = path.join(dir, 'script.jsonl');
  fs.writeFileSync(script, jsonl([{ frame: 0, set: { path: 'Autopilot.requested', value: true } }]));
  try {
    execFileSync(DESKTOP, ['--data-dir', path.join(dir, 'data'), '--seed', '7', '--frame-dt', String(DT), '--scene',
      'lvl_son2_truck', '--script', script, '--until', '15', '--width', String(WIDTH), '--height', String(HEIGHT),
      '--frame-times', table, ...(paced ? ['--paced'] : [])], {
      env: Object.assign({}, process.env, { SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
        ALSOFT_DRIVERS: 'null', LIBGL_ALWAYS_SOFTWARE: '1', GALLIUM_DRIVER: 'llvmpipe' }),
      stdio: ['ignore', 'ignore', 'pipe'], timeout: 300000,
    });
    const rows = fs.readFileSync(table, 'utf8').trim().split('\n').slice(1).map((l) => l.split(','));
    // The same stretch as the browser's: past the first 4 s of the run, 600 frames.
    const ms = rows.filter((r) => !r[2]).map((r) => Number(r[1])).slice(240, 240 + FRAMES);
    return summary(ms);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function summary(ms) {
  const sorted = [...ms].sort((a, b) => a - b);
  const mean = ms.reduce((s, x) => s + x, 0) / ms.length;
  return { frames: ms.length, meanMs: +mean.toFixed(2), medianMs: +sorted[Math.floor(sorted.length / 2)].toFixed(2),
    p95Ms: +sorted[Math.floor(sorted.length * 0.95)].toFixed(2), worstMs: +sorted[sorted.length - 1].toFixed(2) };
}

async function memoryAfterRoundTrips(context, url) {
  const page = await context.newPage();
  const commands = [];
  // Menu 0-3 s, a run 3-9 s, back to the menu ...: ten round trips.
  for (let i = 0; i < TRIPS; ++i) {
    const t = 3 + i * 9;
    commands.push({ at: t, load: 'lvl_son2_truck' }, { at: t + 6, load: 'menu' }, { at: t + 8.5, inspect: ['MManager/MManager.currentMenu'] });
  }
  await page.goto(pageUrl(url, jsonl(commands), { seed: 7, 'frame-dt': DT, scene: 'menu' }));
  const measure = () => page.evaluate(async () => {
    const heap = Module.HEAPU8 ? Module.HEAPU8.length : null;
    let browser = null;
    try {
      browser = (await performance.measureUserAgentSpecificMemory()).bytes;
    } catch (e) { browser = null; }
    return { wasmHeapBytes: heap, browserBytes: browser,
      jsHeapUsedBytes: performance.memory ? performance.memory.usedJSHeapSize : null };
  });
  await waitInspect(page, { count: 1, timeout: 600000 });
  const afterOne = await measure();
  await waitInspect(page, { count: TRIPS, timeout: 1800000 });
  const afterTen = await measure();
  await page.close();
  return { afterOne, afterTen };
}

async function main() {
  if (!haveBuild()) {
    console.log(`bench-web: no browser build in ${WEB_BUILD} (make web)`);
    return;
  }
  fs.mkdirSync(OUT, { recursive: true });
  const result = { download: downloadSize() };
  console.log(`download: ${(result.download.totalGzipBytes / 1048576).toFixed(2)} MB gzipped ` +
    `(${(result.download.totalBytes / 1048576).toFixed(2)} MB as served)`);
  for (const r of result.download.files.slice(0, 8))
    console.log(`  ${r.file}: ${(r.gzip / 1048576).toFixed(2)} MB gzipped, ${(r.bytes / 1048576).toFixed(2)} MB`);
  const server = await startServeWeb(WEB_BUILD);
  const browser = await launchBrowser({ viewport: { width: WIDTH, height: HEIGHT } });
  try {
    result.loadToMenuMs = { firstVisit: await loadToMenu(browser.context, server.url) };
    result.loadToMenuMs.fromTheWorkersCopy = await loadToMenu(browser.context, server.url);
    console.log(`load to the menu's first frame: ${result.loadToMenuMs.firstVisit.toFixed(0)} ms first visit, ` +
      `${result.loadToMenuMs.fromTheWorkersCopy.toFixed(0)} ms from the service worker's copy`);
    result.runFrame = { browser: await browserFrames(browser.context, server.url), desktopPaced: desktopFrames(true),
      desktopWork: desktopFrames(false) };
    console.log(`run frame, ${WIDTH}x${HEIGHT}: browser ${JSON.stringify(result.runFrame.browser)}`);
    console.log(`  desktop (llvmpipe), paced: ${JSON.stringify(result.runFrame.desktopPaced)}`);
    console.log(`  desktop (llvmpipe), work alone: ${JSON.stringify(result.runFrame.desktopWork)}`);
    result.memory = await memoryAfterRoundTrips(browser.context, server.url);
    console.log(`memory after 1 round trip: ${JSON.stringify(result.memory.afterOne)}`);
    console.log(`memory after ${TRIPS} round trips: ${JSON.stringify(result.memory.afterTen)}`);
  } finally {
    await browser.close();
    await server.close();
  }
  fs.writeFileSync(path.join(OUT, 'web.json'), JSON.stringify(result, null, 2));
  console.log(`written to ${path.join(OUT, 'web.json')}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
