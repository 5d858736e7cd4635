// Measures the web build (build-web/, scripts/build-web.sh; the site in its site/) in headless
// Chromium: what the page transfers (plain, gzip and brotli, as a static
// server would send it), how long a load takes to the first picture, the CPU
// of the browser's processes while the main menu waits, and one run frame's
// work in the browser (build-web/bench/) beside the native zwerk-frame-timing.
//
//   node bench/web/measure_page.mjs [BUILD_WEB] [BUILD]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = await import(path.join(repo, 'tests/web/node_modules/playwright-core/index.mjs'));
const web = path.resolve(process.argv[2] || path.join(repo, 'build-web'));
const build = path.resolve(process.argv[3] || path.join(repo, 'build'));

// What a load of the page fetches.
const files = ['index.html', 'zwerk-day.js', 'zwerk-day.wasm', 'data.tar'].map((f) => `site/${f}`);
const sizes = { plain: 0, gzip: 0, brotli: 0 };
for (const f of files) {
  const bytes = fs.readFileSync(path.join(web, f));
  sizes.plain += bytes.length;
  sizes.gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  sizes.brotli += zlib.brotliCompressSync(bytes).length;
}
const kB = (n) => `${(n / 1000).toFixed(0)} kB`;
console.log(`transfer: ${files.length} files, ${kB(sizes.plain)} plain, ${kB(sizes.gzip)} gzip -9, ${kB(sizes.brotli)} brotli`);

const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'], { cwd: web, stdio: ['ignore', 'pipe', 'ignore'] });
const port = await new Promise((resolve) => server.stdout.on('data', (c) => {
  const m = /port (\d+)/.exec(String(c));
  if (m) resolve(m[1]);
}));
const root = `http://127.0.0.1:${port}/`;
const url = `${root}site/`;
const browser = await chromium.launch({
  executablePath: process.env.ZWERK_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-gpu'],
});

try {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('zwerk-first-picture').length > 0);
    times.push(await page.evaluate(() => performance.getEntriesByName('zwerk-first-picture')[0].startTime));
    await context.close();
  }
  times.sort((a, b) => a - b);
  console.log(`load to the first picture: median ${times[2].toFixed(0)} ms (${times.map((t) => t.toFixed(0)).join(', ')})`);

  // CPU while the main menu waits: every process of this browser, by type.
  fs.mkdirSync(path.join(web, 'site/keys'), { recursive: true });
  fs.copyFileSync(path.join(repo, 'docs/scripts/main-menu.keys'), path.join(web, 'site/keys/main-menu.keys'));
  const page = await browser.newPage();
  await page.goto(`${url}?play=keys/main-menu.keys`);
  await page.waitForTimeout(5000);
  const ticks = () => {
    const byType = {};
    // Only this program's browser, never another one running on the machine.
    const parent = {};
    for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
      try { parent[pid] = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]; } catch { /* gone */ }
    }
    const ours = (pid) => {
      for (let p = parent[pid], hops = 0; p && p !== '0' && hops < 64; p = parent[p], ++hops)
        if (p === String(process.pid)) return true;
      return false;
    };
    for (const pid of Object.keys(parent).filter(ours)) {
      let cmd;
      try { cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'); } catch { continue; }
      if (!cmd.includes('chromium')) continue;
      const type = (/--type=([a-z-]+)/.exec(cmd) || [null, 'browser'])[1];
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      byType[type] = (byType[type] || 0) + Number(stat[11]) + Number(stat[12]);
    }
    return byType;
  };
  const hz = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
  const seconds = 10;
  const before = ticks();
  const start = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const after = ticks();
  const wall = (Date.now() - start) / 1000;
  const share = Object.keys(after).map((type) => `${type} ${((after[type] - (before[type] || 0)) / hz / wall * 100).toFixed(1)} %`);
  console.log(`CPU while the main menu waits (${seconds} s, of one core): ${share.join(', ')}`);
  fs.rmSync(path.join(web, 'site/keys'), { recursive: true });
  await page.close();

  const bench = await browser.newPage();
  const line = new Promise((resolve) => bench.on('console', (m) => m.text().startsWith('run frame') && resolve(m.text())));
  await bench.goto(`${root}bench/`);
  console.log(`in the browser: ${await line}`);
  console.log(`native:         ${execFileSync(path.join(build, 'zwerk-frame-timing'), { encoding: 'utf8' }).trim()}`);
} finally {
  await browser.close();
  server.kill();
}
