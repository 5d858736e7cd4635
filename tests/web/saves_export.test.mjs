// The player's saves in the player's hands: exported to a file, reset to
// the fresh ones (also when a damaged file stops the game) and imported
// back, a damaged import refused whole.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  KeyScript, Replay, canvasRgb, clickPageButton, dataDir, differingPixels, kHigh, keptFile, passIntro, playInPage,
  playLevel, servedPage, untilCanvasShows,
} from './support.mjs';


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

  // Reset asks first: declined, nothing goes. The click's handler has
  // returned once the page answers again: a reset it began is counted.
  await page.evaluate(() => {
    const reset = Module.saves.reset;
    window.resets = 0;
    Module.saves.reset = (...args) => {
      ++window.resets;
      return reset(...args);
    };
  });
  page.once('dialog', (dialog) => dialog.dismiss());
  await clickPageButton(page, '#saves-reset');
  assert.equal(await page.evaluate(() => window.resets), 0, 'no reset begun');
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
