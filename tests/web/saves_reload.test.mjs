// The player's saves kept in the page's IndexedDB: a new high score and an
// unlock, in the bytes the game writes, read again by the next load.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  KeyScript, Replay, canvasRgb, differingPixels, kHigh, keptFile, passIntro, playInPage, playLevel, servedPage,
} from './support.mjs';

function selectScript(rights) {
  const script = new KeyScript();
  passIntro(script);
  script.after(500, 'Enter');  // main menu: play
  for (let i = 0; i < rights; ++i) script.after(500, 'Right');
  return { script, shotMs: script.last + 500 };
}

test('a new high score and an unlock outlast a reload, in the bytes of the headless run', async (t) => {
  const { dir, site, url, page } = await servedPage(t);

  // The Yoxel unlocked at the main menu, then a level 1 lost with an Indy Grab scored.
  const replay = new Replay(dir);
  passIntro(replay.keys);
  replay.keys.after(500, 'Y');
  replay.keys.after(500, 'Enter');  // dismisses the message
  playLevel(replay, kHigh.ups);
  const played = replay.keys.last + 2000;
  const headless = replay.run(played);
  assert.equal(headless.status, 3, headless.err);
  const scores = replay.file('hs._dt'), flags = replay.file('state._dt');
  assert.equal(scores.length, 61);
  assert.ok(headless.trace.some((r) => r.at === 'gameOver' && r.score > 0), 'a score to keep');

  await playInPage(page, site, url, 'high.keys', replay.keys, played);
  assert.equal(await page.evaluate(() => document.body.dataset.saveError), undefined);
  assert.deepEqual(await keptFile(page, 'hs._dt'), scores);
  assert.deepEqual(await keptFile(page, 'state._dt'), flags);

  // After a reload the select screen offers The Yoxel, as the headless game
  // does with the files it saved.
  const select = selectScript(2);  // Wex, Kyrel, then round to the highest offered
  const next = new Replay(`${dir}/next`);
  next.keys = select.script;
  for (const name of ['hs._dt', 'state._dt']) next.installed(name, replay.file(name));
  const expected = next.frame(select.shotMs);
  assert.match(next.run(select.shotMs, ['--final-text']).out, /The Yoxel/);
  await playInPage(page, site, url, 'select.keys', select.script, select.shotMs);
  assert.equal(differingPixels(await canvasRgb(page), expected), 0, 'pixels that differ');
  assert.deepEqual(await keptFile(page, 'hs._dt'), scores, 'still kept');
});
