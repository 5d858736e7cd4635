// The player's saves in the browser kept whole across the site's tabs by the
// game's own rule: each tab's save merged with what the others kept, taken
// into the others' copies at once, and a reset in one reaching them all.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  Replay, clickPageButton, dataDir, gameCopy, kHigh, kLow, keptFile, playInPage, servedPage, unlockScript,
} from './support.mjs';
import { caseName, twoTabsKeepBoth } from './two_tabs.mjs';

describe('the site\'s tabs', { concurrency: true }, () => {
  describe('two tabs of the site keep both their saves', { concurrency: true }, () => {
    for (const [first, later] of [[kHigh, kLow], [kLow, kHigh]]) {
      const c = { first, later, hears: true };
      test(caseName(c), (t) => twoTabsKeepBoth(t, c));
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
    await clickPageButton(a, '#saves-reset');
    await a.waitForFunction(() => document.body.dataset.savesMessage === 'done', null, { timeout: 10000 });
    assert.deepEqual(await keptFile(a, 'state._dt'), fresh);
    assert.equal(await gameCopy(b, 'state._dt', fresh.toString('latin1')), fresh.toString('latin1'),
                 'B\'s copy is fresh too');
    assert.deepEqual(await keptFile(b, 'state._dt'), fresh, 'and B did not put its unlock back');
  });
});
