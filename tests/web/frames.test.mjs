// The page draws on the display's refresh: a page that falls behind (its
// thread held up for most of a refresh period and more) catches up on the
// game's clock but never draws several frames at once.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';

import { buildDir, repoDir, servedPage } from './support.mjs';

test('a late page draws one picture a display refresh, and the ride goes on', async (t) => {
  const { dir, site, url, page } = await servedPage(t);
  // A ride at speed 3, getting up after every bail.
  execFileSync('python3', [path.join(repoDir, 'bench', 'make_ride_script.py'), path.join(buildDir, 'zwerk-replay'),
    path.join(buildDir, 'data'), '3', '400', path.join(site, 'keys', 'ride.keys')], { cwd: dir });
  await page.addInitScript(() => {
    window.zwerkDraws = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      window.zwerkDraws.push(performance.now());
      return put.apply(this, args);
    };
  });
  await page.goto(`${url}?play=keys/ride.keys`);
  // Through the ride, the page's thread is held up for 80 ms again and again.
  await page.waitForFunction(() => window.zwerkDraws.length > 40, null, { timeout: 30000 });
  for (let i = 0; i < 25; ++i) {
    await page.evaluate(() => {
      const end = performance.now() + 80;
      while (performance.now() < end) { /* held up */ }
    });
    await page.waitForTimeout(120);
  }
  const draws = await page.evaluate(() => window.zwerkDraws);
  const gaps = draws.slice(1).map((at, i) => at - draws[i]);
  assert.ok(draws.length > 150, `the ride was drawn: ${draws.length} pictures`);
  const together = gaps.filter((gap) => gap < 4);
  assert.equal(together.length, 0, `pictures drawn within 4 ms of the one before: ${together.map((g) => g.toFixed(2))}`);
});
