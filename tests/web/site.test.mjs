// The hosted copy (build/web/site/) as a school tablet meets it: served
// over http by a server this test starts on a free port of localhost and
// stops itself, in chromium. Its manifest is linked and valid with icons
// the sizes it names, its service worker registers and keeps the files,
// and with the network gone and the server stopped a reload still shows
// the page. The one-file page stays as it was built.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch } from './chromium.mjs';
import { pagePath, sitePath } from './paths.mjs';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// A static server of the site's folder, as a school's web server would be.
function serve(folder) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    try {
      if (!file.startsWith(folder + path.sep)) throw new Error('outside');
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// A PNG's width and height, from its header.
function pngSize(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10], 'a PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// The site's one addition to the page: the head's links and the registration.
const addition = /<link rel="manifest"[^]*?<\/script>\n(?=<\/head>)/;

let browser;
let server;
before(async () => { browser = await launch('en-US'); });
after(async () => {
  if (server?.listening) await stop(server);
  await browser?.close();
});

test('the one-file page is the site\'s page without its manifest and worker', () => {
  const page = readFileSync(pagePath(), 'utf8');
  const site = readFileSync(path.join(sitePath(), 'index.html'), 'utf8');
  assert.doesNotMatch(page, /rel="manifest"|serviceWorker/);
  assert.match(site, addition);
  assert.equal(site.replace(addition, ''), page);
});

test('served over http, the site installs and opens offline', { timeout: 120000 }, async () => {
  server = await serve(sitePath());
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  const session = await page.createCDPSession();
  await page.goto(origin, { waitUntil: 'load' });

  // The manifest chromium reads, with no complaint, and nothing keeping it from an install.
  const manifest = await session.send('Page.getAppManifest');
  assert.equal(manifest.url, `${origin}manifest.webmanifest`);
  assert.deepEqual(manifest.errors, []);
  const data = JSON.parse(manifest.data);
  assert.equal(data.display, 'standalone');
  assert.equal(new URL(data.start_url, manifest.url).href, origin);
  for (const icon of data.icons.filter((entry) => entry.type === 'image/png')) {
    const bytes = Buffer.from(await (await fetch(new URL(icon.src, manifest.url))).arrayBuffer());
    assert.equal(pngSize(bytes), icon.sizes, icon.src);
  }
  assert.ok(data.icons.some((entry) => entry.purpose === 'maskable'), 'a maskable icon');

  // The worker takes the page over and keeps every file it names.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    const keys = await (await caches.open(names[0])).keys();
    return { names, urls: keys.map((request) => request.url) };
  });
  assert.equal(cached.names.length, 1);
  for (const file of ['', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-180.png'])
    assert.ok(cached.urls.includes(origin + file), `${origin + file} is kept`);
  const installability = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installability.installabilityErrors, []);

  // No network and no server: the page still opens, plays and takes its link's parameters.
  await stop(server);
  await page.setOfflineMode(true);
  for (const [search, title] of [['', "Maxwell's demon"], ['?lang=ru', 'Демон Максвелла']]) {
    await page.goto(origin + search, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kordunPage?.state !== undefined && window.kordunPage.state !== 'loading',
      { timeout: 30000 });
    assert.equal(await page.$eval('h1', (h) => h.textContent), title);
    assert.notEqual(await page.evaluate(() => window.kordunPage.module), null);
  }
  assert.deepEqual(errors, []);
  await page.close();
});
