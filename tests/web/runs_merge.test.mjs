// Two tabs of the site, started together, each keep a run of level 1, the
// later one never hearing of the other's save (a browser without
// BroadcastChannel): whichever order they save in, the run the site keeps
// is the one whose score its high-score file holds, and the later tab takes
// that run in.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';

import { Replay, keptFile, playInPage, servedPage } from './support.mjs';
import { playScoringLevel } from './runs_support.mjs';

const kHigh = { ups: [11, 31], score: 75 };
const kLow = { ups: [11], score: 10 };

function scoreOf(run) {
  return Number(/\nscore (-?\d+)\n/.exec(run.toString())[1]);
}

describe('two tabs keep the run of the high score', { concurrency: true }, () => {
  for (const [first, later] of [[kHigh, kLow], [kLow, kHigh]]) {
    test(`A scores ${first.score}, then B ${later.score}`, async (t) => {
      const { dir, site, url, page: a } = await servedPage(t);
      const b = await a.context().newPage();
      await b.addInitScript(() => { delete window.BroadcastChannel; });
      const one = new Replay(path.join(dir, 'a'));
      playScoringLevel(one, { ups: first.ups });
      const two = new Replay(path.join(dir, 'b'));
      // Its level ends well after A's has been kept.
      playScoringLevel(two, { ups: later.ups, waitMs: 4000 });
      await Promise.all([playInPage(a, site, url, 'a.keys', one.keys, one.keys.last + 2000),
                         playInPage(b, site, url, 'b.keys', two.keys, two.keys.last + 2000)]);
      const kept = await keptFile(b, 'runs/level-1.zwrun');
      const high = Math.max(first.score, later.score);
      assert.equal(scoreOf(kept), high, 'the run of the high score');
      assert.match(String(await keptFile(b, 'hs._dt')), new RegExp(`^ *${high} `));
      assert.deepEqual(Buffer.from(await b.evaluate(() => Array.from(Module.saves.bestRuns()[0].bytes))), kept,
                       'B offers the run the site keeps');
    });
  }
});
