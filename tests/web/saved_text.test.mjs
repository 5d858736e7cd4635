// The page's reading of the saved files (host/web/saved_text.js), without a
// browser: the game's item rules. The merge of two copies is the game's own,
// in the page's program (saves_merge.test.mjs).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import vm from 'node:vm';

import { repoDir } from './support.mjs';

const text = vm.runInNewContext(
  fs.readFileSync(path.join(repoDir, 'host/web/saved_text.js'), 'utf8') + ';ZwerkSavedText');
const bytes = (s) => new Uint8Array(Buffer.from(s, 'latin1'));
// The game's own line of five items.
const kLine = ' 75 ' + ' '.repeat(10) + ' 0 ' + ' '.repeat(11) + ' 3 ' + ' '.repeat(11) + ' 0 ' +
              ' '.repeat(11) + '-5 \r\n';

describe('items are read by the game\'s rules', () => {
  for (const [name, file, count, values, plain] of [
    ['the game\'s own line', kLine, 5, [75, 0, 3, 0, -5], true],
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
