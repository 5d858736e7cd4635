// A run file watched in the page: a run kept by the headless replay plays
// in the page to the same frames, to its level end and the level-end
// screen, writing nothing; what is no run file this version plays is
// refused with the reader's own line, and nothing changes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { canvasRgb, differingPixels, ended, keptFile, servedPage } from './support.mjs';
import { kScoringLevel, keptRun, verify, writeFile } from './runs_support.mjs';

function startMs(run) {
  return Number(/\nstart ([0-9.]+)\n/.exec(run.toString())[1]);
}

function png(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 20 });
}

async function nothingKept(page) {
  const names = await page.evaluate(() => Module.saves.allNames);
  for (const name of names) assert.equal(await keptFile(page, name), null, `${name} was kept`);
}

describe('the page watches a run kept natively', { concurrency: true }, () => {
  test('to the same frames as the replay and its verify, then the level-end screen, writing nothing', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    const file = writeFile(path.join(site, 'runs', 'kept.zwrun'), kept.run);
    const start = startMs(kept.run);
    // In the indy grab's air, and at the third life's bail.
    const moments = [Math.ceil(start) + 400, kept.trace.filter((r) => r.at === 'frame' && r.skaterX === 169)[2].t + 100];
    const shots = moments.map((ms, i) => [ms, path.join(dir, `verify-${i}.png`)]);
    const verified = verify(kept.replay, file, shots.flatMap(([ms, shot]) => ['--shot', `${ms}:${shot}`]));
    assert.equal(verified.status, 0, verified.stderr);
    assert.equal(verified.stdout, kScoringLevel.line);

    for (const [i, [ms, shot]] of shots.entries()) {
      await page.goto(`${url}?watch=runs/kept.zwrun&stop-at=${ms}`);
      assert.equal(await ended(page, 30000), 3, `stopped at ${ms} ms`);
      const shown = await canvasRgb(page);
      assert.equal(differingPixels(shown, png(shot)), 0, `the frame at ${ms} ms against --verify --shot`);
      assert.equal(differingPixels(shown, kept.replay.frame(ms)), 0, `the frame at ${ms} ms against the game played (${i})`);
    }

    await page.goto(`${url}?watch=runs/kept.zwrun`);
    assert.equal(await ended(page, 30000), 0);
    assert.equal(await page.evaluate(() => document.body.dataset.watchScore), String(kScoringLevel.score));
    assert.match(await page.textContent('#ended-text'), /level end: level 1, Wex Plimb, speed 3, score 75\. Nothing was saved/);
    // The level-end screen as the game played showed it, before its key.
    const levelEnd = kept.trace.find((r) => r.at === 'gameOver').t + 300;
    assert.equal(differingPixels(await canvasRgb(page), kept.replay.frame(levelEnd)), 0, 'the level-end screen');
    await nothingKept(page);
  });

  test('Space pauses the watch, Esc leaves it for the game', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    writeFile(path.join(site, 'runs', 'kept.zwrun'), kept.run);
    await page.goto(`${url}?watch=runs/kept.zwrun`);
    await page.waitForFunction(() => document.body.dataset.watch === 'playing', null, { timeout: 20000 });
    await page.waitForTimeout(300);
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => document.body.dataset.watch), 'paused');
    const held = await canvasRgb(page);
    await page.waitForTimeout(700);
    assert.equal(differingPixels(await canvasRgb(page), held), 0, 'a paused watch stands still');
    assert.match(await page.textContent('#watch-line'), /^Paused: Space plays on\. level 1, Wex Plimb/);
    await page.keyboard.press('Space');
    await page.waitForTimeout(400);
    assert.notEqual(differingPixels(await canvasRgb(page), held), 0, 'and goes on');
    await page.keyboard.press('Escape');
    await page.waitForURL((u) => !u.searchParams.has('watch'), { timeout: 10000 });
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.body.dataset.watch), undefined, 'the game, not a watch');
    await nothingKept(page);
  });
});

// Each refused by the reader, whose line zwerk-replay --verify gives too.
function badRuns(good) {
  const text = good.toString();
  return [
    { name: 'cut.zwrun', bytes: good.subarray(0, Math.floor(good.length / 2)) },
    { name: 'noise.zwrun', bytes: Buffer.from([0x7f, 0x45, 0x4c, 0x46, 0x02, 0x01, 0x00, 0xff, 0x0a]) },
    { name: 'newer.zwrun', bytes: Buffer.from(text.replace('zwerk-day run 1\n', 'zwerk-day run 2\n')) },
    { name: 'rules.zwrun', bytes: Buffer.from(text.replace('\nrules 1\n', '\nrules 2\n')) },
    { name: 'huge.zwrun', bytes: Buffer.concat([good, Buffer.alloc(5 << 20, 0x20)]) },
  ];
}

describe('what the page does not watch', { concurrency: true }, () => {
  test('a file that is no run file this version plays: the reader\'s line, and the game plays on', async (t) => {
    const { dir, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
    await page.waitForTimeout(500);
    const before = page.url();
    for (const bad of badRuns(kept.run)) {
      const file = writeFile(path.join(dir, 'bad', bad.name), bad.bytes);
      const checked = verify(kept.replay, file);
      assert.equal(checked.status, 2, `${bad.name}: ${checked.stderr}`);
      const why = checked.stderr.trim().replace(/^zwerk-replay: .*?\.zwrun: /, '');
      await page.evaluate(() => { document.getElementById('saves-message').textContent = ''; });
      await page.setInputFiles('#runs-file', file);
      await page.waitForFunction(() => document.getElementById('saves-message').textContent !== '', null,
                                 { timeout: 10000 });
      assert.equal(await page.textContent('#saves-message'),
                   `That run file was not watched, and nothing changed: ${bad.name}: ${why}`);
    }
    assert.equal(page.url(), before, 'the page did not start again');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  });

  test('a score raised by hand: watched, and the score it reaches is said', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    writeFile(path.join(site, 'runs', 'edited.zwrun'),
              kept.run.toString().replace('\nscore 75\n', '\nscore 175\n'));
    await page.goto(`${url}?watch=runs/edited.zwrun`);
    assert.equal(await ended(page, 30000), 1);
    assert.equal(await page.textContent('#saves-message'),
                 'The run reached a score of 75, not the 175 its file claims: the file was changed after the run was kept.');
    await nothingKept(page);
  });

  test('an address of another site is refused, and the game starts as it would', async (t) => {
    const { url, page } = await servedPage(t);
    await page.goto(`${url}?watch=${encodeURIComponent('http://127.0.0.2:9/level-1.zwrun')}`);
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
    assert.match(await page.textContent('#saves-message'),
                 /^That run was not watched: http:\/\/127\.0\.0\.2:9\/level-1\.zwrun is not an address of this site/);
    assert.equal(await page.evaluate(() => document.body.dataset.watch), undefined);
  });
});
