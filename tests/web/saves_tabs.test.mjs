// The player's saves in the browser kept whole across the site's tabs by the
// game's own rule: each tab's save merged with what the others kept, and a
// reset in one reaching the copies of the others.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  Replay, canvasRgb, dataDir, differingPixels, kHigh, kLow, keptFile, passIntro, playInPage, playLevel,
  gameCopy, servedPage, unlockScript,
} from './support.mjs';

function scoreOf(replay) {
  const run = replay.run(replay.keys.last + 2000);
  assert.equal(run.status, 3, run.err);
  return run.trace.find((r) => r.at === 'gameOver').score;
}

// Page B may hear of page A's saves at once, or not at all (a browser
// without BroadcastChannel): either way only the merge keeps both.
const kTabCases = [];
for (const [first, later] of [[kHigh, kLow], [kLow, kHigh]])
  for (const hears of [true, false]) kTabCases.push({ first, later, hears });

describe('two tabs of the site keep both their saves', { concurrency: true }, () => {
  for (const { first, later, hears } of kTabCases) {
    const name = `A scores ${first.score}, B unlocks and later scores ${later.score}` +
                 (hears ? '' : ', B never hears of A');
    test(name, async (t) => {
      const { dir, site, url, page: a } = await servedPage(t);
      const b = await a.context().newPage();
      if (!hears) await b.addInitScript(() => { delete window.BroadcastChannel; });

      // A plays a level at once; B unlocks The Yoxel at the main menu, and
      // plays its level only once A's has ended.
      const one = new Replay(path.join(dir, 'a'));
      passIntro(one.keys);
      playLevel(one, first.ups);
      assert.equal(scoreOf(one), first.score);
      const aEnd = one.keys.last + 2000;

      const two = new Replay(path.join(dir, 'b'));
      passIntro(two.keys);
      two.keys.after(500, 'Y');
      two.keys.after(500, 'Enter');  // dismisses the message
      // Well after A's level end, whatever the pages' start.
      const bLevelAt = aEnd + 6000;
      const bMenu = two.frame(bLevelAt - 500);
      playLevel(two, later.ups, bLevelAt);
      assert.equal(scoreOf(two), later.score);
      const bEnd = two.keys.last + 2000;

      const high = new Replay(path.join(dir, 'high'));
      passIntro(high.keys);
      playLevel(high, kHigh.ups);
      scoreOf(high);
      const scores = high.file('hs._dt'), unlocked = two.file('state._dt');
      assert.equal(scores.length, 61);
      assert.notDeepEqual(unlocked, one.file('state._dt'), 'B unlocked what A did not');

      const bDone = playInPage(b, site, url, 'b.keys', two.keys, bEnd);
      await playInPage(a, site, url, 'a.keys', one.keys, aEnd);
      // The order the merges are about: B's level still to come.
      assert.equal(differingPixels(await canvasRgb(b), bMenu), 0, 'B at its main menu when A has ended');
      assert.deepEqual(await keptFile(a, 'state._dt'), unlocked, 'B\'s unlock, after A\'s level end');
      assert.deepEqual(await keptFile(a, 'hs._dt'), one.file('hs._dt'), 'A\'s score');
      if (hears) {
        // B's own copy takes in A's score at once, as its game will read it.
        const score = one.file('hs._dt').toString('latin1');
        assert.equal(await gameCopy(b, 'hs._dt', score), score, 'B has A\'s score');
      }
      await bDone;
      assert.equal(await b.evaluate(() => document.body.dataset.status), '3');
      assert.deepEqual(await keptFile(b, 'state._dt'), unlocked, 'the unlock stays');
      assert.deepEqual(await keptFile(b, 'hs._dt'), scores, 'the higher score, in the native bytes');
      for (const p of [a, b]) assert.equal(await p.evaluate(() => document.body.dataset.saveError), undefined);
    });
  }
});

test('a reset in one tab reaches the copies of the others', async (t) => {
  const { dir, site, url, page: a } = await servedPage(t);
  const b = await a.context().newPage();
  const script = unlockScript([2500]);
  const replay = new Replay(dir);
  replay.keys = script;
  replay.run(script.last + 1000);
  const unlocked = replay.file('state._dt');
  const fresh = fs.readFileSync(path.join(dataDir, 'state._dt'));

  await playInPage(b, site, url, 'unlock.keys', script);
  await b.waitForFunction(() => Number(document.body.dataset.saves) >= 1, null, { timeout: 20000 });
  await a.goto(url);
  await a.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
  assert.deepEqual(await keptFile(a, 'state._dt'), unlocked);

  a.once('dialog', (dialog) => dialog.accept());
  await a.click('#saves-reset');
  await a.waitForFunction(() => document.body.dataset.savesMessage === 'done', null, { timeout: 10000 });
  assert.deepEqual(await keptFile(a, 'state._dt'), fresh);
  assert.equal(await gameCopy(b, 'state._dt', fresh.toString('latin1')), fresh.toString('latin1'),
               'B\'s copy is fresh too');
  assert.deepEqual(await keptFile(b, 'state._dt'), fresh, 'and B did not put its unlock back');
});
