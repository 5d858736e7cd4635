// The page without storage for the player's saves: the game starts and
// plays all the same, and the page says why nothing is kept.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { Replay, canvasRgb, differingPixels, playInPage, servedPage, unlockScript } from './support.mjs';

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
      const script = unlockScript([2500]);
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
