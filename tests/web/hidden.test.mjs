// A hidden page does not play: a ride pauses, elsewhere the game's clock
// waits, and what the game saved is kept; the keys the game took, saved from
// the page, replay headless to the same frame and saved files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  KeyScript, Replay, assertReplaysExactly, canvasRgb, differingPixels, ended, keptFile, names, parseScript,
  passIntro, running, savedKeys, servedPage, untilCanvasShows,
} from './support.mjs';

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
    const replay = new Replay(dir);
    replay.keys = script;
    const menu = replay.frame(script.last + 800);
    await page.goto(`${url}?play=keys/intro.keys`);
    await running(page);
    assert.equal(await untilCanvasShows(page, menu, script.last + 20000), 0, 'the main menu, the script played');
    await page.keyboard.press('Shift+KeyY');  // the unlock: the game writes its file at once
    await setHidden(page, true);
    // Kept within a second, however slow a hidden page's timers are.
    await page.waitForFunction(() => Number(document.body.dataset.saves) >= 1, null, { timeout: 1000 })
      .catch(() => {});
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
