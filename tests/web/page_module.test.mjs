// Which build of the module demon.html runs, in chromium: the one with
// vectors where the browser has them, the scalar one where it has not, to
// the same report and the same final block; and plain words where the
// browser runs neither. A browser without vectors is played by chromium
// with WebAssembly's functions replaced before the page's script runs.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { text } from '../../web/i18n.mjs';
import { launch } from './chromium.mjs';
import { modulePath, pagePath } from './paths.mjs';

// The size of the module's WebAssembly with vectors, by which a stand-in
// for a browser without them knows what it cannot compile.
const vectorBytes = Buffer.from(
  /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(readFileSync(modulePath(), 'utf8'))[1], 'base64',
).length;

// Each replaces part of WebAssembly in the page (run before any of its scripts).
const browsers = {
  'with vectors': null,
  'whose vector check fails': () => { WebAssembly.validate = () => false; },
  'that cannot compile vectors': (bytes) => {
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function (source, ...rest) {
      if (source?.byteLength === bytes)
        return Promise.reject(new WebAssembly.CompileError('WebAssembly.instantiate(): invalid opcode 0xfd'));
      return instantiate.call(this, source, ...rest);
    };
  },
  'that compiles nothing': () => {
    WebAssembly.validate = () => false;
    WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('WebAssembly.instantiate(): refused'));
  },
  'without WebAssembly': () => { delete globalThis.WebAssembly; },
};

let browser;
before(async () => { browser = await launch('en-US'); });
after(async () => { await browser?.close(); });

async function open(kind, search) {
  const page = await browser.newPage();
  const seen = { dialogs: [], errors: [] };
  page.on('dialog', async (dialog) => {
    seen.dialogs.push(dialog.message());
    await dialog.accept();
  });
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', (error) => seen.errors.push(error.message));
  if (browsers[kind]) await page.evaluateOnNewDocument(browsers[kind], vectorBytes);
  await page.goto(pathToFileURL(pagePath()).href + search, { waitUntil: 'load' });
  return { page, seen };
}

// The temperature demon's run: the library's report and the final block.
async function temperatureRun(kind) {
  const { page, seen } = await open(kind, '?policy=temperature&pace=max');
  // A page that failed to load says so at once, in its hint or error line.
  await page.waitForFunction(() => window.kordunPage?.state !== 'loading' ||
    document.getElementById('error').textContent !== '' || !/…$/.test(document.getElementById('hint').textContent));
  const loaded = await page.evaluate(() => [window.kordunPage.state, document.getElementById('error').textContent,
    document.getElementById('hint').textContent]);
  assert.notEqual(loaded[0], 'loading', `a browser ${kind} loads no module: ${loaded.slice(1).join(' ')}`);
  await page.waitForFunction(() => Array.isArray(window.kordunPage?.scoreboard), { timeout: 120000 });
  const run = await page.evaluate(() => ({ module: window.kordunPage.module, fingerprint: window.kordunPage.fingerprint }));
  await page.close();
  assert.deepEqual(seen.errors, []);
  return { ...run, reports: seen.dialogs };
}

test('without vectors the page plays the scalar module to the same report and block', async () => {
  const reference = await temperatureRun('with vectors');
  assert.equal(reference.module, 'simd');
  assert.equal(reference.fingerprint, 'bbc295dd8f5aa495');  // demon run --policy temperature's final block
  assert.deepEqual(reference.reports,
    ['ВСЕ!', 'Результат:\nРазность атомов 274\nРазность температур 2586.41886711121\n']);
  for (const kind of ['whose vector check fails', 'that cannot compile vectors']) {
    const run = await temperatureRun(kind);
    assert.deepEqual(run, { ...reference, module: 'scalar' }, `a browser ${kind}`);
  }
});

for (const kind of ['that compiles nothing', 'without WebAssembly']) {
  for (const language of ['en', 'ru']) {
    test(`a browser ${kind} (${language}) is told in plain words that the page cannot run`, async () => {
      const { page, seen } = await open(kind, `?lang=${language}`);
      const expected = text(language, 'noModule');
      await page.waitForFunction((words) => document.getElementById('hint').textContent === words, { timeout: 20000 },
        expected);
      const shown = await page.evaluate(() => ({
        body: document.body.innerText, error: document.getElementById('error').textContent,
        state: window.kordunPage?.state }));
      assert.equal(shown.error, '');
      assert.equal(shown.state, 'loading');
      assert.doesNotMatch(shown.body, /Aborted|CompileError|ASSERTIONS|Loading the chamber|Загрузка камеры/);
      assert.deepEqual(seen.errors, []);
      await page.close();
    });
  }
}
