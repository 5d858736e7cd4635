// A reset or an import replaces the saves of every open tab of the site: an
// import asks first, saying what it replaces, and each tab's game, which
// holds the unlock it read before, starts again at its title with the new
// files, so that nothing from before comes back, even from a tab that never
// heard of the replacement.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { Replay, clickPageButton, dataDir, keptFile, passIntro, playInPage, servedPage } from './support.mjs';

// The Yoxel unlocked at the main menu, then level 1 lost (three bails in
// the first screen): the level end writes the unlock the game holds.
function unlockThenLevelEnd(dir) {
  const replay = new Replay(dir);
  passIntro(replay.keys);
  replay.keys.after(500, 'Y');
  replay.keys.after(500, 'Enter');  // dismisses the message
  for (let i = 0; i < 3; ++i) replay.keys.after(500, 'Enter');  // play, Wex, speed 1
  for (let bail = 0; bail < 3; ++bail)
    replay.pressAfterRecord((r) => r.at === 'frame' && r.screenNumber === 1 && r.skaterX === 169, 500, 'Space');
  replay.pressAfterRecord((r) => r.at === 'gameOver', 500, 'Enter');
  replay.run(replay.keys.last + 1000);
  return { script: replay.keys, unlocked: replay.file('state._dt') };
}

const kScore300 = ' 300 ' + ' '.repeat(9) + (' 0 ' + ' '.repeat(11)).repeat(3) + ' 0 \r\n';
const running = () => document.body.dataset.state === 'running';
const copyOf = (page, name) => page.evaluate((n) => JSON.parse(Module.saves.exportText()).files[n], name);

// B hears of the replacement at once, or only at its own next save (a
// browser without BroadcastChannel).
const kCases = [
  { how: 'reset', hears: true },
  { how: 'import', hears: false },
];

describe('a reset or an import in one tab: every tab starts again with the new saves', { concurrency: true }, () => {
  for (const { how, hears } of kCases) {
    test(`${how} in A${hears ? '' : ', B never hears of it'}`, async (t) => {
      const { dir, site, url, page: a } = await servedPage(t);
      const fresh = Object.fromEntries(['state._dt', 'hs._dt'].map((n) => [n, fs.readFileSync(path.join(dataDir, n))]));
      const { script, unlocked } = unlockThenLevelEnd(dir);
      assert.notDeepEqual(unlocked, fresh['state._dt']);

      // An older export: the fresh saves, before any play.
      const older = path.join(dir, 'older.json');
      if (how === 'import') {
        await a.goto(url);
        await a.waitForFunction(running, null, { timeout: 20000 });
        const [download] = await Promise.all([a.waitForEvent('download'), clickPageButton(a, '#saves-export')]);
        fs.copyFileSync(await download.path(), older);
        // And a high score since, as another game of this site wrote it.
        await a.evaluate((scores) => new Promise((resolve, reject) => {
          const open = indexedDB.open('zwerk-day');
          open.onsuccess = () => {
            const tx = open.result.transaction('files', 'readwrite');
            tx.objectStore('files').put(new TextEncoder().encode(scores), 'hs._dt');
            tx.oncomplete = () => { open.result.close(); resolve(); };
            tx.onabort = () => reject(tx.error);
          };
          open.onerror = () => reject(open.error);
        }), kScore300);
      }

      const b = await a.context().newPage();
      if (!hears) await b.addInitScript(() => { delete window.BroadcastChannel; });
      const started = Date.now();
      await Promise.all([a, b].map((p, i) => playInPage(p, site, url, `${i}.keys`, script)));
      for (const p of [a, b])
        await p.waitForFunction(() => Number(document.body.dataset.saves) >= 1, null, { timeout: 20000 });
      assert.deepEqual(await keptFile(a, 'state._dt'), unlocked, 'both unlocked The Yoxel');

      if (how === 'reset') {
        a.once('dialog', (dialog) => dialog.accept());
        await clickPageButton(a, '#saves-reset');
      } else {
        // Asked first, saying what goes: declined, nothing changes.
        const asked = a.waitForEvent('dialog', { timeout: 10000 });
        await a.setInputFiles('#saves-file', older);
        const question = await asked;
        assert.equal(question.type(), 'confirm');
        assert.match(question.message(), /every open tab/);
        const changes = question.message().split('What changes:')[1];
        assert.match(changes, /The Yoxel: unlocked, becomes not unlocked/);
        assert.match(changes, /the high score of level 1: 300, becomes 0/);
        assert.doesNotMatch(changes, /Skating Monk|level [2-5]/, 'only what changes');
        await question.dismiss();
        await a.waitForTimeout(500);
        assert.deepEqual(await keptFile(a, 'state._dt'), unlocked, 'declined');
        a.once('dialog', (dialog) => dialog.accept());
        await a.setInputFiles('#saves-file', older);
      }

      // Well past the level ends of the games that held the unlock.
      await a.waitForTimeout(Math.max(0, started + script.last + 3000 - Date.now()));
      for (const [name, bytes] of Object.entries(fresh))
        assert.deepEqual(await keptFile(a, name), bytes, `${name}: nothing from before came back`);
      // Both games started again at their title, without the key script.
      const again = () => document.body.dataset.state === 'running' &&
                          !new URLSearchParams(location.search).has('play');
      for (const p of [a, b]) {
        await p.waitForFunction(again, null, { timeout: 20000 });
        for (const [name, bytes] of Object.entries(fresh))
          assert.equal(await copyOf(p, name), bytes.toString('latin1'), `${name}: the tab's copy`);
      }
      assert.match(await a.locator('#saves-message').textContent(), how === 'reset' ? /fresh/ : /now yours/);
      assert.match(await b.locator('#saves-message').textContent(), /in another tab/);
      for (const p of [a, b]) assert.equal(await p.evaluate(() => document.body.dataset.saveError), undefined);
    });
  }
});
