// The CPU of headless Chromium's processes (by type: renderer, GPU, browser)
// while the page's main menu waits and while it rides at speeds 1 and 3, and
// while a ride is hidden. Each case plays a key script served beside a copy
// of the web build, waits until the game is where it should be and counts
// ten seconds of every process's user and system time.
//
//   node bench/web/measure_play_cpu.mjs [BUILD_WEB] [BUILD]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = await import(path.join(repo, 'tests/web/node_modules/playwright-core/index.mjs'));
const web = path.resolve(process.argv[2] || path.join(repo, 'build-web', 'site'));
const build = path.resolve(process.argv[3] || path.join(repo, 'build'));

const site = fs.mkdtempSync(path.join(os.tmpdir(), 'zwerk-cpu-'));
fs.cpSync(web, site, { recursive: true, filter: (f) => !/CMakeFiles|\.a$|CMakeCache/.test(f) });
fs.mkdirSync(path.join(site, 'keys'));
fs.copyFileSync(path.join(repo, 'docs/scripts/main-menu.keys'), path.join(site, 'keys/menu.keys'));
for (const speed of [1, 3]) {
  // Long enough rides: an ollie every quarter second, up again after a bail.
  execFileSync('python3', [path.join(repo, 'bench/make_ride_script.py'), path.join(build, 'zwerk-replay'),
                           path.join(build, 'data'), String(speed), '1200', path.join(site, `keys/ride${speed}.keys`)]);
}

const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'], { cwd: site, stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve) => server.stdout.on('data', (c) => {
  const m = /port (\d+)/.exec(String(c));
  if (m) resolve(m[1]);
}));
const url = `http://127.0.0.1:${port}/`;
const hz = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// User and system ticks of the browser started as `root` and every process
// under it (other browsers on the machine left out), by process id.
function ticks(root) {
  const all = {};
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      const type = (/--type=([a-z-]+)/.exec(cmd) || [null, 'browser'])[1];
      all[pid] = { parent: stat[1], type, ticks: Number(stat[11]) + Number(stat[12]) };
    } catch {
      // Ended while being read.
    }
  }
  const byPid = {};
  const ours = (pid) => pid === String(root) || (all[pid] && all[pid].parent !== '0' && ours(all[pid].parent));
  for (const pid of Object.keys(all)) if (ours(pid)) byPid[pid] = all[pid];
  return byPid;
}

// The ticks spent between two looks, by type: a process that ended between
// them is left out, one that began counts from nothing.
function spent(before, after) {
  const byType = {};
  for (const [pid, { type, ticks: t }] of Object.entries(after))
    byType[type] = (byType[type] || 0) + t - (before[pid] ? before[pid].ticks : 0);
  return byType;
}

const kCases = [
  { name: 'main menu waiting', keys: 'menu', from: 5000 },
  { name: 'riding at speed 1', keys: 'ride1', from: 6000 },
  { name: 'riding at speed 3', keys: 'ride3', from: 6000 },
  { name: 'a ride at speed 3, hidden', keys: 'ride3', from: 6000, hidden: true },
];
const seconds = 10;
try {
  for (const c of kCases) {
    const launched = await chromium.launchServer({
      executablePath: process.env.ZWERK_CHROMIUM || '/usr/bin/chromium',
      args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu'],
    });
    const root = launched.process().pid;
    const browser = await chromium.connect(launched.wsEndpoint());
    const page = await browser.newPage();
    await page.goto(`${url}?play=keys/${c.keys}.keys`);
    await page.waitForFunction(() => document.body.dataset.state === 'running');
    await page.waitForTimeout(c.from);
    if (c.hidden) {
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
    }
    const before = ticks(root);
    const start = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const used = spent(before, ticks(root));
    const wall = (Date.now() - start) / 1000;
    const share = Object.keys(used).sort().map((type) => `${type} ${(used[type] / hz / wall * 100).toFixed(1)} %`);
    console.log(`${c.name} (${seconds} s, of one core): ${share.join(', ')}`);
    await browser.close();
    await launched.close();
  }
} finally {
  server.kill();
  fs.rmSync(site, { recursive: true, force: true });
}
