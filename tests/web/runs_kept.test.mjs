// The run of a high score kept by the page beside its saves: verified
// natively from the page's Download to the very frames of the run the
// replay keeps for the same keys, in the page's export and back from its
// import; an export of before the runs still imports.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { clickPageButton, keptFile, playInPage, servedPage } from './support.mjs';
import { kScoringLevel, keptRun, verify, writeFile } from './runs_support.mjs';

const kRun = 'runs/level-1.zwrun';

async function importFile(page, file, accept = true) {
  await page.evaluate(() => { delete document.body.dataset.savesMessage; });
  if (accept) page.once('dialog', (dialog) => dialog.accept());
  await page.setInputFiles('#saves-file', file);
  await page.waitForFunction(() => document.body.dataset.savesMessage, null, { timeout: 10000 });
  return { outcome: await page.evaluate(() => document.body.dataset.savesMessage),
           said: await page.textContent('#saves-message') };
}

describe('a run kept in the page', { concurrency: true }, () => {
  test('is the replay\'s run byte for byte, listed with its score, and its Download verifies natively', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    await playInPage(page, site, url, 'level.keys', kept.replay.keys, kept.replay.keys.last + 2000);
    const inPage = await keptFile(page, kRun);
    assert.ok(inPage, 'kept in IndexedDB');
    // The same attempt; the page stamps a key played back with the moment of
    // the poll that takes it, the replay with the script's.
    const fixed = (run) => run.toString().split('keys ')[0];
    assert.equal(fixed(inPage), fixed(kept.run));

    await page.click('#menu-button');
    const entry = page.locator('#runs-list li[data-level="1"]');
    assert.match(await entry.textContent(), /^Level 1: 75 by Wex Plimb at speed 3/);
    assert.match(await page.locator('#runs-list li[data-level="2"]').textContent(), /^Level 2: 0, no run kept$/);
    const [download] = await Promise.all([page.waitForEvent('download'), entry.locator('button', { hasText: 'Download' }).click()]);
    assert.equal(download.suggestedFilename(), 'zwerk-day-level-1-75.zwrun');
    const file = path.join(dir, download.suggestedFilename());
    await download.saveAs(file);
    assert.deepEqual(fs.readFileSync(file), inPage);
    const traces = [file, writeFile(path.join(dir, 'native.zwrun'), kept.run)].map((run) => {
      const trace = `${run}.jsonl`;
      const verified = verify(kept.replay, run, ['--trace', trace]);
      assert.equal(verified.status, 0, verified.stderr);
      assert.equal(verified.stdout, kScoringLevel.line);
      return fs.readFileSync(trace, 'utf8');
    });
    assert.ok(traces[0].split('\n').length > 200, 'a whole ride');
    assert.equal(traces[0], traces[1], 'every frame of the ride, as the replay\'s own run plays it');

    // Watch from the list: the same run, to its level end.
    await entry.locator('button', { hasText: 'Watch' }).click();
    await page.waitForURL((u) => u.searchParams.get('watch-file') === 'level-1.zwrun', { timeout: 10000 });
    await page.waitForFunction(() => document.body.dataset.watch === 'ended', null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => document.body.dataset.watchScore), '75');
  });

  test('goes out with the export and comes back with its import; an export without runs still imports', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    await playInPage(page, site, url, 'level.keys', kept.replay.keys, kept.replay.keys.last + 2000);
    const [download] = await Promise.all([page.waitForEvent('download'), clickPageButton(page, '#saves-export')]);
    const exported = JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
    assert.deepEqual(Object.keys(exported.runs), [kRun]);
    assert.equal(exported.runs[kRun], String(await keptFile(page, kRun)));

    // Refused whole, nothing changed: a run that is none, one of another
    // level, one whose score is not the high score.
    const damaged = [
      ['noise', (e) => { e.runs[kRun] = 'zwerk-day run 1\nnoise\n'; }, /its run of level 1 is refused: line 2: /],
      ['unknown name', (e) => { e.runs['runs/level-9.zwrun'] = e.runs[kRun]; }, /its runs are damaged/],
      ['raised score', (e) => { e.runs[kRun] = e.runs[kRun].replace('\nscore 75\n', '\nscore 175\n'); },
       /its run of level 1 is not the run of its high score/],
      ['another level', (e) => {
        e.runs['runs/level-2.zwrun'] = e.runs[kRun];
        e.files['hs._dt'] = e.files['hs._dt'].replace(/^( *)0 /, '$175 ');
      }, /its run of level 2 is not the run of its high score/],
    ];
    for (const [name, damage, why] of damaged) {
      const copy = structuredClone(exported);
      damage(copy);
      const result = await importFile(page, writeFile(path.join(dir, `${name}.json`), JSON.stringify(copy)), false);
      assert.equal(result.outcome, 'refused', name);
      assert.match(result.said, why, name);
      assert.equal(String(await keptFile(page, kRun)), exported.runs[kRun], `${name}: nothing changed`);
    }

    // An export of before the runs: its scores come in, and no run stays
    // that its high-score file does not hold.
    const old = { kind: exported.kind, version: exported.version, files: exported.files };
    let result = await importFile(page, writeFile(path.join(dir, 'old.json'), JSON.stringify(old)));
    assert.equal(result.outcome, 'done', result.said);
    assert.equal(await keptFile(page, kRun), null);
    assert.deepEqual(await keptFile(page, 'hs._dt'), Buffer.from(exported.files['hs._dt']));

    result = await importFile(page, writeFile(path.join(dir, 'new.json'), JSON.stringify(exported)));
    assert.equal(result.outcome, 'done', result.said);
    assert.equal(String(await keptFile(page, kRun)), exported.runs[kRun], 'back byte for byte');
  });
});
