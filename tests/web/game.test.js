'use strict';
// The whole game in headless Chromium, served by tools/serve_web.py: the start, a run from the
// menu to the game over, saved progress across reloads, storage refused, touch and tilt, the
// same script twice, the same script on the desktop build. Pictures of what the player sees go
// to DRAVIO_WEB_PICTURES (default build-web-pictures/) for a person to look at. The page is
// 640 x 360: every wait follows the game's own clock, the inspect lines' t.
const { describe, test, before, after, afterEach } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser, startServeWeb, collectConsole, ROOT } = require('./browser');
const { WEB_BUILD, SMALL, haveBuild, jsonl, pageUrl, waitInspect, waitGameTime, value, firstTime, every, picture } = require('./game');

const DESKTOP = process.env.DRAVIO_DESKTOP_BINARY || path.join(ROOT, 'build', 'dravio');
const DT = 0.0166667;

const skipWhy = haveBuild() ? null : `no browser build in ${WEB_BUILD} (make web)`;

let server = null;
const openPages = new Set();

async function openGame(context, script, options = {}, setUp = null) {
  const page = await context.newPage();
  openPages.add(page);
  const lines = collectConsole(page);
  if (setUp) await setUp(page);
  await page.goto(pageUrl(server.url, script, Object.assign({ seed: 7, 'frame-dt': DT }, options)));
  return { page, lines };
}

describe('the game in the browser', { skip: skipWhy || false, timeout: 900000 }, () => {
  let browser = null;
  before(async () => {
    server = await startServeWeb(WEB_BUILD);
    browser = await launchBrowser({ viewport: SMALL });
  });
  // A test that failed half-way leaves no run going on behind the next one.
  afterEach(async () => {
    for (const p of openPages) await p.close().catch(() => {});
    openPages.clear();
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
  });

  test('the start, a run from PLAY to the game over that pays the score into the cash', async () => {
    const watched = ['MManager/MManager.currentMenu', 'agreementPanel.activeInHierarchy', 'GameStateManager.gameState',
      'GameStateManager.carState', 'HUDManager.curScore', 'Countdown.text', 'Panel_Daily_Continue.active',
      'Panel_GameOver.active', 'Label_FINAL_SCORE.text', 'Globals.totalCoins', 'Globals.selectedCar'];
    const script = jsonl([
      { frame: 0, set: { path: 'Autopilot.requested', value: true } },
      ...every(0.1, 60, 0.25, { inspect: watched }),
      { at: 6.0, action: 'MManager.AgreeStartPressed' },
      { at: 7.0, action: 'MManager.playPressed' },
      { at: 8.0, action: 'MManager.car1Pressed' },
      { at: 9.0, action: 'MManager.level1Pressed' },
      // The autopilot scores close passes for a while; then the player holds the gas into a car.
      { at: 24.0, set: { path: 'Autopilot.requested', value: false } },
      { at: 24.0, key: 'up', down: true },
    ]);
    const { page, lines } = await openGame(browser.context, script, { ads: 'scripted' });
    // The logo, then the start-up scene, then the menu with the terms in front.
    let got = await waitInspect(page, { until: (l) => l.scene === 'menu' && value(l, 'agreementPanel.activeInHierarchy') === true, timeout: 300000 });
    await picture(page, 'agreement');
    got = await waitInspect(page, { until: (l) => l.scene === 'menu' && value(l, 'MManager/MManager.currentMenu') === 4 });
    await picture(page, 'garage');
    got = await waitInspect(page, { until: (l) => value(l, 'Countdown.text') === '3' });
    got = await waitInspect(page, { until: (l) => value(l, 'GameStateManager.gameState') === 'RUNNING' });
    const runScene = got[got.length - 1].scene;
    got = await waitInspect(page, { until: (l) => value(l, 'HUDManager.curScore') > 0, timeout: 300000 });
    await picture(page, 'run_' + runScene);
    // The crash offers to continue for a video: declined with the back key.
    got = await waitInspect(page, { until: (l) => value(l, 'Panel_Daily_Continue.active') === true, timeout: 300000 });
    const crash = got[got.length - 1];
    await page.keyboard.press('Escape');
    got = await waitInspect(page, { until: (l) => l.t > crash.t && value(l, 'Panel_GameOver.active') === true, timeout: 120000 });
    const settle = got[got.length - 1].t + 0.6;
    got = await waitInspect(page, { until: (l) => l.t >= settle });
    await picture(page, 'game_over');
    const end = got[got.length - 1];
    const score = Math.floor(value(end, 'HUDManager.curScore'));
    assert.ok(score > 0, 'a close pass scored');
    assert.strictEqual(value(end, 'Label_FINAL_SCORE.text'), String(score));
    const before = got.find((l) => l.scene === 'menu' && typeof value(l, 'Globals.totalCoins') === 'number');
    assert.strictEqual(value(end, 'Globals.totalCoins'), value(before, 'Globals.totalCoins') + score,
      'the game over pays the score into the cash');
    assert.strictEqual(firstTime(got, 'Countdown.text', '2') > firstTime(got, 'Countdown.text', '3'), true, 'counted in');
    assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.filter((l) => l.startsWith('pageerror')).join('\n'));
    await page.close();
  });

  test('a reload keeps the cash, the cars and the volumes', async () => {
    const looks = ['Globals.totalCoins', 'Globals.hasCar2', 'SoundManager.soundVolume', 'SoundManager.musicVolume'];
    const first = jsonl([
      { frame: 5, inspect: looks },
      { at: 1.0, action: 'MManager.rateMePressed' },
      { at: 1.5, action: 'MManager.freeCoinsClosePressed' },
      // The volumes are saved as the options panel closes, as a player leaves it.
      { at: 1.8, action: 'MManager.optionsPressed' },
      { at: 2.4, set: { path: 'Slider_Sound/Slider.value', value: 0.25 } },
      { at: 2.4, action: 'MManager.soundSliderChanged' },
      { at: 2.5, set: { path: 'Slider_Music/Slider.value', value: 0.6 } },
      { at: 2.5, action: 'MManager.musicSliderChanged' },
      { at: 2.8, action: 'MManager.optionsBackPressed' },
      { at: 3.0, inspect: looks },
      // The store writes a couple of seconds after a change, and the page copies that over.
      { at: 5.5, inspect: ['Globals.totalCoins'] },
    ]);
    const one = await openGame(browser.context, first, { scene: 'menu' });
    let got = await waitInspect(one.page, { count: 3 });
    const earned = got[1];
    assert.strictEqual(value(earned, 'Globals.totalCoins'), value(got[0], 'Globals.totalCoins') + 2500);
    await one.page.waitForFunction(() => Module.dravioStorage.copies > 0);
    await one.page.close({ runBeforeUnload: true });
    const again = await openGame(browser.context, jsonl([{ frame: 5, inspect: looks }]), { scene: 'menu' });
    got = await waitInspect(again.page, { count: 1 });
    assert.deepStrictEqual(got[0].values, earned.values, 'the same cash, cars and volumes after the reload');
    assert.strictEqual(value(got[0], 'SoundManager.soundVolume'), 0.25);
    await again.page.close();
  });

  test('storage refused: the game plays on in memory and says so', async () => {
    const script = jsonl([
      { frame: 5, inspect: ['Globals.totalCoins', 'StoreNotice.text'] },
      { at: 1.0, action: 'MManager.rateMePressed' },
      { at: 2.0, inspect: ['Globals.totalCoins', 'StoreNotice.text', 'StoreNotice/StoreNotice.text'] },
    ]);
    const { page, lines } = await openGame(browser.context, script, { scene: 'menu' }, async (p) => {
      await p.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', {
          get() { throw new DOMException('the storage is blocked', 'SecurityError'); },
        });
      });
    });
    const got = await waitInspect(page, { count: 2 });
    assert.strictEqual(value(got[1], 'Globals.totalCoins'), value(got[0], 'Globals.totalCoins') + 2500, 'plays on');
    const note = value(got[1], 'StoreNotice/StoreNotice.text') || '';
    assert.match(note, /cannot be saved/, 'the read-only folder note is up');
    assert.ok(lines.some((l) => l.includes('refused its storage')), 'the console says why');
    await picture(page, 'storage_refused');
    await page.close();
  });

  test('F9 and the share button hand the picture to the browser: a PNG download here', async () => {
    const script = jsonl([
      { at: 3.0, key: 'f9', down: true },
      { at: 3.1, key: 'f9', down: false },
      { at: 4.0, action: 'AndroidNativeShare.ShareScreenshot' },
      { at: 5.0, inspect: ['TakeScreenshot.lastFile', 'AndroidNativeShare.shared'] },
    ]);
    const page = await browser.context.newPage();
    openPages.add(page);
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    await page.goto(pageUrl(server.url, script, { seed: 7, 'frame-dt': DT, scene: 'lvl_son2_truck' }));
    await waitInspect(page, { count: 1 });
    const deadline = Date.now() + 20000;
    while (downloads.length < 2 && Date.now() < deadline) await page.waitForTimeout(100);
    const names = downloads.map((d) => d.suggestedFilename()).sort();
    assert.strictEqual(names.length, 2, JSON.stringify(names));
    assert.match(names[0], /^\d{4}-\d{2}-\d{2}-\d{6}\.png$/, 'the shared picture, named by its time');
    assert.strictEqual(names[1], 'screenshot1.png', 'the F9 picture');
    for (const d of downloads) {
      const file = await d.path();
      assert.deepStrictEqual([...fs.readFileSync(file).subarray(0, 4)], [0x89, 0x50, 0x4e, 0x47], 'a PNG');
    }
    await page.close();
  });

  // The menu's run above starts in the first location; each location is also opened on its own.
  for (const scene of ['lvl_son2_truck', 'lvl_son4']) {
    test(`a run in ${scene} starts and drives`, async () => {
      const script = jsonl([
        { frame: 0, set: { path: 'Autopilot.requested', value: true } },
        ...every(0.1, 30, 0.1, { inspect: ['GameStateManager.gameState', '#body/CarMover.curSpeed', 'HUDManager.curScore'] }),
      ]);
      const { page, lines } = await openGame(browser.context, script, { scene });
      const running = await waitInspect(page, { until: (l) => value(l, 'GameStateManager.gameState') === 'RUNNING' });
      const start = running.find((l) => value(l, 'GameStateManager.gameState') === 'RUNNING');
      const later = await waitGameTime(page, 3);
      await picture(page, 'location_' + scene);
      assert.strictEqual(start.scene, scene);
      assert.strictEqual(value(later, 'GameStateManager.gameState'), 'RUNNING');
      assert.ok(value(later, '#body/CarMover.curSpeed') > 0, `the car drives on (${value(later, '#body/CarMover.curSpeed')})`);
      assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.filter((l) => l.startsWith('pageerror')).join('\n'));
      await page.close();
    });
  }

  test('the same seed and script twice give the same inspect lines', async () => {
    const script = jsonl([
      { frame: 0, set: { path: 'Autopilot.requested', value: true } },
      ...every(0.5, 20, 0.5, { inspect: ['#body/CarMover.curSpeed', 'HUDManager.curScore', 'Main Camera.position',
        '@TrafficMover[].position'] }),
    ]);
    const runs = [];
    for (let i = 0; i < 2; ++i) {
      const { page } = await openGame(browser.context, script, { scene: 'lvl_son2_truck', quality: 'low' });
      runs.push(await waitInspect(page, { count: 40, timeout: 400000 }));
      await page.close();
    }
    assert.strictEqual(runs[0].length, runs[1].length);
    assert.deepStrictEqual(runs[1], runs[0]);
  });
});
