// Measures how the page keeps time in headless Chromium, for one or more web
// builds side by side: the CPU of the browser's processes (all threads, from
// schedstat) while the main menu waits, beside a bare page whose one timer
// fires once a second; and the periods between the canvas's draws while
// riding at speeds 1 and 3 (gaps of 100 ms or more, at a bail or between
// screens, left out), with how many draws came within 2 ms of the one before
// (several frames shown at once).
//
//   node bench/web/measure_timing.mjs BUILD WEB_DIR [WEB_DIR ...]
//
// BUILD is a desktop build: its zwerk-replay writes the ride scripts.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = await import(path.join(repo, 'tests/web/node_modules/playwright-core/index.mjs'));
const [build, ...webs] = process.argv.slice(2).map((p) => path.resolve(p));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zwerk-timing-'));

const refreshMs = 1000 / 70.086;
const rides = { 1: 4, 3: 1 };  // speed: refreshes per frame
for (const [speed, refreshes] of Object.entries(rides)) {
  const frames = Math.ceil(20000 / (refreshes * refreshMs));
  execFileSync('python3', [path.join(repo, 'bench/make_ride_script.py'), path.join(build, 'zwerk-replay'),
    path.join(build, 'data'), speed, String(frames), path.join(work, `ride${speed}.keys`)]);
}
fs.writeFileSync(path.join(work, 'main-menu.keys'), fs.readFileSync(path.join(repo, 'docs/scripts/main-menu.keys')));
fs.mkdirSync(path.join(work, 'bare'));
fs.writeFileSync(path.join(work, 'bare/index.html'),
  '<!doctype html><title>one timer</title><script>(function t() { setTimeout(t, 1000); })();</script>');

function serve(dir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
    { cwd: dir, stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve) => server.stdout.on('data', (c) => {
    const m = /port (\d+)/.exec(String(c));
    if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
  }));
}

// The processes this program started, and theirs: only this browser, never
// another one running on the machine.
function descendants() {
  const parent = {};
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try { parent[pid] = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]; } catch { /* gone */ }
  }
  const ours = (pid) => {
    for (let p = pid, hops = 0; p && p !== '0' && hops < 64; p = parent[p], ++hops)
      if (p === String(process.pid)) return true;
    return false;
  };
  return Object.keys(parent).filter((pid) => pid !== String(process.pid) && ours(pid));
}

// Nanoseconds on a CPU of every thread of this browser's processes, by
// process type and thread.
function cpuByThread() {
  const byThread = {};
  for (const pid of descendants()) {
    let cmd;
    try { cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { continue; }
    if (!cmd.includes('chromium')) continue;
    const type = (/--type=([a-z-]+)/.exec(cmd) || [null, 'browser'])[1];
    let tasks;
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const task of tasks) {
      try {
        byThread[`${type} ${task}`] = Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      } catch { /* gone */ }
    }
  }
  return byThread;
}

// What each type of process spent between two samples, threads that ended
// meanwhile left out.
function spentByType(before, after) {
  const byType = {};
  for (const [key, ns] of Object.entries(after)) {
    const type = key.split(' ')[0];
    byType[type] = (byType[type] || 0) + ns - (before[key] || 0);
  }
  return byType;
}

async function cpuWhile(browser, url, settleMs) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForTimeout(settleMs);
  const before = cpuByThread(), start = process.hrtime.bigint();
  await page.waitForTimeout(10000);
  const after = cpuByThread(), wallNs = Number(process.hrtime.bigint() - start);
  await page.close();
  const spent = spentByType(before, after);
  return Object.keys(spent).map((t) => `${t} ${(spent[t] / wallNs * 100).toFixed(2)} %`).join(', ');
}

async function drawPeriods(browser, url, speed) {
  const page = await browser.newPage();
  await page.addInitScript(() => {
    window.zwerkDraws = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      window.zwerkDraws.push(performance.now());
      return put.apply(this, args);
    };
  });
  await page.goto(`${url}?play=ride${speed}.keys`);
  await page.waitForTimeout(20000);
  const draws = await page.evaluate(() => window.zwerkDraws);
  await page.close();
  // The ride's middle: from 8 s to 18 s after the page started.
  const ride = draws.filter((t) => t > 8000 && t < 18000);
  // A bail's panel and a new screen keep a picture for a while: not frames.
  const periods = ride.slice(1).map((t, i) => t - ride[i]).filter((p) => p < 100).sort((a, b) => a - b);
  const at = (q) => periods[Math.min(periods.length - 1, Math.floor(q * periods.length))].toFixed(1);
  const together = periods.filter((p) => p < 2).length;
  return `${periods.length} periods, p1 ${at(0.01)} / median ${at(0.5)} / p99 ${at(0.99)} ms ` +
         `(frame ${(rides[speed] * refreshMs).toFixed(2)} ms), within 2 ms of the one before: ${together}`;
}

const browser = await chromium.launch({
  executablePath: process.env.ZWERK_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu'],
});
const servers = [];
try {
  const bare = await serve(path.join(work, 'bare'));
  servers.push(bare.server);
  console.log(`bare page, one timer a second: ${await cpuWhile(browser, bare.url, 3000)}`);
  for (const web of webs) {
    for (const f of ['main-menu.keys', 'ride1.keys', 'ride3.keys']) fs.copyFileSync(path.join(work, f), path.join(web, f));
    const site = await serve(web);
    servers.push(site.server);
    console.log(`${web}:`);
    console.log(`  main menu waiting: ${await cpuWhile(browser, `${site.url}?play=main-menu.keys`, 6000)}`);
    for (const speed of Object.keys(rides)) console.log(`  draws at speed ${speed}: ${await drawPeriods(browser, site.url, speed)}`);
    for (const f of ['main-menu.keys', 'ride1.keys', 'ride3.keys']) fs.rmSync(path.join(web, f));
  }
} finally {
  await browser.close();
  for (const s of servers) s.kill();
  fs.rmSync(work, { recursive: true });
}
