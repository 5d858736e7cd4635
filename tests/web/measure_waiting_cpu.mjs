// The CPU that a page waiting for a key costs, against a bare page: every
// process of a headless Chromium (the browser's own, its renderers and
// helpers) over the same seconds, from /proc. A measurement, not a test:
//   node tests/web/measure_waiting_cpu.mjs [SITE_DIR] [SECONDS]
// It serves SITE_DIR (build-web/site) with scripts/serve-web.py and measures
// a bare page, the game waiting at its first splash, and the same with
// "Game controller" on, each in a fresh browser.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = path.resolve(process.argv[2] || path.join(repo, 'build-web', 'site'));
const seconds = Number(process.argv[3] || 20);
const tick = 100;  // USER_HZ on Linux

const bare = fs.mkdtempSync(path.join(os.tmpdir(), 'zwerk-bare-'));
fs.writeFileSync(path.join(bare, 'index.html'), '<!doctype html><title>bare</title><p>A bare page.</p>\n');

async function serve(dir) {
  const server = spawn('python3', [path.join(repo, 'scripts', 'serve-web.py'), '--port', '0', dir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((resolve) => server.stdout.on('data', (d) => {
    const m = /http:\/\/\S+\//.exec(String(d));
    if (m) resolve(m[0]);
  }));
  return { server, url };
}

// CPU seconds so far of the processes under this one (the browser and all
// that it started), less those in `skip` (the servers) and theirs.
function treeCpu(skip) {
  const children = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / tick);
  }
  let total = 0;
  const walk = (p) => {
    total += cpu.get(p) || 0;
    for (const c of children.get(p) || []) walk(c);
  };
  for (const c of children.get(process.pid) || []) if (!skip.includes(c)) walk(c);
  return total;
}

async function measure(name, url, setUp) {
  const browser = await chromium.launch({
    executablePath: process.env.ZWERK_CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-gpu'],
  });
  const page = await (await browser.newContext()).newPage();
  if (setUp) await page.addInitScript(setUp);
  await page.goto(url);
  await page.waitForTimeout(5000);  // loaded and settled: the game waits at its first splash
  const skip = [game.server.pid, plain.server.pid];
  const before = treeCpu(skip);
  await page.waitForTimeout(seconds * 1000);
  const used = treeCpu(skip) - before;
  console.log(`${name.padEnd(36)} ${(100 * used / seconds).toFixed(2)}% of a core`);
  await browser.close();
}

const game = await serve(site), plain = await serve(bare);
for (let round = 0; round < 2; ++round) {
  await measure('a bare page', plain.url);
  await measure('the game waiting', game.url);
  await measure('the game waiting, controllers on', game.url, () => localStorage.setItem('zwerk-day.controller', 'on'));
}
game.server.kill();
plain.server.kill();
fs.rmSync(bare, { recursive: true, force: true });
