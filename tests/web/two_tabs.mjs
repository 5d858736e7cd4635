// Two tabs of the site playing a game each, A scoring `first` and B
// unlocking and later scoring `later`. B hears of A's saves at once, or not
// at all (a browser without BroadcastChannel): either way only the merge
// keeps both.
import assert from 'node:assert/strict';
import path from 'node:path';

import {
  Replay, canvasRgb, differingPixels, gameCopy, kHigh, keptFile, passIntro, playInPage, playLevel, servedPage,
} from './support.mjs';

function scoreOf(replay) {
  const run = replay.run(replay.keys.last + 2000);
  assert.equal(run.status, 3, run.err);
  return run.trace.find((r) => r.at === 'gameOver').score;
}

export function caseName({ first, later, hears }) {
  return `A scores ${first.score}, B unlocks and later scores ${later.score}` + (hears ? '' : ', B never hears of A');
}

export async function twoTabsKeepBoth(t, { first, later, hears }) {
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
  // After A's level end, whatever the pages' start (B's menu, checked at
  // A's end, says so if not).
  const bLevelAt = aEnd + 4000;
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
}
