// The page as one screen on phones, a tablet and a desktop, upright and on
// its side: the picture as large as the room allows, every control fully on
// the screen and none over the picture, nothing scrolling, and a banner or
// a message taking its own place without moving a control. With
// ZWERK_SHOTS=DIR each device's screen is saved there as a PNG.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';

import { servedPage } from './support.mjs';

// Screens as the browser gives them to a page in fullscreen or as an
// installed app. `least` is the picture's smallest share of the height (on
// its side) or of the width (upright).
const kDevices = [
  { name: 'iPhone SE upright', width: 375, height: 667, dpr: 2, touch: true, across: 0.95 },
  { name: 'iPhone SE on its side', width: 667, height: 375, dpr: 2, touch: true, down: 0.8 },
  { name: 'Pixel 7 upright', width: 412, height: 915, dpr: 2.625, touch: true, across: 0.95 },
  { name: 'Pixel 7 on its side', width: 915, height: 412, dpr: 2.625, touch: true, down: 0.9 },
  { name: 'iPad upright', width: 810, height: 1080, dpr: 2, touch: true, across: 0.95, tablet: true },
  { name: 'iPad on its side', width: 1080, height: 810, dpr: 2, touch: true, down: 0.7, tablet: true },
  { name: 'desktop', width: 1280, height: 800, dpr: 1, touch: false, down: 0.85 },
];

const kMessages = [
  ['no message', () => {}],
  ['the storage banner', () => Module.onSaveError('the storage for this site is full (QuotaExceededError).')],
  ['a refused import and the banner', () => {
    Module.onSaveError('the storage for this site is full (QuotaExceededError).');
    const m = document.getElementById('saves-message');
    m.textContent = 'That file was not imported, and nothing changed: it is not a file of saves exported by the game.';
    m.hidden = false;
  }],
];

// Every control on show, its box and whether a tap at its middle reaches it.
function controlsNow() {
  const box = (e) => e.getBoundingClientRect().toJSON();
  const canvas = document.getElementById('canvas');
  const controls = [...document.querySelectorAll('#menu-button, .touch-controls:not([hidden]) button')];
  return {
    canvas: box(canvas),
    scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight, scrollX, scrollY],
    controls: controls.map((c) => {
      const r = box(c);
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return { name: c.getAttribute('aria-label') || c.textContent.trim(), box: r, reached: hit === c || c.contains(hit) };
    }),
  };
}

const inside = (r, w, h) => r.left >= 0 && r.top >= 0 && r.right <= w + 0.01 && r.bottom <= h + 0.01;
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

describe('the page fills the screen and keeps every control clear of the picture', { concurrency: true }, () => {
  for (const d of kDevices) {
    test(d.name, async (t) => {
      const { url, page } = await servedPage(t, [], {
        viewport: { width: d.width, height: d.height }, deviceScaleFactor: d.dpr, hasTouch: d.touch, isMobile: d.touch,
      });
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 30000 });
      await page.waitForTimeout(500);
      let first = null;
      for (const [what, show] of kMessages) {
        await page.evaluate(show);
        await page.waitForTimeout(200);
        const now = await page.evaluate(controlsNow);
        const where = `${d.name}, ${what}`;
        const c = now.canvas;
        t.diagnostic(`${where}: the picture ${c.width.toFixed(0)}x${c.height.toFixed(0)}`);
        if (d.down) assert.ok(c.height >= d.down * d.height, `${where}: ${c.height} high of ${d.height}`);
        if (d.across) assert.ok(c.width >= d.across * d.width, `${where}: ${c.width} wide of ${d.width}`);
        assert.ok(inside(c, d.width, d.height), `${where}: the picture on the screen`);
        assert.deepEqual(now.scroll, [d.width, d.height, 0, 0], `${where}: nothing scrolls`);
        assert.equal(now.controls.length, d.touch ? 9 : 1, `${where}: the controls on show`);
        for (const b of now.controls) {
          assert.ok(inside(b.box, d.width, d.height), `${where}: ${b.name} on the screen`);
          assert.ok(apart(b.box, c), `${where}: ${b.name} beside the picture`);
          assert.ok(b.reached, `${where}: ${b.name} not covered`);
          if (d.touch) assert.ok(b.box.width >= 44 && b.box.height >= 44, `${where}: ${b.name} thumb-sized`);
        }
        if (d.touch) {
          // Upright below the picture, on its side beside it.
          const pad = now.controls.find((b) => b.name === 'Up').box;
          if (d.across) assert.ok(pad.top >= c.bottom, `${where}: the d-pad below the picture`);
          else assert.ok(pad.right <= c.left, `${where}: the d-pad left of the picture`);
        }
        if (d.tablet) {
          // Where the thumbs of hands holding it by its lower corners are.
          const left = now.controls.find((b) => b.name === 'Left').box;
          const enter = now.controls.find((b) => b.name === 'Enter').box;
          assert.ok(left.left <= 16 && d.height - left.bottom <= d.height / 3, `${where}: the d-pad at the lower left`);
          assert.ok(d.width - enter.right <= 16 && d.height - enter.bottom <= 16, `${where}: the buttons at the lower right`);
        }
        if (first === null) {
          first = now;
          if (process.env.ZWERK_SHOTS) await page.screenshot({ path: path.join(process.env.ZWERK_SHOTS, `${d.name}.png`) });
        } else {
          assert.deepEqual(now.canvas, first.canvas, `${where}: the picture stays as it was`);
          assert.deepEqual(now.controls.map((b) => b.box), first.controls.map((b) => b.box), `${where}: no control moved`);
          if (process.env.ZWERK_SHOTS) await page.screenshot({ path: path.join(process.env.ZWERK_SHOTS, `${d.name}, ${what}.png`) });
        }
      }
      // The passing message goes by itself; the banner stays until a save is kept.
      await page.locator('#saves-message').waitFor({ state: 'hidden', timeout: 15000 });
      assert.equal(await page.locator('#save-error').isVisible(), true);
    });
  }
});

// WCAG's contrast of two sRGB colours given as rgb(...) strings.
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b2] = colour.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test('every touch control and the menu button: edges of at least 3:1 against the page, and a name', async (t) => {
  const { url, page } = await servedPage(t, [], { viewport: { width: 375, height: 667 }, hasTouch: true, isMobile: true });
  await page.goto(url);
  const seen = await page.evaluate(() => {
    const page = getComputedStyle(document.getElementById('play')).backgroundColor;
    return [...document.querySelectorAll('#menu-button, .touch-controls button')].map((b) => {
      const s = getComputedStyle(b);
      return { edge: s.borderTopColor, width: parseFloat(s.borderTopWidth), page, name: b.getAttribute('aria-label') || b.textContent.trim() };
    });
  });
  assert.equal(seen.length, 9);
  for (const b of seen) {
    assert.ok(b.width >= 1, `${b.name}: an edge`);
    assert.ok(contrast(b.edge, b.page) >= 3, `${b.name}: ${b.edge} on ${b.page} is ${contrast(b.edge, b.page).toFixed(2)}:1`);
    assert.match(b.name, /^\S/, 'a name');
  }
  const names = seen.map((b) => b.name).sort();
  assert.deepEqual(names, ['Down', 'Enter', 'Esc', 'Left', 'Right', 'Space', 'Up', 'Y', '☰ Menu'].sort());
});
