// The page played as a player plays it, not from a key script: taps on a
// phone's screen, the keys the game took saved from the page and replayed
// headless to the same frame and saved files.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  KeyScript, Replay, assertReplaysExactly, ended, keptFile, names, parseScript, passIntro, running, savedKeys,
  servedPage, untilCanvasShows,
} from './support.mjs';

const kPhone = { viewport: { width: 375, height: 667 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

function rect(page, selector) {
  return page.locator(selector).evaluate((e) => e.getBoundingClientRect().toJSON());
}
// Once the page has drawn twice: a resize's event and layout come before the
// next drawing.
const laidOut = (page) => page.evaluate(() => new Promise((resolve) => {
  requestAnimationFrame(() => requestAnimationFrame(resolve));
}));
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

describe('a phone', () => {
  test('taps alone play from the first splash into a ride with an ollie, and the saved keys replay it', async (t) => {
    const stopAt = 16000;
    const { dir, url, page } = await servedPage(t, [], kPhone);
    await page.goto(`${url}?stop-at=${stopAt}`);
    await running(page);

    // The controls sit outside the picture and nothing scrolls, upright and on its side.
    const kScreens = [{ width: 375, height: 667 }, { width: 667, height: 375 }, { width: 320, height: 568 },
                      { width: 568, height: 320 }];
    for (const size of kScreens) {
      await page.setViewportSize(size);
      await laidOut(page);
      const canvas = await rect(page, '#canvas');
      for (const controls of ['#touch-move', '#touch-act']) {
        assert.ok(await page.locator(controls).isVisible(), controls);
        assert.ok(apart(await rect(page, controls), canvas), `${controls} beside the picture at ${size.width}`);
        for (const button of await page.locator(`${controls} button`).all()) {
          const b = await button.boundingBox();
          assert.ok(b.width >= 48 && b.height >= 48, 'thumb-sized');
        }
      }
      assert.ok(canvas.bottom <= size.height && canvas.right <= size.width, 'the picture on the screen');
      const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, document.documentElement.scrollWidth]);
      assert.deepEqual(scroll, [size.height, size.width], 'no scrolling');
    }
    await page.setViewportSize({ width: 375, height: 667 });
    await laidOut(page);
    assert.match(await page.locator('#hint').textContent(), /Tap the picture/, 'the first splash waits for a tap');

    const tapPicture = async () => {
      const c = await rect(page, '#canvas');
      await page.touchscreen.tap(c.left + c.width / 2, c.top + c.height / 2);
      await page.waitForTimeout(700);
    };
    const tap = async (selector) => {
      await page.locator(selector).tap();
      await page.waitForTimeout(700);
    };
    for (let i = 0; i < 4; ++i) await tapPicture();  // the splashes, the story, the title
    await tap('#touch-act .yes');  // the unlock key at the main menu
    for (let i = 0; i < 4; ++i) await tapPicture();  // the message, play, Wex, speed 1
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => document.body.dataset.keyWait), 'no', 'a ride waits for nobody');
    await tap('#touch-move .up');  // an ollie

    assert.equal(await ended(page, stopAt + 30000), 3);
    const text = await savedKeys(page);
    assert.deepEqual(names(parseScript(text)),
                     ['Enter', 'Enter', 'Enter', 'Enter', 'Y', 'Enter', 'Enter', 'Enter', 'Enter', 'Up']);
    const replay = await assertReplaysExactly(page, dir, text, stopAt);
    assert.ok(replay.run(stopAt).trace.some((r) => r.at === 'frame' && r.ollieActive === 1), 'an ollie');
    assert.notEqual(await keptFile(page, 'state._dt'), null, 'the unlock kept');

    // A key hides the controls; the next touch brings them back.
    await page.keyboard.press('Shift');
    assert.equal(await page.locator('#touch-move').isVisible(), false);
    await page.touchscreen.tap(5, 5);
    assert.equal(await page.locator('#touch-move').isVisible(), true);
  });

  test('a held arrow repeats as a held key does', async (t) => {
    const { dir, url, page } = await servedPage(t, [], kPhone);
    const menu = new KeyScript();
    passIntro(menu);
    await page.goto(url);
    await running(page);
    for (let i = 0; i < 4; ++i) {
      await page.locator('#touch-act .enter').tap();
      await page.waitForTimeout(600);
    }
    // Held for a second and a half: the mark goes down to the last entry.
    const down = await page.locator('#touch-move .down').boundingBox();
    const session = await page.context().newCDPSession(page);
    const point = [{ x: down.x + down.width / 2, y: down.y + down.height / 2 }];
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await page.waitForTimeout(1500);
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const replay = new Replay(dir);
    replay.keys = menu;
    for (let i = 0; i < 3; ++i) replay.keys.after(500, 'Down');
    assert.equal(await untilCanvasShows(page, replay.frame(replay.keys.last + 500), 5000), 0,
                 'the mark on the last entry');
  });
});
