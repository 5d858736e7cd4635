// The page's reading, writing and merging of the saved files
// (host/web/saved_text.js), without a browser: the bytes the game writes,
// its item rules, and two copies made one by the game's rule.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import vm from 'node:vm';

import { repoDir } from './support.mjs';

const text = vm.runInNewContext(
  fs.readFileSync(path.join(repoDir, 'host/web/saved_text.js'), 'utf8') + ';ZwerkSavedText');
const bytes = (s) => new Uint8Array(Buffer.from(s, 'latin1'));
const str = (b) => (b ? Buffer.from(b).toString('latin1') : b);
const line = (...values) => str(text.formatLine(values));

test('the game\'s own lines: 19 and 61 bytes, items every 14 characters', () => {
  assert.equal(line(1, 0), ' 1 ' + ' '.repeat(11) + ' 0 \r\n');
  assert.equal(line(450, 0, 0, 0, 0), ' 450 ' + ' '.repeat(9) + (' 0 ' + ' '.repeat(11)).repeat(3) + ' 0 \r\n');
  assert.equal(line(450, 0, 0, 0, 0).length, 61);
  assert.equal(line(-32768, 32767), '-32768 ' + ' '.repeat(7) + ' 32767 \r\n');
});

describe('items are read by the game\'s rules', () => {
  for (const [name, file, count, values, plain] of [
    ['the game\'s own line', line(75, 0, 3, 0, -5), 5, [75, 0, 3, 0, -5], true],
    ['commas and lone line feeds', '1,2\n3\r\n4, 5', 5, [1, 2, 3, 4, 5], true],
    ['the last item without a line end', '  7    8', 2, [7, 8], true],
    ['the end-of-file byte ends the file', '1 \x1a 2', 2, null],
    ['too few items', ' 1 \r\n', 2, null],
    ['nothing at all', '', 1, null],
    ['a value past the 16-bit range, clamped', '99999 -99999', 2, [32767, -32768], false],
    ['an item that is no number', '12abc 3', 2, [12, 3], false],
  ]) {
    test(name, () => {
      const items = text.readItems(bytes(file), count);
      if (values === null) return assert.equal(items, null);
      assert.deepEqual(Array.from(items.values), values);
      assert.equal(items.plain, plain);
    });
  }
});

describe('two copies become one: an unlock stays set, each level keeps the higher score', () => {
  for (const [name, file, kept, ours, merged] of [
    ['the kept score higher', 'hs._dt', line(75, 0, 0, 0, 0), line(10, 0, 0, 0, 0), line(75, 0, 0, 0, 0)],
    ['level by level', 'hs._dt', line(10, 0, 3, 0, 0), line(75, 0, 0, 0, -5), line(75, 0, 3, 0, 0)],
    ['below zero', 'hs._dt', line(-5, -9, 0, 0, 0), line(-3, -20, 0, 0, 0), line(-3, -9, 0, 0, 0)],
    ['unlocks of both', 'state._dt', line(0, 1), line(1, 0), line(1, 1)],
    ['no unlock taken back', 'state._dt', line(1, 1), line(0, 0), line(1, 1)],
    ['a hand-made layout, written the game\'s way', 'hs._dt', '75,0,0,0,0', line(0, 0, 0, 0, 0), line(75, 0, 0, 0, 0)],
    ['nothing kept yet', 'hs._dt', null, line(10, 0, 0, 0, 0), line(10, 0, 0, 0, 0)],
    ['a kept file the game cannot read gives way', 'state._dt', ' 1 \r\n', line(0, 1), line(0, 1)],
    ['no file of this tab\'s', 'state._dt', line(0, 1), null, line(0, 1)],
  ]) {
    test(name, () => {
      const of = (s) => (s === null ? null : bytes(s));
      assert.equal(str(text.merge(file, of(kept), of(ours))), merged);
      assert.equal(str(text.merge(file, of(ours), of(kept))), merged, 'either way round');
    });
  }
});
