'use strict';
// The browser build against the desktop build (DRAVIO_DESKTOP_BINARY, default build/dravio):
//   - the menu in Arabic, shaped and right to left by the browser's own text drawing, drawn as
//     the desktop draws it with HarfBuzz and FriBidi: the same layout, the glyphs may differ;
//   - one script, one seed, one frame step on both: the inspect lines side by side.
const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchBrowser, startServeWeb, ROOT } = require('./browser');
const { WEB_BUILD, PICTURES, haveBuild, jsonl, pageUrl, waitInspect, every } = require('./game');
const { decode, blockDifference } = require('./png');

const DESKTOP = process.env.DRAVIO_DESKTOP_BINARY || path.join(ROOT, 'build', 'dravio');
const DT = 0.0166667;
const skip = !haveBuild() ? `no browser build in ${WEB_BUILD} (make web)`
  : !fs.existsSync(DESKTOP) ? `no desktop build at ${DESKTOP}` : false;

// Runs the desktop build on `script`; its inspect lines. `windowed` draws (offscreen, llvmpipe).
function desktop(script, args, windowed) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dravio-desktop-'));
  try {
    fs.writeFileSync(path.join(dir, 's.jsonl'), script);
    const out = execFileSync(DESKTOP, [...(windowed ? [] : ['--headless']), '--data-dir', path.join(dir, 'data'),
      '--script', path.join(dir, 's.jsonl'), ...args], {
      env: Object.assign({}, process.env, { SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy', ALSOFT_DRIVERS: 'null' }),
      cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 300000, maxBuffer: 64 << 20,
    });
    const lines = out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
    const pictures = fs.readdirSync(dir).filter((f) => f.endsWith('.png'))
      .map((f) => [f, fs.readFileSync(path.join(dir, f))]);
    return { lines, pictures: Object.fromEntries(pictures) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test('the browser build against the desktop build', { skip, timeout: 900000 }, async (t) => {
  const server = await startServeWeb(WEB_BUILD);
  const browser = await launchBrowser({ viewport: { width: 1280, height: 720 } });
  try {
    await t.test('the menu in Arabic has the desktop\'s layout', async () => {
      const shot = (name) => jsonl([{ at: 3.0, screenshot: name }, { at: 3.2, inspect: ['Localization.language'] }]);
      const args = ['--scene', 'menu', '--seed', '7', '--frame-dt', String(DT), '--width', '1280', '--height', '720',
        '--until', '3.5'];
      const ar = desktop(shot('ar.png'), [...args, '--device-language', 'ar'], true).pictures['ar.png'];
      const en = desktop(shot('en.png'), [...args, '--device-language', 'en'], true).pictures['en.png'];
      assert.ok(ar && en, 'the desktop build wrote its pictures');
      const page = await browser.context.newPage();
      await page.goto(pageUrl(server.url, shot('/tmp/ar.png'), { seed: 7, 'frame-dt': DT, scene: 'menu',
        'device-language': 'ar', width: 1280, height: 720 }));
      const got = await waitInspect(page, { count: 1, timeout: 300000 });
      assert.strictEqual(got[0].values['Localization.language'], 'Arabic');
      const webAr = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/tmp/ar.png'))));
      await page.close();
      fs.mkdirSync(PICTURES, { recursive: true });
      fs.writeFileSync(path.join(PICTURES, 'menu_ar_browser.png'), webAr);
      fs.writeFileSync(path.join(PICTURES, 'menu_ar_desktop.png'), ar);
      fs.writeFileSync(path.join(PICTURES, 'menu_en_desktop.png'), en);
      // The terms' card in front of the menu, where the texts are.
      const card = { x: 0.2, y: 0.19, w: 0.6, h: 0.62 };
      const same = blockDifference(decode(webAr), decode(ar), 48, 30, card);
      const otherLanguage = blockDifference(decode(en), decode(ar), 48, 30, card);
      // The browser's Arabic menu is nearer the desktop's Arabic menu than the desktop's own
      // English one is: the texts stand where the desktop puts them, right to left.
      assert.ok(same < otherLanguage * 0.6, `browser vs desktop Arabic ${same.toFixed(2)}, English vs Arabic ${otherLanguage.toFixed(2)}`);
    });

    await t.test('one script on both builds', async () => {
      const paths = ['GameStateManager.gameState', 'HUDManager.curScore', '#body/CarMover.curSpeed', '#body.position',
        '@TrafficMover[].position'];
      const script = jsonl([{ frame: 0, set: { path: 'Autopilot.requested', value: true } },
        ...every(0.5, 20, 0.5, { inspect: paths })]);
      // A small screen at low quality on both: the page draws it several times faster.
      const args = ['--seed', '7', '--frame-dt', String(DT), '--scene', 'lvl_son2_truck', '--width', '640',
        '--height', '360', '--quality', 'low', '--until', '20.2'];
      const desk = desktop(script, args, false).lines;
      const page = await browser.context.newPage();
      await page.goto(pageUrl(server.url, script, { seed: 7, 'frame-dt': DT, scene: 'lvl_son2_truck', width: 640,
        height: 360, quality: 'low' }));
      const web = await waitInspect(page, { count: desk.length, timeout: 600000 });
      await page.close();
      // Side by side, for the closing note: where the two part, and by how much.
      const report = [];
      let firstApart = null;
      for (let i = 0; i < Math.min(desk.length, web.length); ++i) {
        const a = JSON.stringify(desk[i].values), b = JSON.stringify(web[i].values);
        if (a !== b && firstApart === null) firstApart = { t: desk[i].t, desktop: desk[i].values, browser: web[i].values };
        report.push({ t: desk[i].t, same: a === b });
      }
      fs.mkdirSync(PICTURES, { recursive: true });
      fs.writeFileSync(path.join(PICTURES, 'desktop_vs_browser.json'),
        JSON.stringify({ lines: desk.length, same: report.filter((r) => r.same).length, firstApart }, null, 1));
      assert.strictEqual(web.length >= desk.length, true);
      assert.deepStrictEqual(web.slice(0, desk.length).map((l) => [l.t, l.frame, l.scene]),
        desk.map((l) => [l.t, l.frame, l.scene]), 'the same frames and scenes');
      assert.strictEqual(firstApart, null, `the builds part at ${firstApart && firstApart.t} s: ${JSON.stringify(firstApart)}`);
    });
  } finally {
    await browser.close();
    await server.close();
  }
});
