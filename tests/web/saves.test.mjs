// The player's saves in the browser: kept whole across the site's tabs by the
// game's own rule, said and survived when storage fails, and in the
// player's hands through export, import and reset.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  KeyScript, Replay, canvasRgb, clickPageButton, dataDir, differingPixels, keptFile, passIntro, playInPage,
  servedPage, untilCanvasShows,
} from './support.mjs';

// A level 1 lost after the trick presses in `ups` (skater positions of the
// first screen), from the main menu (at `playAtMs`, or half a second after
// the script's current end): an ollie alone scores 10, an ollie turned into
// an indy grab 75.
function playLevel(replay, ups, playAtMs = replay.keys.last + 500) {
  replay.keys.at(playAtMs, 'Enter');  // play
  replay.keys.after(500, 'Enter');  // Wex
  replay.keys.after(500, 'Enter');  // speed 1
  for (const x of ups) replay.pressInFrame(1, 1, x, 'Up');
  for (let bail = 0; bail < 3; ++bail)
    replay.pressAfterRecord((r) => r.at === 'frame' && r.screenNumber === 1 && r.skaterX === 169, 500, 'Space');
  replay.pressAfterRecord((r) => r.at === 'gameOver', 500, 'Enter');
}
const kLow = { ups: [11], score: 10 };
const kHigh = { ups: [11, 31], score: 75 };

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
      playLevel(two, later.ups, aEnd + 6000);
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
      assert.deepEqual(await keptFile(a, 'state._dt'), unlocked, 'B\'s unlock, after A\'s level end');
      assert.deepEqual(await keptFile(a, 'hs._dt'), one.file('hs._dt'), 'A\'s score');
      if (hears) {
        // B's own copy takes in A's score at once, as its game will read it.
        const copy = () => b.evaluate(() => JSON.parse(Module.saves.exportText()).files['hs._dt']);
        const until = Date.now() + 5000;
        while ((await copy()) !== one.file('hs._dt').toString('latin1') && Date.now() < until)
          await b.waitForTimeout(100);
        assert.equal(await copy(), one.file('hs._dt').toString('latin1'), 'B has A\'s score');
      }
      await bDone;
      assert.equal(await b.evaluate(() => document.body.dataset.status), '3');
      assert.deepEqual(await keptFile(b, 'state._dt'), unlocked, 'the unlock stays');
      assert.deepEqual(await keptFile(b, 'hs._dt'), scores, 'the higher score, in the native bytes');
      for (const p of [a, b]) assert.equal(await p.evaluate(() => document.body.dataset.saveError), undefined);
    });
  }
});

// The unlock key at the main menu writes the unlock file: pressed at each
// of `atMs`.
function unlockScript(atMs) {
  const script = new KeyScript();
  passIntro(script);
  for (const ms of atMs) {
    script.at(ms, 'Y');
    script.after(500, 'Enter');  // dismisses the message
  }
  return script;
}

test('a full storage quota is said, the game plays on, and the next save is kept', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  const cdp = await page.context().newCDPSession(page);
  const origin = new URL(url).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  const script = unlockScript([2500, 15000]);
  const stopAt = script.last + 3000;
  const replay = new Replay(dir);
  replay.keys = script;
  const last = replay.frame(stopAt);
  const unlocked = replay.file('state._dt');

  const played = playInPage(page, site, url, 'quota.keys', script, stopAt);
  const banner = page.locator('#save-error');
  await banner.waitFor({ state: 'visible', timeout: 20000 });
  assert.match(await banner.textContent(), /could not be kept in this browser: .*storage for this site is full/);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  assert.equal(await keptFile(page, 'state._dt'), null, 'nothing kept');
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });

  await played;
  assert.equal(differingPixels(await canvasRgb(page), last), 0, 'the game played on, as the headless one');
  assert.deepEqual(await keptFile(page, 'state._dt'), unlocked, 'kept by the next save');
  assert.equal(await banner.isVisible(), false, 'and the banner gone');
});

test('saves cleared under the open page are kept again by the next save', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  const script = unlockScript([2500, 9000]);
  const replay = new Replay(dir);
  replay.keys = script;
  replay.run(script.last + 1000);
  const unlocked = replay.file('state._dt');

  const played = playInPage(page, site, url, 'cleared.keys', script, script.last + 1500);
  await page.waitForFunction(() => Number(document.body.dataset.saves) >= 1, null, { timeout: 20000 });
  assert.deepEqual(await keptFile(page, 'state._dt'), unlocked);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'indexeddb' });
  assert.equal(await keptFile(page, 'state._dt'), null, 'cleared');
  await played;
  assert.deepEqual(await keptFile(page, 'state._dt'), unlocked);
  assert.equal(await page.evaluate(() => document.body.dataset.saveError), undefined);
});

// Storage the page cannot have, each put in place before the page's own
// scripts run, and the reason the banner gives.
const kNoStorage = [
  ['no IndexedDB at all', () => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  }, /no storage \(IndexedDB\), so they last only while the page is open/],
  // As a browser that blocks the site's data answers.
  ['site data blocked', () => {
    IDBFactory.prototype.open = function() {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('The user denied permission to access the database.', 'UnknownError');
        if (request.onerror) request.onerror();
      });
      return request;
    };
  }, /does not let this site keep data \(The user denied permission/],
  ['storage that never answers', () => {
    IDBFactory.prototype.open = () => ({});
  }, /storage did not answer/],
  // Another tab of the site stuck with the saves' lock: this one waits no longer than for storage.
  ['a tab that never lets go of the saves', () => {
    navigator.locks.request('zwerk-day-saves', () => new Promise(() => {}));
  }, /storage did not answer/],
];

describe('without storage the game starts and plays, and the page says why its saves are not kept', { concurrency: true }, () => {
  for (const [name, block, words] of kNoStorage) {
    test(name, async (t) => {
      const { dir, site, url, page } = await servedPage(t);
      await page.addInitScript(block);
      // The unlock written and the main menu shown again.
      const script = unlockScript([12000]);
      const shotMs = script.last + 1000;
      const replay = new Replay(dir);
      replay.keys = script;
      const expected = replay.frame(shotMs);

      await playInPage(page, site, url, 'none.keys', script, shotMs);
      assert.equal(await page.evaluate(() => document.body.dataset.status), '3');
      assert.equal(differingPixels(await canvasRgb(page), expected), 0, 'pixels that differ');
      const banner = page.locator('#save-error');
      await banner.waitFor({ state: 'visible', timeout: 20000 });
      assert.match(await banner.textContent(), /could not be kept in this browser: /);
      assert.match(await banner.textContent(), words);
    });
  }
});

// Damaged exports, each refused whole.
const kDamaged = [
  ['not JSON at all', () => 'PK\x03\x04 a zip file'],
  ['another kind of file', (good) => JSON.stringify({ ...JSON.parse(good), kind: 'Other game' })],
  ['a high-score file of four items', (good) => {
    const data = JSON.parse(good);
    data.files['hs._dt'] = ' 75            0             0             0 \r\n';
    return JSON.stringify(data);
  }],
  ['an unlock item that is not a number', (good) => {
    const data = JSON.parse(good);
    data.files['state._dt'] = ' 0             x \r\n';
    return JSON.stringify(data);
  }],
  ['no unlock file', (good) => {
    const data = JSON.parse(good);
    delete data.files['state._dt'];
    return JSON.stringify(data);
  }],
];

test('export, reset and import give the saves back byte for byte; a damaged import changes nothing', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  const replay = new Replay(dir);
  passIntro(replay.keys);
  replay.keys.after(500, 'Y');
  replay.keys.after(500, 'Enter');
  playLevel(replay, kHigh.ups);
  const played = replay.keys.last + 2000;
  replay.run(played);
  const saved = { 'state._dt': replay.file('state._dt'), 'hs._dt': replay.file('hs._dt') };
  const fresh = Object.fromEntries(Object.keys(saved).map((n) => [n, fs.readFileSync(path.join(dataDir, n))]));
  for (const n of Object.keys(saved)) assert.notDeepEqual(saved[n], fresh[n]);

  await playInPage(page, site, url, 'play.keys', replay.keys, played);
  const kept = async () => ({ 'state._dt': await keptFile(page, 'state._dt'), 'hs._dt': await keptFile(page, 'hs._dt') });
  assert.deepEqual(await kept(), saved);

  const [download] = await Promise.all([page.waitForEvent('download'), clickPageButton(page, '#saves-export')]);
  const exported = fs.readFileSync(await download.path(), 'utf8');
  assert.equal(download.suggestedFilename(), 'zwerk-day-saves.json');

  // Reset asks first: declined, nothing goes.
  page.once('dialog', (dialog) => dialog.dismiss());
  await clickPageButton(page, '#saves-reset');
  await page.waitForTimeout(500);
  assert.deepEqual(await kept(), saved, 'declined');
  page.once('dialog', (dialog) => dialog.accept());
  await clickPageButton(page, '#saves-reset');
  await page.waitForFunction(() => document.body.dataset.savesMessage === 'done', null, { timeout: 10000 });
  assert.deepEqual(await kept(), fresh, 'the installed files');

  const imports = path.join(dir, 'imports');
  fs.mkdirSync(imports);
  for (const [name, damage] of kDamaged) {
    const file = path.join(imports, 'damaged.json');
    fs.writeFileSync(file, damage(exported), 'latin1');
    await page.evaluate(() => { delete document.body.dataset.savesMessage; });
    await page.setInputFiles('#saves-file', file);
    await page.waitForFunction(() => document.body.dataset.savesMessage, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.body.dataset.savesMessage), 'refused', name);
    assert.match(await page.locator('#saves-message').textContent(), /not imported, and nothing changed/, name);
    assert.deepEqual(await kept(), fresh, `${name}: nothing changed`);
  }

  const good = path.join(imports, 'zwerk-day-saves.json');
  fs.writeFileSync(good, exported);
  await page.evaluate(() => { delete document.body.dataset.savesMessage; });
  // Import asks before it replaces what is kept.
  page.once('dialog', (dialog) => dialog.accept());
  await page.setInputFiles('#saves-file', good);
  await page.waitForFunction(() => document.body.dataset.savesMessage === 'done', null, { timeout: 10000 });
  assert.deepEqual(await kept(), saved, 'back byte for byte');
  // The game's own copy too: exported again, the same file.
  const [again] = await Promise.all([page.waitForEvent('download'), clickPageButton(page, '#saves-export')]);
  assert.equal(fs.readFileSync(await again.path(), 'utf8'), exported);
});

test('a damaged saved file can be reset from the page, and the next load plays', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  // The select screen reads the unlock file: damaged, it ends in the fatal error.
  const { script, shotMs } = (() => {
    const s = new KeyScript();
    passIntro(s);
    s.after(500, 'Enter');
    return { script: s, shotMs: s.last + 1500 };
  })();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('zwerk-day');
    open.onsuccess = () => {
      const tx = open.result.transaction('files', 'readwrite');
      tx.objectStore('files').put(new TextEncoder().encode(' 1 \r\n'), 'state._dt');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
    open.onerror = () => reject(open.error);
  }));
  const replay = new Replay(dir);
  replay.installed('state._dt', Buffer.from(' 1 \r\n'));
  replay.keys = script;
  assert.match(replay.run(shotMs, ['--final-text']).out, /Input past end of file/);
  const damaged = replay.frame(shotMs);
  await playInPage(page, site, url, 'select.keys', script);
  assert.equal(await untilCanvasShows(page, damaged, shotMs + 20000), 0, 'the fatal error');

  page.once('dialog', (dialog) => dialog.accept());
  await clickPageButton(page, '#saves-reset');
  await page.waitForFunction(() => document.body.dataset.savesMessage === 'done', null, { timeout: 10000 });
  const fresh = new Replay(path.join(dir, 'fresh'));
  fresh.keys = script;
  const select = fresh.frame(shotMs);
  await playInPage(page, site, url, 'select.keys', script, shotMs);
  assert.equal(differingPixels(await canvasRgb(page), select), 0, 'the select screen');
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
  const copy = (p) => p.evaluate(() => JSON.parse(Module.saves.exportText()).files['state._dt']);

  await playInPage(b, site, url, 'unlock.keys', script);
  await b.waitForFunction(() => Number(document.body.dataset.saves) >= 1, null, { timeout: 20000 });
  await a.goto(url);
  await a.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
  assert.deepEqual(await keptFile(a, 'state._dt'), unlocked);

  a.once('dialog', (dialog) => dialog.accept());
  await clickPageButton(a, '#saves-reset');
  await a.waitForFunction(() => document.body.dataset.savesMessage === 'done', null, { timeout: 10000 });
  assert.deepEqual(await keptFile(a, 'state._dt'), fresh);
  const until = Date.now() + 5000;
  while ((await copy(b)) !== fresh.toString('latin1') && Date.now() < until) await b.waitForTimeout(100);
  assert.equal(await copy(b), fresh.toString('latin1'), 'B\'s copy is fresh too');
  assert.deepEqual(await keptFile(b, 'state._dt'), fresh, 'and B did not put its unlock back');
});
