'use strict';
// A run played as on a phone: a finger held on the gas pedal (touch events through the
// DevTools protocol) and the phone's tilt (deviceorientation) steering. The car's sideways
// movement under a tilt to the right must go the way the keyboard's Right arrow (the desktop's
// stand-in for the same tilt) takes it, and the other way under a tilt to the left. Every hold
// lasts a stretch of the game's own time, however fast the page draws.
const { test } = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startServeWeb, collectConsole } = require('./browser');
const { WEB_BUILD, haveBuild, jsonl, pageUrl, waitInspect, lastLine, waitGameTime, value, every, picture } = require('./game');

const skip = haveBuild() ? false : `no browser build in ${WEB_BUILD} (make web)`;

function x(line) {
  const p = value(line, '#body.position');
  return Array.isArray(p) ? p[0] : p && typeof p === 'object' ? p.x : NaN;
}

test('touch pedals and tilt steer a run the way the tilt says', { skip, timeout: 600000 }, async () => {
  const server = await startServeWeb(WEB_BUILD);
  const browser = await launchBrowser({ hasTouch: true, isMobile: true, viewport: { width: 412, height: 915 } });
  try {
    const page = await browser.context.newPage();
    const lines = collectConsole(page);
    const script = jsonl([
      ...every(0.1, 120, 0.1, { inspect: ['#body.position', '#body/CarMover.curSpeed', 'GameStateManager.gameState'] }),
    ]);
    await page.goto(pageUrl(server.url, script, { seed: 7, 'frame-dt': 0.0166667, scene: 'lvl_son2_truck' }));
    const cdp = await browser.context.newCDPSession(page);
    const running = await waitInspect(page, { until: (l) => value(l, 'GameStateManager.gameState') === 'RUNNING', timeout: 300000 });
    const vw = 412, vh = 915;
    // The gas pedal sits low on the right: a finger held there.
    const finger = { x: Math.round(vw * 0.88), y: Math.round(vh * 0.85), id: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    const startSpeed = value(running[running.length - 1], '#body/CarMover.curSpeed');
    const heldSpeed = value(await waitGameTime(page, 2.5), '#body/CarMover.curSpeed');
    assert.ok(heldSpeed > startSpeed, `the gas pedal under the finger speeds the car up (${startSpeed} -> ${heldSpeed})`);
    await picture(page, 'portrait_run');

    const tiltFor = async (gamma, seconds) => {
      const from = await lastLine(page);
      await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 0, gamma });
      await page.evaluate((g) => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
        { alpha: 0, beta: 0, gamma: g, absolute: false })), gamma);
      await waitGameTime(page, seconds);
      await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 0, gamma: 0 });
      await page.evaluate(() => window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
        { alpha: 0, beta: 0, gamma: 0, absolute: false })));
      const to = await lastLine(page);
      return x(to) - x(from);
    };
    const right = await tiltFor(25, 1.5);
    await waitGameTime(page, 0.8);
    const left = await tiltFor(-25, 1.5);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

    // The keyboard's Right arrow: which way is right in the game's world.
    const keyPage = await browser.context.newPage();
    const keyScript = jsonl([
      ...every(0.1, 40, 0.1, { inspect: ['#body.position', 'GameStateManager.gameState'] }),
    ]);
    await keyPage.goto(pageUrl(server.url, keyScript, { seed: 7, 'frame-dt': 0.0166667, scene: 'lvl_son2_truck' }));
    await waitInspect(keyPage, { until: (l) => value(l, 'GameStateManager.gameState') === 'RUNNING', timeout: 300000 });
    await keyPage.keyboard.down('ArrowUp');
    const before = await waitGameTime(keyPage, 1.5);
    await keyPage.keyboard.down('ArrowRight');
    await waitGameTime(keyPage, 1.5);
    await keyPage.keyboard.up('ArrowRight');
    const keyRight = x(await lastLine(keyPage)) - x(before);
    await keyPage.close();

    assert.ok(Math.abs(keyRight) > 0.3, `the Right arrow moves the car sideways (${keyRight})`);
    assert.ok(Math.sign(right) === Math.sign(keyRight) && Math.abs(right) > 0.3,
      `a tilt to the right moves the car as the Right arrow does (${right} vs ${keyRight})`);
    assert.ok(Math.sign(left) === -Math.sign(keyRight) && Math.abs(left) > 0.3,
      `a tilt to the left moves it the other way (${left})`);
    assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.join('\n'));
  } finally {
    await browser.close();
    await server.close();
  }
});
