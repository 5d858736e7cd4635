// The page merges a tab's saved file with the one the site keeps by the
// game's own rule (host/web/saved_file_merge.h, compiled into the page's
// program): the tab in the place of the game that writes.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { servedPage } from './support.mjs';

// The game's line of `values`.
function line(...values) {
  let text = '';
  values.forEach((v, i) => {
    text += `${v < 0 ? '-' : ' '}${Math.abs(v)} `;
    if (i + 1 < values.length) text += ' '.repeat(14 - (text.length % 14));
  });
  return `${text}\r\n`;
}

// Name, kept, the tab's, merged (null: none).
const kCases = [
  ['hs._dt', line(75, 0, 0, 0, 0), line(10, 0, 0, 0, 0), line(75, 0, 0, 0, 0)],
  ['hs._dt', line(10, 0, 3, 0, 0), line(75, 0, 0, 0, -5), line(75, 0, 3, 0, 0)],
  ['hs._dt', line(-5, -9, 0, 0, 0), line(-3, -20, 0, 0, 0), line(-3, -9, 0, 0, 0)],
  ['state._dt', line(0, 1), line(1, 0), line(1, 1)],
  ['state._dt', line(1, 1), line(0, 0), line(1, 1)],
  // A set flag is the writer's as read, as the game's own save keeps it.
  ['state._dt', line(2, 0), line(1, 0), line(1, 0)],
  ['state._dt', line(1, 0), line(2, 0), line(2, 0)],
  ['hs._dt', '75,0,0,0,0', line(0, 0, 0, 0, 0), line(75, 0, 0, 0, 0)],
  ['hs._dt', null, line(10, 0, 0, 0, 0), line(10, 0, 0, 0, 0)],
  // A side the game cannot read gives way, kept byte for byte.
  ['state._dt', ' 1 \r\n', line(0, 1), line(0, 1)],
  ['state._dt', line(0, 1), null, line(0, 1)],
  ['hs._dt', '1,2,3,4,5', '1 2', '1,2,3,4,5'],
  ['hs._dt', null, null, null],
];

test('the page\'s merge of two copies is the game\'s', async (t) => {
  const { url, page } = await servedPage(t);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
  const merged = await page.evaluate((cases) => cases.map(([name, kept, ours]) => {
    const bytes = (s) => (s === null ? null : new Uint8Array([...s].map((c) => c.charCodeAt(0))));
    const m = Module.saves.merge(name, bytes(kept), bytes(ours));
    return m ? String.fromCharCode(...m) : null;
  }), kCases);
  kCases.forEach(([name, kept, ours, expected], i) =>
    assert.equal(merged[i], expected, `${name}: kept ${JSON.stringify(kept)}, the tab's ${JSON.stringify(ours)}`));
});
