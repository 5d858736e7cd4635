// The player's saves kept whole across two tabs of the site when one never
// hears of the other's saves (a browser without BroadcastChannel): its next
// save merges with what the site kept all the same.
import { describe, test } from 'node:test';

import { kHigh, kLow } from './support.mjs';
import { caseName, twoTabsKeepBoth } from './two_tabs.mjs';

describe('two tabs of the site keep both their saves', { concurrency: true }, () => {
  for (const [first, later] of [[kHigh, kLow], [kLow, kHigh]]) {
    const c = { first, later, hears: false };
    test(caseName(c), (t) => twoTabsKeepBoth(t, c));
  }
});
