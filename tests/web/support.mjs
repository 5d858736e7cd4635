// What the browser tests share: the site served from 127.0.0.1, headless
// Chromium, key scripts, and the headless replay's frames and saved files
// that the page must match.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoDir = path.resolve(here, '..', '..');
export const webDir = process.env.ZWERK_WEB_DIR || path.join(repoDir, 'build-web', 'site');
export const buildDir = process.env.ZWERK_BUILD_DIR || path.join(repoDir, 'build');
export const dataDir = process.env.ZWERK_DATA_DIR || path.join(buildDir, 'data');
const replayProgram = path.join(buildDir, 'zwerk-replay');

export const kWidth = 320, kHeight = 200;

export function tempDir(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zwerk-web-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// The published site, its data pack less the data files named in `without`.
export function makeSite(dir, without = []) {
  fs.cpSync(webDir, dir, { recursive: true });
  fs.mkdirSync(path.join(dir, 'keys'), { recursive: true });
  if (without.length) packData(path.join(dir, 'data.tar'), without);
  return dir;
}

// The generated data files as the page's pack, less those named in `without`.
export function packData(file, without = []) {
  const names = fs.readdirSync(dataDir).filter((n) => !n.startsWith('.') && !without.includes(n)).sort();
  execFileSync('tar', ['--format=ustar', '-cf', file, '-C', dataDir, '--', ...names]);
}

// A static server for `dir` on 127.0.0.1 and a free port, stopped with the test.
export async function startServer(t, dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'], {
    cwd: dir,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  t.after(() => server.kill());
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('no server: ' + seen)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const found = /port (\d+)/.exec(seen);
      if (found) {
        clearTimeout(timer);
        resolve(Number(found[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`server ended (${code}): ${seen}`)));
  });
  server.stderr.resume();  // its request log
  return `http://127.0.0.1:${port}/`;
}

// Headless Chromium from the system, closed with the test.
export async function startBrowser(t) {
  const browser = await chromium.launch({
    executablePath: process.env.ZWERK_CHROMIUM || '/usr/bin/chromium',
    // No background connections: this machine refuses every one of them.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-gpu'],
  });
  t.after(() => browser.close());
  return browser;
}

// A site of its own served from 127.0.0.1 (less the data files named in
// `without`), and a fresh browser (its page made with `contextOptions`, such
// as a phone's screen): all ended with the test.
export async function servedPage(t, without = [], contextOptions = {}) {
  const dir = tempDir(t);
  const site = makeSite(path.join(dir, 'site'), without);
  const url = await startServer(t, site);
  const browser = await startBrowser(t);
  const context = await browser.newContext(contextOptions);
  return { dir, site, url, page: await context.newPage() };
}

// Clicks one of the page's own buttons, in the menu that holds them.
export async function clickPageButton(page, selector) {
  if (!(await page.locator('#menu').evaluate((m) => m.open))) await page.click('#menu-button');
  await page.click(selector);
}

// Key presses at moments of the game's time, written as a DELAY KEY script.
export class KeyScript {
  constructor() {
    this.presses = [];
    this.last = 0;
  }
  at(ms, key) {
    if (ms < this.last) throw new Error('presses must come in time order');
    this.presses.push([ms, key]);
    this.last = ms;
  }
  after(delayMs, key) {
    this.at(this.last + delayMs, key);
  }
  text() {
    let previous = 0;
    return this.presses.map(([at, key]) => {
      const line = `${at - previous} ${key}\n`;
      previous = at;
      return line;
    }).join('');
  }
  // A script of docs/scripts, and the moment its picture is taken.
  static fromDocs(name) {
    const script = new KeyScript();
    let shotAfter = 500;
    for (const line of fs.readFileSync(path.join(repoDir, 'docs', 'scripts', name), 'utf8').split('\n')) {
      const shot = /^# shot after (\d+)/.exec(line);
      if (shot) shotAfter = Number(shot[1]);
      const press = /^\s*(\d+)\s+(\S+)/.exec(line);
      if (press && !line.startsWith('#')) script.after(Number(press[1]), press[2]);
    }
    return { script, shotMs: script.last + shotAfter };
  }
}

// The presses from the first splash to the main menu.
export function passIntro(script) {
  for (let i = 0; i < 4; ++i) script.after(500, 'Enter');
}

// A game folder made from the generated data, played by zwerk-replay.
export class Replay {
  constructor(dir, without = []) {
    this.dir = dir;
    this.base = path.join(dir, 'installed');
    this.game = path.join(dir, 'game');
    fs.cpSync(dataDir, this.base, { recursive: true });
    for (const name of without) fs.rmSync(path.join(this.base, name));
    this.keys = new KeyScript();
  }

  // Plays the script so far on a fresh copy of the installed folder.
  run(untilMs, args = []) {
    const keysFile = path.join(this.dir, 'run.keys');
    const traceFile = path.join(this.dir, 'trace.jsonl');
    fs.writeFileSync(keysFile, this.keys.text());
    fs.rmSync(this.game, { recursive: true, force: true });
    fs.cpSync(this.base, this.game, { recursive: true });
    // Run beside the folder, named as the page names its own ("game"), so
    // that messages naming files read the same.
    const run = spawnSync(replayProgram, ['--data', path.basename(this.game), '--keys', keysFile,
                                          '--until', String(untilMs), '--trace', traceFile, ...args],
                          { encoding: 'utf8', cwd: path.dirname(this.game) });
    if (run.error) throw run.error;
    const trace = fs.readFileSync(traceFile, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l));
    return { status: run.status, out: run.stdout, err: run.stderr, trace };
  }

  // The frame at `atMs`, as 320x200 RGB bytes.
  frame(atMs) {
    const png = path.join(this.dir, 'headless.png');
    const run = this.run(atMs, ['--final-shot', png]);
    if (run.status !== 3) throw new Error(`the replay ended before ${atMs} ms: ${run.err}`);
    return execFileSync('convert', [png, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 20 });
  }

  // A press `delayMs` after the first trace record after the last press that
  // `pick` accepts.
  pressAfterRecord(pick, delayMs, key) {
    const run = this.run(this.keys.last + 60000);
    const record = run.trace.find((r) => r.t > this.keys.last && pick(r));
    if (!record) throw new Error(`no trace record after ${this.keys.last} ms for ${key}`);
    this.keys.at(record.t + delayMs, key);
  }

  // A press read by the frame that draws the skater at `x` on this screen.
  pressInFrame(level, screen, x, key) {
    this.pressAfterRecord((r) => (r.at === 'frame' || r.at === 'screenStart') && r.level === level &&
                                 r.screenNumber === screen && r.skaterX === x, 0, key);
  }

  // Replaces an installed file before the next run.
  installed(name, bytes) {
    fs.writeFileSync(path.join(this.base, name), bytes);
  }

  file(name) {
    return fs.readFileSync(path.join(this.game, name));
  }
}

// Opens the page playing `script` (stopping at `stopAtMs` if given) and
// returns once the game has ended.
export async function playInPage(page, siteDir, siteUrl, name, script, stopAtMs) {
  fs.writeFileSync(path.join(siteDir, 'keys', name), script.text());
  const query = new URLSearchParams({ play: `keys/${name}` });
  if (stopAtMs !== undefined) query.set('stop-at', String(stopAtMs));
  await page.goto(`${siteUrl}?${query}`);
  if (stopAtMs !== undefined) await ended(page, stopAtMs + 30000);
}

export async function ended(page, timeoutMs) {
  await page.waitForFunction(() => ['ended', 'failed'].includes(document.body.dataset.state), null,
                             { timeout: timeoutMs, polling: 50 });
  return page.evaluate(() => Number(document.body.dataset.status));
}

// The canvas's pixels, as 320x200 RGB bytes.
export async function canvasRgb(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  }), 'base64');
  const rgb = Buffer.alloc(kWidth * kHeight * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgba.copy(rgb, j, i, i + 3);
  return rgb;
}

// How many pixels of two RGB pictures differ.
export function differingPixels(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length) / 3;
  let differing = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++differing;
  return differing;
}

// Waits until the canvas shows `expected` (the page plays on its own clock).
export async function untilCanvasShows(page, expected, timeoutMs) {
  const end = Date.now() + timeoutMs;
  let differing;
  while ((differing = differingPixels(await canvasRgb(page), expected)) !== 0 && Date.now() < end)
    await page.waitForTimeout(100);
  return differing;
}

// A file the page keeps in IndexedDB, or null, once the page has written
// what it had to.
export async function keptFile(page, name) {
  await page.waitForFunction(() => document.body.dataset.writing !== 'yes', null, { timeout: 10000 });
  const bytes = await page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('zwerk-day');
    // Not made here when there is none.
    open.onupgradeneeded = () => open.transaction.abort();
    open.onerror = () => (open.error && open.error.name === 'AbortError' ? resolve(null) : reject(open.error));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('files')) return resolve(null);
      const get = db.transaction('files').objectStore('files').get(file);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? Array.from(get.result) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), name);
  return bytes && Buffer.from(bytes);
}

// A level 1 lost after the trick presses in `ups` (skater positions of the
// first screen), from the main menu (at `playAtMs`, or half a second after
// the script's current end): an ollie alone scores 10, an ollie turned into
// an indy grab 75. Played at speed 3: tricks and the score count frames, not
// time, so the fastest pace scores and saves the same in a quarter of the
// time.
export function playLevel(replay, ups, playAtMs = replay.keys.last + 500) {
  replay.keys.at(playAtMs, 'Enter');  // play
  replay.keys.after(500, 'Enter');  // Wex
  replay.keys.after(300, 'Left');  // Left raises the speed
  replay.keys.after(300, 'Left');
  replay.keys.after(300, 'Enter');  // speed 3
  for (const x of ups) replay.pressInFrame(1, 1, x, 'Up');
  for (let bail = 0; bail < 3; ++bail)
    replay.pressAfterRecord((r) => r.at === 'frame' && r.screenNumber === 1 && r.skaterX === 169, 500, 'Space');
  replay.pressAfterRecord((r) => r.at === 'gameOver', 500, 'Enter');
}
export const kLow = { ups: [11], score: 10 };
export const kHigh = { ups: [11, 31], score: 75 };

// The unlock key at the main menu writes the unlock file: pressed at each
// of `atMs`.
export function unlockScript(atMs) {
  const script = new KeyScript();
  passIntro(script);
  for (const ms of atMs) {
    script.at(ms, 'Y');
    script.after(500, 'Enter');  // dismisses the message
  }
  return script;
}

// The game's own copy of a saved file in the page (as an export has it),
// once it is `expected` or `timeoutMs` has passed.
export async function gameCopy(page, name, expected, timeoutMs = 5000) {
  await page.waitForFunction(([file, want]) => JSON.parse(Module.saves.exportText()).files[file] === want,
                             [name, expected], { timeout: timeoutMs, polling: 50 }).catch(() => {});
  return page.evaluate((file) => JSON.parse(Module.saves.exportText()).files[file], name);
}

// The page's recording of the keys the game took, as the player saves it.
export async function savedKeys(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), clickPageButton(page, '#record')]);
  const text = await download.createReadStream().then((stream) => new Promise((resolve, reject) => {
    let all = '';
    stream.on('data', (chunk) => { all += chunk; });
    stream.on('end', () => resolve(all));
    stream.on('error', reject);
  }));
  return text;
}

// A saved key script as the replay takes it: its own text, which keeps every
// moment to the nanosecond, and the keys in it.
export function parseScript(text) {
  const keys = [];
  for (const line of text.split('\n')) {
    const press = /^\d+(?:\.\d+)? (\S+)$/.exec(line);
    if (press) keys.push([null, press[1]]);
  }
  return { presses: keys, text: () => text };
}
export const names = (script) => script.presses.map(([, key]) => key);

export async function running(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'running', null, { timeout: 30000 });
}

// The recording replayed headless to the moment the page stopped at: the
// same frame on the canvas and the same saved files in IndexedDB.
export async function assertReplaysExactly(page, dir, text, stopAtMs) {
  const replay = new Replay(dir);
  replay.keys = parseScript(text);
  assert.match(text, new RegExp(`--until ${stopAtMs}\\b`), 'the script says how far to play it');
  assert.equal(differingPixels(await canvasRgb(page), replay.frame(stopAtMs)), 0, 'pixels that differ');
  for (const name of ['state._dt', 'hs._dt']) {
    // The page keeps only what the game wrote; what it did not write stays as installed.
    const kept = await keptFile(page, name);
    const installed = fs.readFileSync(path.join(replay.base, name));
    assert.deepEqual(replay.file(name), kept || installed, name);
  }
  return replay;
}
