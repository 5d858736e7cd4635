// A game controller on the page: the d-pad and the stick move in the menu,
// a held direction repeats, A chooses, and the hint names the pad's buttons.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { KeyScript, Replay, passIntro, running, servedPage, untilCanvasShows } from './support.mjs';

const kPhone = { viewport: { width: 375, height: 667 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

// A standard-mapping pad that the test presses through window.pad.
function fakePad() {
  localStorage.setItem('zwerk-day.controller', 'on');  // the menu's choice
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  navigator.getGamepads = () => [pad, null, null, null];
  window.pad = {
    set(button, down) {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      window.dispatchEvent(new Event('gamepadconnected'));
    },
    axis(axis, value) {
      pad.axes[axis] = value;
      window.dispatchEvent(new Event('gamepadconnected'));
    },
  };
}

test('a game controller: the d-pad moves in the menu and repeats held, the stick too, A chooses', async (t) => {
  const { dir, url, page } = await servedPage(t, [], kPhone);
  await page.addInitScript(fakePad);
  await page.goto(url);
  await running(page);
  assert.equal(await page.locator('#touch-act').isVisible(), true, 'a touch screen shows its buttons');
  const press = async (button) => {
    await page.evaluate((b) => window.pad.set(b, true), button);
    await page.waitForTimeout(100);
    await page.evaluate((b) => window.pad.set(b, false), button);
    await page.waitForTimeout(500);
  };
  for (let i = 0; i < 4; ++i) await press(0);  // A, to the main menu
  assert.match(await page.locator('#hint').textContent(), /A chooses/, 'the hint names the pad');
  assert.equal(await page.locator('#touch-act').isVisible(), false, 'until the pad is used');

  const script = new KeyScript();
  passIntro(script);
  const replay = new Replay(dir);
  const frameAfter = (...keys) => {
    replay.keys = new KeyScript();
    for (const [at, key] of script.presses) replay.keys.at(at, key);
    for (const key of keys) replay.keys.after(500, key);
    return replay.frame(replay.keys.last + 500);
  };

  // The d-pad held down: one press and its repeats take the mark to the last entry.
  await page.evaluate(() => window.pad.set(13, true));
  await page.waitForTimeout(1500);
  await page.evaluate(() => window.pad.set(13, false));
  assert.equal(await untilCanvasShows(page, frameAfter('Down', 'Down', 'Down'), 5000), 0, 'held down');
  // The stick pushed up once, inside its dead zone nothing.
  await page.evaluate(() => window.pad.axis(1, -0.15));
  await page.waitForTimeout(300);
  await page.evaluate(() => window.pad.axis(1, -0.9));
  await page.waitForTimeout(100);
  await page.evaluate(() => window.pad.axis(1, 0));
  await page.waitForTimeout(300);
  await press(12);  // and the d-pad up: the story entry
  assert.equal(await untilCanvasShows(page, frameAfter('Down', 'Down', 'Down', 'Up', 'Up'), 5000), 0, 'two up');
  await press(0);
  assert.equal(await untilCanvasShows(page, frameAfter('Down', 'Down', 'Down', 'Up', 'Up', 'Enter'), 5000), 0,
               'A chose the story');
});
