// The player's saves when the browser's storage fails them: said on the
// page, the game playing on, and kept again by the next save that can be.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  KeyScript, Replay, canvasRgb, differingPixels, keptFile, passIntro, playInPage, servedPage, unlockScript,
} from './support.mjs';

test('a full storage quota is said, the game plays on, and the next save is kept', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  const cdp = await page.context().newCDPSession(page);
  const origin = new URL(url).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  // The second unlock's save after the room is back: were it before, the
  // last check would fail.
  const script = unlockScript([2500, 8000]);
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
  // The second unlock's save after the clearing: were it before, the last
  // check would fail.
  const script = unlockScript([2500, 7000]);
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

test('a save the browser refuses to keep is said on the page, and the game plays on', async (t) => {
  const { site, url, page } = await servedPage(t);
  await page.addInitScript(() => {
    IDBObjectStore.prototype.put = () => {
      throw new DOMException('the disk is full', 'QuotaExceededError');
    };
  });
  const script = new KeyScript();
  passIntro(script);
  script.after(500, 'Y');  // the unlock key: the unlock file is written
  await playInPage(page, site, url, 'unlock.keys', script);
  const error = page.locator('#save-error');
  await error.waitFor({ state: 'visible', timeout: script.last + 20000 });
  assert.match(await error.textContent(), /could not be kept in this browser: .*the disk is full/);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
});
