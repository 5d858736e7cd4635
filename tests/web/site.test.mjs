// The published site: only what a server needs, a handful of requests a
// load, installable (manifest, icons, favicon from the game's own icons),
// playable offline through its service worker, a new version taking over at
// the next load, and a load that fails said in a player's words.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import {
  Replay, buildDir, ended, servedPage, startBrowser, startServer, tempDir, makeSite, untilCanvasShows,
  webDir,
} from './support.mjs';

const kSiteFiles = ['data.tar', 'icon-192.png', 'icon-512.png', 'index.html', 'manifest.webmanifest',
                    'sw.js', 'zwerk-day.js', 'zwerk-day.wasm'];
// Beside each that compresses, its brotli and gzip copies for the server.
const kCompressedCopies = kSiteFiles.filter((n) => !n.endsWith('.png')).flatMap((n) => [`${n}.br`, `${n}.gz`]);

function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('the published folder holds the site and nothing of the build', () => {
  assert.deepEqual(fs.readdirSync(webDir).sort(), [...kSiteFiles, ...kCompressedCopies].sort());
  const page = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
  // Its own style and scripts are inside it.
  assert.doesNotMatch(page, /<link rel="stylesheet"/);
  assert.deepEqual([...page.matchAll(/<script src="([^"]+)"/g)].map((m) => m[1]), ['zwerk-day.js']);
});

test('the manifest names the game, standalone, with its own icons at 192 and 512 pixels; the favicon is its icon', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Zwerk Day');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const bytes = fs.readFileSync(path.join(webDir, icon.src));
    const side = Number(icon.sizes.split('x')[0]);
    assert.deepEqual(pngSize(bytes), [side, side]);
    assert.deepEqual(bytes, fs.readFileSync(path.join(buildDir, 'icons', `${side}x${side}.png`)), icon.src);
  }
  const page = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
  const favicon = /<link rel="icon"[^>]* href="data:image\/png;base64,([^"]+)"/.exec(page);
  assert.ok(favicon, 'a favicon in the page');
  assert.deepEqual(Buffer.from(favicon[1], 'base64'), fs.readFileSync(path.join(buildDir, 'icons', '32x32.png')));
  assert.match(page, /<link rel="manifest" href="manifest.webmanifest">/);
});

test('a first load is at most 6 requests, none twice, and the game runs', async (t) => {
  const dir = tempDir(t);
  const site = makeSite(path.join(dir, 'site'));
  const url = await startServer(t, site);
  const browser = await startBrowser(t);
  // The worker's own caching comes after the load, once the game runs.
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const requests = [];
  page.on('request', (r) => requests.push(new URL(r.url()).pathname));
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('zwerk-first-picture').length > 0,
                             null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  assert.ok(requests.length <= 6, `requests: ${requests.join(' ')}`);
  assert.equal(new Set(requests).size, requests.length, `requests: ${requests.join(' ')}`);
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
});

// The site's first picture, the first splash of the intro.
function firstSplash(dir) {
  return new Replay(dir).frame(1500);
}

test('after one visit the game plays offline', async (t) => {
  const { dir, url, page } = await servedPage(t);
  const splash = firstSplash(dir);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.worker === 'ready', null, { timeout: 30000 });
  await page.context().setOffline(true);
  await page.reload();
  assert.equal(await untilCanvasShows(page, splash, 20000), 0, 'the first splash, offline');
  assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
  // The page under another address of the site too (a key script's query).
  await page.goto(`${url}?stop-at=1500`);
  assert.equal(await ended(page, 20000), 3);
});

test('a new version of the site replaces the cache at the next load, and shows at the one after', async (t) => {
  const { site, url, page } = await servedPage(t);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.worker === 'ready', null, { timeout: 30000 });
  const before = await page.evaluate(() => caches.keys());
  assert.equal(before.length, 1);

  // A new version: another page, and the worker named after it.
  const sw = path.join(site, 'sw.js'), index = path.join(site, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<!-- the next version --><title>'));
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(before[0], 'zwerk-day-next'));
  // Later than the first by more than the server's one-second dates.
  const later = new Date(Date.now() + 5000);
  for (const file of [sw, index]) fs.utimesSync(file, later, later);
  await page.reload();
  // The new worker's cache alone, once it has taken over.
  const end = Date.now() + 30000;
  let names;
  while ((names = await page.evaluate(() => caches.keys())).join() !== 'zwerk-day-next' && Date.now() < end)
    await page.waitForTimeout(200);
  assert.deepEqual(names, ['zwerk-day-next']);
  await page.reload();
  assert.match(await page.content(), /the next version/);
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 30000 });
});

describe('a load that fails says what did not arrive and offers to try again', { concurrency: true }, () => {
  for (const [file, words] of [
    ['zwerk-day.wasm', /The game could not be loaded: the game's program \(zwerk-day.wasm\) did not arrive/],
    ['data.tar', /The game could not be loaded: the game's pictures and sprites \(data.tar\) did not arrive \(HTTP 404/],
    ['zwerk-day.js', /The game could not be loaded: the game's program \(zwerk-day.js\) did not arrive/],
  ]) {
    test(file, async (t) => {
      const { site, url, page } = await servedPage(t);
      const kept = path.join(site, '..', file);
      fs.renameSync(path.join(site, file), kept);
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 30000 });
      const box = page.locator('#load-error');
      assert.equal(await box.isVisible(), true);
      assert.match(await box.textContent(), words);
      assert.equal(await page.locator('#status').isVisible(), false, 'no technical message');

      fs.renameSync(kept, path.join(site, file));
      await page.click('#load-again');
      await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 30000 });
      assert.equal(await box.isVisible(), false);
    });
  }
});
