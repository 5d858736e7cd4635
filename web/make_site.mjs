// Writes the site beside the program Emscripten built into SITE:
//   node make_site.mjs WEB_SOURCES ICONS_DIR SITE
// - index.html with its style sheets and its own scripts inside it and the
//   game's icon as its favicon, so that a load is a handful of requests;
// - manifest.webmanifest and the icons it names, so that the game installs;
// - sw.js, the service worker, its cache named after the contents of every
//   other file, so that any change is a new version;
// - beside each file that compresses, its brotli (.br) and gzip (.gz) copy,
//   for a server that sends those to a browser that takes them
//   (scripts/serve-web.py does).
// Anything else in SITE is removed: the folder holds only what a server needs.
// Files are rewritten only when their contents change.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [sources, icons, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node make_site.mjs WEB_SOURCES ICONS_DIR SITE');
  process.exit(2);
}

const kBuilt = ['zwerk-day.js', 'zwerk-day.wasm', 'data.tar'];
const kIcons = [192, 512];
const kThemeColour = '#121212';

function write(name, bytes) {
  const file = path.join(site, name);
  const data = Buffer.from(bytes);
  if (fs.existsSync(file) && fs.readFileSync(file).equals(data)) return;
  fs.writeFileSync(file, data);
}

function fail(message) {
  console.error(`make_site: ${message}`);
  process.exit(1);
}

// A page file of this folder, inlined.
function pageFile(name) {
  const file = path.join(sources, name);
  if (!/^[\w.-]+$/.test(name) || !fs.existsSync(file)) return null;
  return fs.readFileSync(file, 'utf8');
}

let page = fs.readFileSync(path.join(sources, 'index.html'), 'utf8');
page = page.replace(/<link rel="stylesheet" href="([^"]+)">/g, (tag, name) => {
  const css = pageFile(name);
  return css === null ? tag : `<style>\n${css}</style>`;
});
page = page.replace(/<script src="([^"]+)"><\/script>/g, (tag, name) => {
  if (kBuilt.includes(name)) return tag;
  const js = pageFile(name);
  if (js === null) fail(`index.html names ${name}, which is not in ${sources}`);
  if (/<\/script/i.test(js)) fail(`${name} holds "</script", which would end it in the page`);
  return `<script>\n${js}</script>`;
});
const favicon = fs.readFileSync(path.join(icons, '32x32.png')).toString('base64');
page = page.replace('href="favicon.png"', `href="data:image/png;base64,${favicon}"`);
write('index.html', page);

for (const size of kIcons) write(`icon-${size}.png`, fs.readFileSync(path.join(icons, `${size}x${size}.png`)));
write('manifest.webmanifest', JSON.stringify({
  name: 'Zwerk Day',
  short_name: 'Zwerk Day',
  description: 'A small skateboarding game: five levels of tricks over trash cans, rails, ramps and cars.',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: kThemeColour,
  theme_color: kThemeColour,
  icons: kIcons.map((size) => ({ src: `icon-${size}.png`, sizes: `${size}x${size}`, type: 'image/png' })),
}, null, 2) + '\n');

const files = ['index.html', ...kBuilt, 'manifest.webmanifest', ...kIcons.map((s) => `icon-${s}.png`)];
const hash = crypto.createHash('sha256');
for (const name of files) {
  if (!fs.existsSync(path.join(site, name))) fail(`no ${name} in ${site}`);
  hash.update(name).update('\0').update(fs.readFileSync(path.join(site, name)));
}
const version = 'zwerk-day-' + hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(sources, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version))
  .replace("['@FILES@']", JSON.stringify(['./', ...files]));
write('sw.js', worker);

// A copy is made again only when its file is newer: the largest take a few
// seconds at the smallest size.
const kCompressed = [
  ['.br', (data) => zlib.brotliCompressSync(data, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } })],
  ['.gz', (data) => zlib.gzipSync(data, { level: 9 })],
];
const copies = [];
for (const name of [...files, 'sw.js'].filter((n) => !n.endsWith('.png'))) {
  const file = path.join(site, name);
  for (const [suffix, compress] of kCompressed) {
    const copy = file + suffix;
    copies.push(name + suffix);
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= fs.statSync(file).mtimeMs) continue;
    fs.writeFileSync(copy, compress(fs.readFileSync(file)));
  }
}

const keep = new Set([...files, 'sw.js', ...copies]);
for (const name of fs.readdirSync(site)) {
  if (!keep.has(name)) fs.rmSync(path.join(site, name), { recursive: true, force: true });
}
