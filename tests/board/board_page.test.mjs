// The board's own page in headless Chromium: a run file sent with the form is
// played again and listed, its name shown as text, and the page's one script
// runs under its strict policy with nothing refused.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const require = createRequire(join(process.env.ZWERK_WEB_TESTS, 'package.json'));
const {chromium} = require('playwright-core');
const build = process.env.ZWERK_BUILD_DIR;
const run = join(process.env.ZWERK_SOURCE_DIR, 'bench', 'board', 'level-1.zwrun');

function startBoard(dir) {
  const board = spawn(join(build, 'zwerk-board'),
                      ['--listen', '127.0.0.1:0', '--db', 'sqlite:' + join(dir, 'board.db'),
                       '--data', join(build, 'data')],
                      {stdio: ['ignore', 'ignore', 'pipe']});
  return new Promise((resolve, reject) => {
    let said = '';
    board.stderr.on('data', (chunk) => {
      said += chunk;
      const m = said.match(/listening on (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve({board, url: m[1]});
    });
    board.on('exit', () => reject(new Error('zwerk-board ended: ' + said)));
  });
}

test('a run sent with the page\'s form is listed, its name escaped', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'zwerk-board-page-'));
  const {board, url} = await startBoard(dir);
  const browser = await chromium.launch({executablePath: process.env.ZWERK_CHROMIUM});
  try {
    const page = await browser.newPage();
    const refused = [];
    page.on('console', (m) => {
      if (/Content Security Policy|Refused/.test(m.text())) refused.push(m.text());
    });
    await page.goto(url);
    assert.match(await page.textContent('body'), /No runs yet/);
    const name = '<img src=x onerror=h=1>';  // 23 characters: the field takes 24
    writeFileSync(join(dir, 'level-1.zwrun'), readFileSync(run));
    await page.setInputFiles('input[name=run]', join(dir, 'level-1.zwrun'));
    await page.fill('input[name=name]', name);
    await page.click('button[type=submit]');
    await page.waitForFunction(() => /score/.test(document.querySelector('output').textContent));
    assert.equal(await page.textContent('output'), 'Level 1: score 3585, place 1.');
    await page.waitForSelector('table td', {timeout: 10000});  // the page reloads itself
    await page.waitForLoadState('load');  // with its script
    const row = await page.$$eval('section:first-of-type tbody tr td',
                                  (cells) => cells.map((c) => c.textContent));
    assert.deepEqual(row.slice(0, 5), ['1', name, '3585', 'Wex Plimb', '3']);
    assert.equal(await page.evaluate(() => window.h), undefined, 'the name stayed text');
    assert.equal(await page.$$eval('img', (i) => i.length), 0);
    const href = await page.getAttribute('a[download]', 'href');
    assert.equal((await (await fetch(new URL(href, url))).text()), readFileSync(run, 'utf8'));
    // A score raised by hand: the reason is shown, nothing is listed.
    writeFileSync(join(dir, 'raised.zwrun'),
                  readFileSync(run, 'utf8').replace('\nscore 3585\n', '\nscore 9999\n'));
    await page.setInputFiles('input[name=run]', join(dir, 'raised.zwrun'));
    await page.fill('input[name=name]', 'Cheat');
    await page.click('button[type=submit]');
    await page.waitForFunction(() => /Not taken/.test(document.querySelector('output').textContent));
    assert.match(await page.textContent('output'), /reaches score 3585, not the 9999/);
    if (process.env.ZWERK_BOARD_SHOT) await page.screenshot({path: process.env.ZWERK_BOARD_SHOT, fullPage: true});
    assert.deepEqual(refused, []);
  } finally {
    await browser.close();
    board.kill();
    rmSync(dir, {recursive: true, force: true});
  }
});
