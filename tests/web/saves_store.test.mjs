// A database of the site's name whose store was made otherwise (a key path,
// which refuses every put of the page's) is mended at the page's first use:
// the old store set aside whole, the saves kept in a new one, and a reset
// works on it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { KeyScript, Replay, clickPageButton, dataDir, keptFile, passIntro, playInPage, servedPage } from './support.mjs';

test('a store made with a key path is set aside, and the saves are kept in a new one', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  // Made before the page's own scripts run, as something else might have.
  await page.addInitScript(() => {
    const open = indexedDB.open('zwerk-day', 3);
    open.onupgradeneeded = () => {
      if (open.result.objectStoreNames.contains('files')) return;
      open.result.createObjectStore('files', { keyPath: 'name' }).put({ name: 'notes', text: 'kept' });
    };
    open.onsuccess = () => open.result.close();
  });
  const script = new KeyScript();
  passIntro(script);
  script.after(500, 'Y');
  script.after(500, 'Enter');
  const replay = new Replay(dir);
  replay.keys = script;
  replay.run(script.last + 1000);
  const unlocked = replay.file('state._dt');

  await playInPage(page, site, url, 'unlock.keys', script, script.last + 1500);
  assert.equal(await page.evaluate(() => document.body.dataset.saveError), undefined);
  assert.deepEqual(await keptFile(page, 'state._dt'), unlocked);
  const aside = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('zwerk-day');
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('files as found').objectStore('files as found').get('notes');
      get.onsuccess = () => { db.close(); resolve(get.result); };
      get.onerror = () => reject(get.error);
    };
    open.onerror = () => reject(open.error);
  }));
  assert.deepEqual(aside, { name: 'notes', text: 'kept' }, 'what the old store held');

  page.once('dialog', (dialog) => dialog.accept());
  await clickPageButton(page, '#saves-reset');
  await page.waitForFunction(() => document.body.dataset.savesMessage, null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.body.dataset.savesMessage), 'done');
  assert.deepEqual(await keptFile(page, 'state._dt'), fs.readFileSync(path.join(dataDir, 'state._dt')));
});
