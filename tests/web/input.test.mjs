// The page played as a player plays it, not from a key script: taps on a
// phone's screen, a game controller, the page hidden and shown again, and
// the keys the game took saved from the page and replayed headless to the
// same frame and saved files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  KeyScript, Replay, canvasRgb, clickPageButton, differingPixels, ended, keptFile, passIntro, servedPage,
  untilCanvasShows,
} from './support.mjs';

const kPhone = { viewport: { width: 375, height: 667 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

// The page's recording of the keys the game took, as the player saves it.
async function savedKeys(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), clickPageButton(page, '#record')]);
  const text = await download.createReadStream().then((stream) => new Promise((resolve, reject) => {
    let all = '';
    stream.on('data', (chunk) => { all += chunk; });
    stream.on('end', () => resolve(all));
    stream.on('error', reject);
  }));
  return text;
}

// A saved key script as the replay takes it: its own text, which keeps every
// moment to the nanosecond, and the keys in it.
function parseScript(text) {
  const keys = [];
  for (const line of text.split('\n')) {
    const press = /^\d+(?:\.\d+)? (\S+)$/.exec(line);
    if (press) keys.push([null, press[1]]);
  }
  return { presses: keys, text: () => text };
}
const names = (script) => script.presses.map(([, key]) => key);

async function running(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 30000 });
}

// The recording replayed headless to the moment the page stopped at: the
// same frame on the canvas and the same saved files in IndexedDB.
async function assertReplaysExactly(page, dir, text, stopAtMs) {
  const replay = new Replay(dir);
  replay.keys = parseScript(text);
  assert.match(text, new RegExp(`--until ${stopAtMs}\\b`), 'the script says how far to play it');
  assert.equal(differingPixels(await canvasRgb(page), replay.frame(stopAtMs)), 0, 'pixels that differ');
  for (const name of ['state._dt', 'hs._dt']) {
    // The page keeps only what the game wrote; what it did not write stays as installed.
    const kept = await keptFile(page, name);
    const installed = fs.readFileSync(path.join(replay.base, name));
    assert.deepEqual(replay.file(name), kept || installed, name);
  }
  return replay;
}

function rect(page, selector) {
  return page.locator(selector).evaluate((e) => e.getBoundingClientRect().toJSON());
}
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

describe('a phone', () => {
  test('taps alone play from the first splash into a ride with an ollie, and the saved keys replay it', async (t) => {
    const stopAt = 24000;
    const { dir, url, page } = await servedPage(t, [], kPhone);
    await page.goto(`${url}?stop-at=${stopAt}`);
    await running(page);

    // The controls sit outside the picture and nothing scrolls, upright and on its side.
    const kScreens = [{ width: 375, height: 667 }, { width: 667, height: 375 }, { width: 320, height: 568 },
                      { width: 568, height: 320 }];
    for (const size of kScreens) {
      await page.setViewportSize(size);
      await page.waitForTimeout(200);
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
    await page.waitForTimeout(200);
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

// The page hidden or shown as the browser would tell it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

describe('a hidden page does not play', { concurrency: true }, () => {
  test('hidden in a ride it pauses, as Space does, and the saved keys hold that Space', async (t) => {
    const stopAt = 16000;
    const { dir, site, url, page } = await servedPage(t);
    const ride = new KeyScript();
    passIntro(ride);
    for (let i = 0; i < 3; ++i) ride.after(500, 'Enter');  // play, Wex, speed 1: a ride from 3.9 s to 8.7 s
    fs.writeFileSync(path.join(site, 'keys', 'ride.keys'), ride.text());
    await page.goto(`${url}?play=keys/ride.keys&stop-at=${stopAt}`);
    await running(page);
    const start = Date.now();
    await page.waitForTimeout(ride.last + 1600);
    assert.equal(await page.evaluate(() => document.body.dataset.keyWait), 'no', 'riding');
    // The game's time is never ahead of the wall clock's.
    assert.ok(Date.now() - start < 8000, 'hidden before the ride could end');
    await setHidden(page, true);
    await page.waitForTimeout(2500);
    await setHidden(page, false);
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => document.body.dataset.keyWait), 'yes', 'the pause waits for a key');

    assert.equal(await ended(page, stopAt + 30000), 3);
    const text = await savedKeys(page);
    assert.deepEqual(names(parseScript(text)), [...names(ride), 'Space'], 'the pause pressed once');
    const replay = await assertReplaysExactly(page, dir, text, stopAt);
    assert.match(replay.run(stopAt, ['--final-text']).out, /PAUSED/, 'the pause panel on show');
  });

  test('a page hidden right after the game saved keeps the save, its clock stopped or not', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const script = new KeyScript();
    passIntro(script);
    fs.writeFileSync(path.join(site, 'keys', 'intro.keys'), script.text());
    await page.goto(`${url}?play=keys/intro.keys`);
    await running(page);
    await page.waitForTimeout(script.last + 800);  // the main menu, the script played
    await page.keyboard.press('Shift+KeyY');  // the unlock: the game writes its file at once
    await setHidden(page, true);
    await page.waitForTimeout(1000);
    const replay = new Replay(dir);
    replay.keys = script;
    replay.keys.after(500, 'Y');
    replay.run(replay.keys.last + 500);
    assert.deepEqual(await keptFile(page, 'state._dt'), replay.file('state._dt'), 'in IndexedDB while hidden');
  });

  test('hidden in the story its clock stops, and it goes on from there when shown', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const script = new KeyScript();
    script.after(500, 'Enter');
    script.after(500, 'Enter');  // the story scene, timed
    fs.writeFileSync(path.join(site, 'keys', 'story.keys'), script.text());
    const stopAt = script.last + 9000;
    await page.goto(`${url}?play=keys/story.keys&stop-at=${stopAt}`);
    const replay = new Replay(dir);
    replay.keys = script;
    assert.equal(await untilCanvasShows(page, replay.frame(script.last + 2500), 20000), 0, 'in the story');
    await setHidden(page, true);
    await page.waitForTimeout(300);
    const hidden = await canvasRgb(page);
    await page.waitForTimeout(4000);  // two of the story's steps
    assert.equal(differingPixels(await canvasRgb(page), hidden), 0, 'no frame passed');
    const shown = Date.now();
    await setHidden(page, false);
    assert.equal(await ended(page, 30000), 3);
    assert.ok(Date.now() - shown > 3000, 'the rest of the story took its time');
    assert.equal(differingPixels(await canvasRgb(page), replay.frame(stopAt)), 0, 'the frame of its moment');
  });
});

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
      await page.waitForTimeout(200);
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
