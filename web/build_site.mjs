// Builds the hosted copy of the page (a folder for any static web server):
// the one-file page as index.html, linked to a web app manifest and its
// icons, with a service worker that keeps it all for offline use, so a
// tablet can install it from the browser. The one-file page itself is not
// changed: opened from disk it has no manifest and no worker.
//
//   node web/build_site.mjs --page build/web/demon.html --out build/web/site
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));
const sources = path.join(here, 'site');

function fail(message) {
  console.error(`build_site: ${message}`);
  process.exit(1);
}

const { values } = parseArgs({ options: { page: { type: 'string' }, out: { type: 'string' } } });
if (!values.page || !values.out) fail('usage: build_site.mjs --page demon.html --out site/');

let resvg;
try {
  resvg = await import('@resvg/resvg-wasm');
} catch {
  fail(`@resvg/resvg-wasm is missing: run "npm ci" in ${path.dirname(here)} first`);
}
await resvg.initWasm(readFileSync(createRequire(import.meta.url).resolve('@resvg/resvg-wasm/index_bg.wasm')));

// The icons, drawn once as SVG: the sizes the manifest names (192 and 512
// for Chromium's install), and 180 for the home screen of iPads and iPhones.
const icon = readFileSync(path.join(sources, 'icon.svg'), 'utf8');
const files = new Map([['icon.svg', icon], ['manifest.webmanifest', readFileSync(path.join(sources, 'manifest.webmanifest'), 'utf8')]]);
for (const size of [180, 192, 512])
  files.set(`icon-${size}.png`, Buffer.from(new resvg.Resvg(icon, { fitTo: { mode: 'width', value: size } }).render().asPng()));

let html = readFileSync(values.page, 'utf8');
if (!html.includes('</head>')) fail(`${values.page} has no </head>`);
const register = readFileSync(path.join(sources, 'register_worker.js'), 'utf8');
if (/<\/script/i.test(register)) fail('register_worker.js holds "</script"');
const manifest = JSON.parse(files.get('manifest.webmanifest'));
html = html.replace('</head>', () => [
  '<link rel="manifest" href="manifest.webmanifest">',
  '<link rel="icon" href="icon.svg" type="image/svg+xml">',
  '<link rel="apple-touch-icon" href="icon-180.png">',
  // Safari before 16.4 (the tablets without WebAssembly's vectors) reads
  // no manifest: these make its home-screen copy an app of its own.
  '<meta name="apple-mobile-web-app-capable" content="yes">',
  `<meta name="apple-mobile-web-app-title" content="${manifest.short_name}">`,
  `<meta name="theme-color" content="${manifest.theme_color}">`,
  `<script>\n${register}</script>`,
  '</head>',
].join('\n'));
files.set('index.html', html);

// The worker keeps every file above, and the folder's own address.
const version = createHash('sha256');
for (const [name, content] of [...files].sort(([a], [b]) => a.localeCompare(b))) version.update(name).update(content);
const site = { version: version.digest('hex').slice(0, 16), files: ['./', ...files.keys()] };
files.set('service_worker.js', `const Site = ${JSON.stringify(site)};\n${readFileSync(path.join(sources, 'service_worker.js'), 'utf8')}`);

mkdirSync(values.out, { recursive: true });
for (const [name, content] of files) writeFileSync(path.join(values.out, name), content);
console.log(`build_site: ${values.out} (${files.size} files, version ${site.version})`);
