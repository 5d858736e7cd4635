// The page's own controls as a player reaches them: the keyboard alone (Tab
// to the page's buttons, Enter and Space pressing them, Esc giving the keys
// back), a thumb sliding over the touch controls, the hint said once, a game
// controller unplugged in a ride, and the Gamepad API left alone until the
// player turns controllers on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { KeyScript, Replay, clickPageButton, ended, passIntro, servedPage, untilCanvasShows } from './support.mjs';

const kPhone = { viewport: { width: 375, height: 667 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

async function running(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 30000 });
}

// The keys the game took so far, by the page's own record of them.
function watchTaken() {
  window.taken = [];
  const wrap = () => {
    const kept = Module.onKeyTaken;
    Module.onKeyTaken = (line, at) => {
      window.taken.push(line.trim().split(' ').pop());
      if (kept) kept(line, at);
    };
  };
  addEventListener('DOMContentLoaded', wrap);
}

test('the keyboard alone: Tab to the menu, Enter and Space press its buttons, Esc gives the keys back', async (t) => {
  const { url, page } = await servedPage(t);
  await page.addInitScript(watchTaken);
  await page.goto(url);
  await running(page);
  await page.keyboard.press('Enter');  // the game has the keys at first
  await page.waitForFunction(() => window.taken.length === 1);

  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-button', 'Tab leaves the game');
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('#menu').evaluate((m) => m.open), true, 'Enter opened the menu');
  // Tab through the menu to "Whole pixels", and Space presses it.
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== 'scale'; ++i)
    await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  assert.equal(await page.evaluate(() => document.body.dataset.scale), 'whole', 'Space pressed the button');
  for (let i = 0; i < 10 && (await page.evaluate(() => document.activeElement.id)) !== 'saves-export'; ++i)
    await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'saves-export');
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }), page.keyboard.press('Enter')]);
  assert.equal(download.suggestedFilename(), 'zwerk-day-saves.json', 'Enter pressed Export saves');
  assert.deepEqual(await page.evaluate(() => window.taken), ['Enter'], 'the game took none of those keys');

  // Esc closes the menu and the keys are the game's again.
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#menu').evaluate((m) => m.open), false, 'Esc closed the menu');
  await page.waitForTimeout(600);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.taken.length === 2, null, { timeout: 5000 });
  assert.deepEqual(await page.evaluate(() => window.taken), ['Enter', 'Enter'], 'and not Esc');

  // Tab away again, from wherever the focus was last; a click on the
  // picture gives the keys back too.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-button');
  await page.click('#canvas');
  await page.waitForTimeout(600);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.taken.length === 3, null, { timeout: 5000 });
  assert.deepEqual(await page.evaluate(() => window.taken), ['Enter', 'Enter', 'Enter']);
});

test('a thumb slid from one control to the next presses each, with a short vibration that the player can turn off', async (t) => {
  const { dir, url, page } = await servedPage(t, [], kPhone);
  await page.addInitScript(() => {
    window.buzzes = [];
    navigator.vibrate = (ms) => window.buzzes.push(ms) >= 0;
  });
  await page.goto(url);
  await running(page);
  for (let i = 0; i < 4; ++i) {
    await page.locator('#touch-act .enter').tap();
    await page.waitForTimeout(600);
  }
  const middle = async (selector) => {
    const b = await page.locator(selector).boundingBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  };
  const down = await middle('#touch-move .down'), up = await middle('#touch-move .up');
  const session = await page.context().newCDPSession(page);
  const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [down]);
  await page.waitForTimeout(150);
  // Up the d-pad without lifting, through its middle.
  for (let step = 1; step <= 8; ++step) {
    await touch('touchMove', [{ x: down.x, y: down.y + (up.y - down.y) * step / 8 }]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(150);
  await touch('touchEnd', []);

  const replay = new Replay(dir);
  passIntro(replay.keys);
  replay.keys.after(500, 'Down');
  replay.keys.after(300, 'Up');
  assert.equal(await untilCanvasShows(page, replay.frame(replay.keys.last + 500), 5000), 0,
               'down and back up: the mark on the first entry again');
  const buzzes = await page.evaluate(() => window.buzzes.length);
  assert.equal(buzzes, 4 + 2, 'a buzz for each press, the slid one too');

  await clickPageButton(page, '#vibrate');
  assert.equal(await page.locator('#vibrate').getAttribute('aria-pressed'), 'false');
  await page.reload();
  await running(page);
  await page.locator('#touch-act .space').tap();
  assert.deepEqual(await page.evaluate(() => window.buzzes), [], 'off, and kept across a load');
});

test('the hint is said once for each change of what to press, not at every wait', async (t) => {
  const { url, page } = await servedPage(t, [], kPhone);
  await page.addInitScript(() => {
    window.said = [];
    addEventListener('DOMContentLoaded', () => {
      for (const region of document.querySelectorAll('[aria-live]')) {
        new MutationObserver(() => window.said.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
      }
    });
  });
  await page.goto(url);
  await running(page);
  for (let i = 0; i < 4; ++i) {  // four waits for a key, each with the same hint
    await page.waitForFunction(() => document.body.dataset.keyWait === 'yes', null, { timeout: 5000 });
    await page.locator('#touch-act .enter').tap();
    await page.waitForTimeout(600);
  }
  assert.deepEqual(await page.evaluate(() => window.said.filter((s) => s)), ['Tap the picture to choose, Space to ride on.']);
});

// A standard-mapping pad, there from the start, that the test can unplug.
function fakePad() {
  const pad = {
    id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let plugged = true;
  window.apiUses = [];
  navigator.getGamepads = () => {
    window.apiUses.push('getGamepads');
    return plugged ? [pad, null, null, null] : [null, null, null, null];
  };
  const listen = window.addEventListener;
  window.addEventListener = function(type, ...rest) {
    if (/^gamepad/.test(type)) window.apiUses.push(type);
    return listen.call(this, type, ...rest);
  };
  window.unplug = () => {
    plugged = false;
    window.dispatchEvent(new Event('gamepaddisconnected'));
  };
}

test('the Gamepad API is left alone until "Game controller" is on, which is kept', async (t) => {
  const { url, page } = await servedPage(t);
  await page.addInitScript(fakePad);
  await page.goto(url);
  await running(page);
  await page.waitForTimeout(1000);
  assert.deepEqual(await page.evaluate(() => window.apiUses), [], 'neither listened to nor asked');
  await clickPageButton(page, '#controller');
  await page.waitForFunction(() => window.apiUses.includes('getGamepads'), null, { timeout: 5000 });
  assert.ok((await page.evaluate(() => window.apiUses)).includes('gamepadconnected'));
  await page.reload();
  await running(page);
  await page.waitForFunction(() => window.apiUses.includes('getGamepads'), null, { timeout: 5000 });
});

test('a controller unplugged in a ride pauses it, and the saved keys hold that Space', async (t) => {
  const stopAt = 14000;
  const { dir, site, url, page } = await servedPage(t);
  await page.addInitScript(() => localStorage.setItem('zwerk-day.controller', 'on'));
  await page.addInitScript(fakePad);
  const ride = new KeyScript();
  passIntro(ride);
  for (let i = 0; i < 3; ++i) ride.after(500, 'Enter');  // play, Wex, speed 1
  fs.writeFileSync(path.join(site, 'keys', 'ride.keys'), ride.text());
  await page.goto(`${url}?play=keys/ride.keys&stop-at=${stopAt}`);
  await running(page);
  await page.waitForTimeout(ride.last + 1600);
  assert.equal(await page.evaluate(() => document.body.dataset.keyWait), 'no', 'riding');
  await page.evaluate(() => window.unplug());
  await page.waitForTimeout(1000);
  assert.equal(await page.evaluate(() => document.body.dataset.keyWait), 'yes', 'the pause waits for a key');
  assert.equal(await ended(page, stopAt + 30000), 3);

  const [download] = await Promise.all([page.waitForEvent('download'), clickPageButton(page, '#record')]);
  const text = fs.readFileSync(await download.path(), 'utf8');
  const keys = text.split('\n').map((l) => /^\d+(?:\.\d+)? (\S+)$/.exec(l)).filter((m) => m).map((m) => m[1]);
  assert.deepEqual(keys, [...ride.presses.map(([, k]) => k), 'Space'], 'the pause pressed once');
  const replay = new Replay(dir);
  replay.keys = { text: () => text };
  assert.match(replay.run(stopAt, ['--final-text']).out, /PAUSED/, 'the pause panel on show');
});
