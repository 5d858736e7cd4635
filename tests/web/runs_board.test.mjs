// The page served by zwerk-board: a best run kept in the page is sent to the
// board with the name the page remembers, played again there and listed, and
// the board's Watch link plays the board's copy back in the page to the same
// score (?watch=/api/runs/ID). A plain site offers no sending.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { buildDir, dataDir, makeSite, playInPage, servedPage, startBrowser, tempDir } from './support.mjs';
import { kScoringLevel, keptRun } from './runs_support.mjs';

const boardProgram = path.join(buildDir, 'zwerk-board');
const noBoard = !fs.existsSync(boardProgram) && 'no zwerk-board in the build';

// zwerk-board on a free port of 127.0.0.1 serving `site` under /play/, stopped with the test:
// its address, and how to stop it sooner.
async function startBoard(t, dir, site) {
  const board = spawn(boardProgram, ['--listen', '127.0.0.1:0', '--db', `sqlite:${path.join(dir, 'board.db')}`,
                                     '--data', dataDir, '--site', site], { stdio: ['ignore', 'ignore', 'pipe'] });
  t.after(() => board.kill());
  return new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error(`no board: ${said}`)), 10000);
    board.stderr.on('data', (chunk) => {
      said += chunk;
      const found = /listening on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
      if (found) {
        clearTimeout(timer);
        resolve({ url: found[1], stop: () => new Promise((ended) => board.once('exit', ended) && board.kill()) });
      }
    });
    board.on('exit', (code) => reject(new Error(`zwerk-board ended (${code}): ${said}`)));
  });
}

async function runsMessage(page) {
  await page.waitForFunction(() => document.body.dataset.runsMessage, null, { timeout: 30000 });
  const said = { outcome: await page.evaluate(() => document.body.dataset.runsMessage),
                 text: await page.textContent('#saves-message') };
  await page.evaluate(() => { delete document.body.dataset.runsMessage; });
  return said;
}

// The scoring level played in the page that the board serves, its menu open
// on the best runs and the board's name field.
async function levelKeptOnBoard(t) {
  const dir = tempDir(t);
  const site = makeSite(path.join(dir, 'site'));
  const { url: board, stop } = await startBoard(t, dir, site);
  const play = new URL('play/', board).href;
  const browser = await startBrowser(t);
  const page = await (await browser.newContext()).newPage();
  const kept = keptRun(path.join(dir, 'native'));
  await playInPage(page, site, play, 'level.keys', kept.replay.keys, kept.replay.keys.last + 2000);
  await page.click('#menu-button');
  await page.waitForSelector('#board-line:not([hidden])', { timeout: 10000 });
  return { board, play, page, stop };
}

describe('the page and the board', { concurrency: true }, () => {
  test('a best run sent to the board serving the page is listed there and watched back', { skip: noBoard }, async (t) => {
    const { board, play, page } = await levelKeptOnBoard(t);
    const entry = page.locator('#runs-list li[data-level="1"]');
    const send = entry.locator('button', { hasText: 'Send to the board' });
    assert.equal(await page.locator('#runs-list li[data-level="2"] button').count(), 0, 'no run, nothing to send');
    await send.click();
    assert.deepEqual(await runsMessage(page),
                     { outcome: 'refused', text: 'Give your name for the board first, then send the run again.' });

    // Typed decomposed; sent composed, as the board takes names. Markup stays text.
    await page.fill('#board-name', 'Zoe\u0308 <i>x</i>');
    const name = 'Zo\u00eb <i>x</i>';
    await send.click();
    assert.deepEqual(await runsMessage(page),
                     { outcome: 'done', text: `The board took the run of level 1: score ${kScoringLevel.score}, place 1.` });
    const id = await page.evaluate(() => document.body.dataset.boardRun);
    // The same run again is the same entry.
    await send.click();
    assert.equal((await runsMessage(page)).text, `The board took the run of level 1: score ${kScoringLevel.score}, place 1.`);
    assert.equal(await page.evaluate(() => document.body.dataset.boardRun), id);
    const listed = await (await fetch(new URL('api/board?level=1', board))).json();
    assert.deepEqual(listed.map((e) => [e.id, e.name, e.score]), [[Number(id), name, kScoringLevel.score]]);
    assert.deepEqual(Buffer.from(await (await fetch(new URL(`api/runs/${id}`, board))).arrayBuffer()),
                     Buffer.from(await page.evaluate(() => Module.saves.bestRuns()[0].bytes)));

    // The board's page lists it, and its Watch link plays the board's copy in the page.
    await page.goto(board);
    const row = page.locator('section:first-of-type tbody tr').first();
    assert.deepEqual((await row.locator('td').allTextContents()).slice(0, 5),
                     ['1', name, String(kScoringLevel.score), 'Wex Plimb', '3']);
    assert.equal(await page.inputValue('input[name=name]'), name, 'the board\'s own form has the name too');
    await row.locator('a', { hasText: 'Watch' }).click();
    await page.waitForURL((u) => u.pathname === '/play/' && u.searchParams.get('watch') === `/api/runs/${id}`);
    await page.waitForFunction(() => document.body.dataset.watch === 'ended', null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => document.body.dataset.watchScore), String(kScoringLevel.score));
    assert.match(await page.textContent('#ended-text'), /level end: level 1, Wex Plimb, speed 3, score 75\. Nothing was saved/);

    // The page still knows the name after it starts again.
    await page.goto(play);
    await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 20000 });
    await page.click('#menu-button');
    assert.equal(await page.inputValue('#board-name'), name);
  });

  test('a board that refuses the run: its reason is said; a board gone: that is said', { skip: noBoard }, async (t) => {
    const { board, page, stop } = await levelKeptOnBoard(t);
    await page.fill('#board-name', 'a\u0007b');
    await page.locator('#runs-list li[data-level="1"] button', { hasText: 'Send to the board' }).click();
    assert.deepEqual(await runsMessage(page),
                     { outcome: 'refused', text: 'The board did not take the run: a name with no control characters.' });
    assert.deepEqual(await (await fetch(new URL('api/board?level=1', board))).json(), []);
    await stop();
    await page.fill('#board-name', 'Wex');
    await page.locator('#runs-list li[data-level="1"] button', { hasText: 'Send to the board' }).click();
    const gone = await runsMessage(page);
    assert.equal(gone.outcome, 'refused');
    assert.match(gone.text, /^The board could not be reached \(.+\): try again later\.$/);
  });

  test('a plain site offers no sending', async (t) => {
    const { dir, site, url, page } = await servedPage(t);
    const kept = keptRun(path.join(dir, 'native'));
    await playInPage(page, site, url, 'level.keys', kept.replay.keys, kept.replay.keys.last + 2000);
    const asked = page.waitForResponse((r) => r.url().endsWith('/board.json'));
    await page.click('#menu-button');
    assert.equal((await asked).status(), 404);
    await page.waitForTimeout(300);
    assert.equal(await page.locator('#board-line').isHidden(), true);
    assert.equal(await page.locator('#runs-list li[data-level="1"] button', { hasText: 'Send to the board' }).count(), 0);
    assert.equal(await page.locator('#runs-list li[data-level="1"] button', { hasText: 'Watch' }).count(), 1);
  });
});
