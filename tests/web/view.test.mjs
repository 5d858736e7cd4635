// The picture on the page: whole pixels kept across a load at any device
// pixel ratio, and fullscreen with Esc for the game where the browser lets it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { clickPageButton, running, servedPage } from './support.mjs';

test('whole pixels: the choice is kept, and each game pixel is the same whole device pixels at any ratio', async (t) => {
  const { url, page } = await servedPage(t);
  const browser = page.context().browser();
  const kScreens = [
    { width: 1280, height: 800, dpr: 1 }, { width: 1280, height: 800, dpr: 2 },
    { width: 1280, height: 800, dpr: 2.625 }, { width: 411, height: 731, dpr: 2.625 },
    { width: 900, height: 700, dpr: 1.5, square: true },
  ];
  for (const c of kScreens) {
    const where = `${c.width}x${c.height} at ${c.dpr}${c.square ? ', square' : ''}`;
    const context = await browser.newContext({ viewport: { width: c.width, height: c.height }, deviceScaleFactor: c.dpr });
    const other = await context.newPage();
    await other.goto(url);
    await running(other);
    await clickPageButton(other, '#scale');
    if (c.square) await clickPageButton(other, '#shape');
    await other.reload();  // kept across a load
    await running(other);
    const got = await other.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const box = document.getElementById('screen').getBoundingClientRect();
      const dpr = devicePixelRatio;
      return { x: r.left * dpr, y: r.top * dpr, fx: r.width * dpr / 320, fy: r.height * dpr / 200,
               boxW: box.width * dpr, boxH: box.height * dpr, scale: document.body.dataset.scale,
               centre: [r.left + r.width / 2, box.left + box.width / 2] };
    });
    assert.equal(got.scale, 'whole', where);
    const fx = Math.round(got.fx), fy = Math.round(got.fy);
    assert.ok(Math.abs(got.fx - fx) < 1e-3 && Math.abs(got.fy - fy) < 1e-3, `whole factors ${got.fx} ${got.fy}, ${where}`);
    const tall = (f) => (c.square ? f : Math.round(f * 1.2));
    assert.equal(fy, tall(fx), `the pixel's shape, ${where}`);
    assert.ok(320 * (fx + 1) > got.boxW || 200 * tall(fx + 1) > got.boxH, `the largest that fits, ${where}`);
    // Layout keeps 64ths of a CSS pixel.
    for (const v of [got.x, got.y]) assert.ok(Math.abs(v - Math.round(v)) < 0.05, `on a device pixel, ${where}`);
    assert.ok(Math.abs(got.centre[0] - got.centre[1]) <= 1, `centred, ${where}`);
    await context.close();
  }
});

describe('fullscreen', () => {
  const kLocks = [
    { name: 'with the keyboard lock Esc is the game\'s', lock: true },
    { name: 'without it the page says Esc leaves fullscreen first', lock: false },
  ];
  for (const c of kLocks) {
    test(c.name, async (t) => {
      const { url, page } = await servedPage(t);
      await page.addInitScript((lock) => {
        window.locked = [];
        if (!lock) {
          Object.defineProperty(navigator, 'keyboard', { value: undefined });
        } else {
          navigator.keyboard.lock = (keys) => {
            window.locked.push(...keys);
            return Promise.resolve();
          };
        }
      }, c.lock);
      await page.goto(url);
      await running(page);
      await clickPageButton(page, '#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement !== null);
      // The page's answer to fullscreen: the lock taken, or the note shown.
      if (c.lock) await page.waitForFunction(() => document.body.dataset.escLocked === 'yes', null, { timeout: 10000 });
      else await page.locator('#esc-note').waitFor({ state: 'visible', timeout: 10000 });
      assert.deepEqual(await page.evaluate(() => window.locked), c.lock ? ['Escape'] : []);
      assert.equal(await page.locator('#esc-note').isVisible(), !c.lock);
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => document.fullscreenElement === null);
      // The browser tells the page with its change event a frame later.
      await page.locator('#esc-note').waitFor({ state: 'hidden', timeout: 10000 });
      assert.equal(await page.locator('#esc-note').isVisible(), false);
    });
  }
});
