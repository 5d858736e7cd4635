// The web build in headless Chromium: the page shows the frames the headless
// host shows for the same key script, ends in the fatal-error screen without
// a data file, and takes the keyboard as the window does.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  KeyScript, Replay, canvasRgb, differingPixels, ended, passIntro, playInPage,
  servedPage, untilCanvasShows,
} from './support.mjs';

function selectScript(rights) {
  const script = new KeyScript();
  passIntro(script);
  script.after(500, 'Enter');  // main menu: play
  for (let i = 0; i < rights; ++i) script.after(500, 'Right');
  return { script, shotMs: script.last + 500 };
}

const kScenarios = [
  { name: 'title', ...KeyScript.fromDocs('title.keys') },
  { name: 'main menu', ...KeyScript.fromDocs('main-menu.keys') },
  ...[0, 1, 2, 3].map((rights) => ({ name: `select, portrait ${rights + 1}`, ...selectScript(rights) })),
  { name: 'speed panel', ...KeyScript.fromDocs('speed.keys') },
  { name: 'a kickflip in a run', ...KeyScript.fromDocs('kickflip.keys') },
];

describe('the page shows the headless frame of the same key script', { concurrency: true }, () => {
  for (const [i, scenario] of kScenarios.entries()) {
    test(scenario.name, async (t) => {
      const { dir, site, url, page } = await servedPage(t);
      await playInPage(page, site, url, `scenario${i}.keys`, scenario.script, scenario.shotMs);
      assert.equal(await page.evaluate(() => document.body.dataset.status), '3', 'stopped at its moment');

      const replay = new Replay(dir);
      replay.keys = scenario.script;
      const expected = replay.frame(scenario.shotMs);
      assert.equal(expected.length, 320 * 200 * 3);
      assert.equal(differingPixels(await canvasRgb(page), expected), 0, 'pixels that differ');
    });
  }
});

test('a missing data file ends in the fatal-error screen, and a key ends the game', async (t) => {
  const { dir, site, url, page } = await servedPage(t, ['mm._dt']);
  const { script, shotMs } = KeyScript.fromDocs('main-menu.keys');

  const replay = new Replay(dir, ['mm._dt']);
  replay.keys = script;
  const expected = replay.frame(shotMs + 1000);
  assert.match(replay.run(shotMs + 1000, ['--final-text']).out, /File not found/);

  await playInPage(page, site, url, 'menu.keys', script);
  assert.equal(await untilCanvasShows(page, expected, shotMs + 20000), 0, 'pixels that differ');
  assert.equal(await page.locator('#ended').isVisible(), false, 'waits for a key');
  // Keys pressed during the message's first moments are thrown away: this
  // one comes once the game waits for it.
  await page.waitForFunction(() => document.body.dataset.keyWait === 'yes', null, { timeout: 10000 });
  await page.keyboard.press('Enter');
  assert.equal(await ended(page, 5000), 255);
  assert.equal(await page.locator('#ended').isVisible(), true);
  assert.match(await page.locator('#ended-text').textContent(), /ended after an error/);
  assert.equal(await page.locator('#again').isVisible(), true);
  assert.equal(differingPixels(await canvasRgb(page), expected), 0, 'the message stays on show');
});

test('keys: the page never scrolls for the game, the browser keeps its shortcuts, a held key stops at a focus loss', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  const { script, shotMs } = selectScript(0);
  await playInPage(page, site, url, 'select.keys', script);
  const replay = new Replay(dir);
  replay.keys = selectScript(2).script;
  const twoOn = replay.frame(selectScript(2).shotMs);
  replay.keys = script;
  assert.equal(await untilCanvasShows(page, replay.frame(shotMs), shotMs + 20000), 0,
               'the select screen on Wex');

  // Held: one press and one repeat move two portraits on; after the page
  // lost the keyboard the same key repeating moves nothing.
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('ArrowRight');
  assert.equal(await untilCanvasShows(page, twoOn, 3000), 0, 'two portraits on, taken');
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await page.keyboard.down('ArrowRight');
  await page.keyboard.up('ArrowRight');
  assert.equal(await untilCanvasShows(page, twoOn, 3000), 0, 'two portraits on');
  await page.waitForTimeout(500);
  assert.equal(differingPixels(await canvasRgb(page), twoOn), 0, 'and no further');

  await page.evaluate(() => {
    window.seen = [];
    // Caught first, read once the game and the page are done with it: a key
    // for the page's controls never travels on to the window's other listeners.
    window.addEventListener('keydown', (e) => window.seen.push(e), true);
  });
  const kKeys = [
    ['ArrowDown', true], ['ArrowUp', true], [' ', true], ['PageDown', true],
    ['Backspace', true], ['F5', false], ['F11', false], ['F12', false], ['Control+r', false],
    // Last: Tab moves to the page's own buttons, which then have the keys.
    ['Tab', true],
  ];
  for (const [key] of kKeys) await page.keyboard.press(key === ' ' ? 'Space' : key);
  const seen = await page.evaluate(() => window.seen.map((e) => [e.key, e.defaultPrevented])
    .filter(([key]) => key !== 'Control'));
  assert.deepEqual(seen, kKeys.map(([key, prevented]) => [key.replace('Control+', ''), prevented]));
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'menu-button', 'Tab reached the page');
});
