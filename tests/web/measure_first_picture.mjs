// How long a first visit takes to the game's first picture on a slow line:
// the site served gzip-compressed from 127.0.0.1, the line emulated through
// the DevTools protocol (400 ms latency, 1.6 Mbit/s both ways), a fresh
// browser profile each time; then a second visit, once the site's service
// worker (where there is one) has kept it. A measurement, not a test:
//   node tests/web/measure_first_picture.mjs [SITE_DIR] [RUNS]
// or, from a server already running (scripts/serve-web.py, say):
//   node tests/web/measure_first_picture.mjs http://127.0.0.1:8000/ [RUNS]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const served = /^https?:/.test(process.argv[2] || '') ? process.argv[2] : null;
const site = path.resolve(served ? '.' : process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 3);
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

// A static server that compresses every answer with gzip, as the README asks.
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  let file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    return response.end();
  }
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  response.writeHead(200, {
    'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
    'Content-Encoding': 'gzip',
    'Cache-Control': 'no-cache',
  });
  response.end(body);
});
if (!served) await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = served || `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: process.env.ZWERK_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
         '--disable-gpu'],
});
const times = [], again = [];
const firstPicture = (page) => page.waitForFunction(() => {
  const mark = performance.getEntriesByName('zwerk-first-picture')[0];
  return mark && mark.startTime;
}, null, { timeout: 120000, polling: 20 }).then((h) => h.jsonValue());
for (let run = 0; run < runs; ++run) {
  const context = await browser.newContext();
  const page = await context.newPage();
  let requests = 0, bytes = 0;
  page.on('request', () => ++requests);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 400, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8,
  });
  await page.goto(url, { waitUntil: 'commit' });
  const ms = await firstPicture(page);
  times.push(ms);
  console.log(`run ${run + 1}: first picture at ${(ms / 1000).toFixed(2)} s, ` +
              `${requests} requests, ${(bytes / 1024).toFixed(0)} KiB on the line`);
  if (served || fs.existsSync(path.join(site, 'sw.js'))) {
    await page.waitForFunction(() => document.body.dataset.worker === 'ready', null, { timeout: 60000 });
    await page.goto(url, { waitUntil: 'commit' });
    again.push(await firstPicture(page));
    console.log(`        second visit: first picture at ${(again.at(-1) / 1000).toFixed(2)} s`);
  }
  await context.close();
}
if (again.length) {
  again.sort((a, b) => a - b);
  console.log(`second visit, median: ${(again[Math.floor(again.length / 2)] / 1000).toFixed(2)} s`);
}
times.sort((a, b) => a - b);
console.log(`first visit, median: ${(times[Math.floor(times.length / 2)] / 1000).toFixed(2)} s`);
await browser.close();
if (!served) server.close();
