// demon.html in a real browser: Debian's chromium, headless, driven by
// puppeteer-core, opening the one built file from file:// as a user would.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { CallsPerRun, loadKordun } from '../../web/kordun.mjs';
import { assertIdle, launch, open, pause, screenshots, waitForScoreboard } from './browser.mjs';
import { demonProgram, modulePath, nativeLibrary } from './paths.mjs';

let english;
let russian;
before(async () => {
  english = await launch('en-US');
  russian = await launch('ru-RU');
  mkdirSync(screenshots, { recursive: true });
});
after(async () => {
  await english?.close();
  await russian?.close();
});

test('the temperature demon at full pace: the library\'s report, then the scoreboard', async () => {
  const { page, seen } = await open(english, '?policy=temperature&pace=max');
  await waitForScoreboard(page);
  assert.deepEqual(seen.dialogs.map((d) => d.type), ['alert', 'alert']);
  assert.equal(seen.dialogs[0].message, 'ВСЕ!');
  assert.match(seen.dialogs[1].message, /^Результат:\nРазность атомов 274\nРазность температур 2586\.41886711121\n$/);
  const state = await page.evaluate(() => ({
    call: window.kordunPage.call, fingerprint: window.kordunPage.fingerprint, language: document.documentElement.lang,
    rows: [...document.querySelectorAll('#scoreboard-rows tr')].map((row) => row.textContent),
    hidden: document.getElementById('scoreboard').hidden,
  }));
  assert.equal(state.call, CallsPerRun);
  assert.equal(state.fingerprint, 'bbc295dd8f5aa495');  // demon run --policy temperature's final block
  assert.equal(state.language, 'en');
  assert.equal(state.hidden, false);
  assert.equal(state.rows.length, 5);
  assert.ok(state.rows.some((row) => row.includes('this run') && row.includes('274')), state.rows.join(' | '));
  await assertIdle(page, 'a finished page');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a Russian browser: the page in Russian, the report with a comma', async () => {
  const { page, seen } = await open(russian, '?policy=temperature&pace=max', { locale: 'ru-RU' });
  await waitForScoreboard(page);
  assert.equal(seen.dialogs[0].message, 'ВСЕ!');
  assert.match(seen.dialogs[1].message, /Разность температур 2586,41886711121\n$/);
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'ru');
  assert.equal(await page.$eval('h1', (h) => h.textContent), 'Демон Максвелла');
  // demon's own reasons come in the browser's language too.
  await page.type('#policy-text', 'fixed:300');
  await page.keyboard.press('Enter');
  assert.match(await page.$eval('#error', (element) => element.textContent),
    /^Этого демона нельзя использовать: .*300.* вне диапазона: полуширина дверцы 0\.\.255/);
  // The switch takes the page to English; the report stays the library's.
  await page.select('#language', 'en');
  assert.equal(await page.$eval('h1', (h) => h.textContent), "Maxwell's demon");
  assert.deepEqual(seen.errors, []);
  await page.close();
});

// The colour of the chamber's canvas at the partition's centre (y = 50).
const doorPixel = (page) => page.$eval('#chamber', (canvas) => {
  const wall = Math.max(2, Math.round(canvas.width / 160));
  const scale = (canvas.width - 2 * wall) / 200;
  const pixel = canvas.getContext('2d').getImageData(Math.round(wall + 100 * scale), Math.round(canvas.height - wall - 40 * scale), 1, 1).data;
  return [pixel[0], pixel[1], pixel[2]];
});

test('a person: the run waits for the door; holding Space opens it and lets atoms through', async () => {
  const { page, seen } = await open(english, '?pace=60');
  const ready = await page.evaluate(() => ({ state: window.kordunPage.state, hint: document.getElementById('hint').textContent }));
  assert.equal(ready.state, 'ready');
  assert.equal(ready.hint, 'Hold Space, or press and hold on the chamber, to open the door');
  await assertIdle(page, 'a waiting page');
  assert.equal(await page.evaluate(() => window.kordunPage.call), 0);

  const shut = await doorPixel(page);
  await page.keyboard.down('Space');
  await page.waitForFunction(() => window.kordunPage.call >= 60, { timeout: 30000 });
  const open_ = await doorPixel(page);
  await page.keyboard.up('Space');
  await page.click('#play');  // pause
  const run = await page.evaluate(() => ({ doors: window.kordunPage.rows.map((row) => row.door),
    left: window.kordunPage.series.left, state: window.kordunPage.state, drawnDoor: window.kordunPage.drawnDoor }));
  assert.equal(run.state, 'paused');
  assert.equal(run.drawnDoor, 0);
  assert.deepEqual(shut, [150, 150, 168], 'the shut door leaf');
  assert.notDeepEqual(open_, shut, 'the drawn door opened');
  assert.ok(run.doors.slice(0, 60).every((door) => door === 10), `doors ${run.doors.slice(0, 60)}`);

  // The same calls with the door shut, in the module itself.
  const kordun = await loadKordun((await import(pathToFileURL(modulePath()).href)).default);
  const block = kordun.begin();
  const closedLeft = [];
  for (let call = 1; call <= run.doors.length; ++call) {
    kordun.step(0);
    closedLeft.push(block.leftAtoms);
  }
  assert.notDeepEqual(run.left.slice(1), closedLeft, 'atoms crossed that a shut door turns back');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('every control has a name and is reached by Tab', async () => {
  const { page, seen } = await open(english, '');
  const unnamed = await page.evaluate(() => [...document.querySelectorAll('button, select, input, canvas[tabindex]')]
    .filter((element) => !element.closest('[hidden]'))
    .filter((element) => !(element.labels?.length > 0 || element.getAttribute('aria-label') || element.textContent.trim()))
    .map((element) => element.id));
  assert.deepEqual(unnamed, []);
  const reached = new Set();
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Tab');
    reached.add(await page.evaluate(() => document.activeElement?.id));
  }
  for (const id of ['language', 'chamber', 'player', 'door-width', 'pace', 'play', 'step', 'restart'])
    assert.ok(reached.has(id), `${id} is not reached by Tab`);
  // The keyboard alone plays: Enter on Play, then Space holds the door.
  await page.focus('#play');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.kordunPage.call >= 3);
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.$eval('#door-width-value', (output) => output.textContent), '11');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

// The desktop in the dark scheme, the phones in the light one.
for (const [width, height, scheme, language] of [[1280, 800, 'dark', 'en'], [375, 667, 'light', 'en'],
  [360, 640, 'light', 'ru']]) {
  test(`at ${width}x${height} (${scheme}, ${language}) no two controls overlap and nothing runs off the side`, async () => {
    const { page, seen } = await open(english, `?policy=temperature&pace=max&lang=${language}`, { width, height, scheme });
    await waitForScoreboard(page);
    const layout = await page.evaluate(() => {
      const boxes = [...document.querySelectorAll('button, select, input, output, label, canvas, h1, h2, figcaption, table, #hint, #status')]
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => {
          const box = element.getBoundingClientRect();
          return { id: element.id || `${element.tagName.toLowerCase()}:${element.textContent.trim().slice(0, 20)}`,
            element, box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom } };
        });
      const overlaps = [];
      for (let i = 0; i < boxes.length; ++i) for (let j = i + 1; j < boxes.length; ++j) {
        const a = boxes[i];
        const b = boxes[j];
        // A label holds its control: only unrelated boxes count.
        if (a.element.contains(b.element) || b.element.contains(a.element)) continue;
        const across = Math.min(a.box.right, b.box.right) - Math.max(a.box.left, b.box.left);
        const down = Math.min(a.box.bottom, b.box.bottom) - Math.max(a.box.top, b.box.top);
        if (across > 0.5 && down > 0.5) overlaps.push(`${a.id} / ${b.id}`);
      }
      return { overlaps, scrollWidth: document.documentElement.scrollWidth, width: window.innerWidth };
    });
    assert.deepEqual(layout.overlaps, []);
    assert.ok(layout.scrollWidth <= layout.width, `the page is ${layout.scrollWidth} px wide in ${layout.width}`);
    await page.screenshot({ path: path.join(screenshots, `demon-${width}x${height}-${language}.png`), fullPage: true });
    assert.deepEqual(seen.errors, []);
    await page.close();
  });
}

test("a person's run, downloaded from the page, replays in demon run to the same block", async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'kordun-download-'));
  const { page, seen } = await open(english, '?pace=240');
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
  // Space on and off while the run goes, so the record holds both doors.
  await page.keyboard.down('Space');
  while (await page.evaluate(() => window.kordunPage.state !== 'finished')) {
    await pause(250);
    await page.keyboard.up('Space');
    await pause(250);
    await page.keyboard.down('Space');
  }
  await page.keyboard.up('Space');
  await waitForScoreboard(page);
  const { fingerprint, doors } = await page.evaluate(() => ({
    fingerprint: window.kordunPage.fingerprint, doors: window.kordunPage.rows.map((row) => row.door) }));
  assert.ok(doors.includes(0) && doors.includes(10), 'the run opened and shut the door');
  for (const id of ['#download-record', '#download-csv', '#download-json']) await page.click(id);
  const names = ['demon-human.doors', 'demon-human.csv', 'demon-human.json'];
  for (let i = 0; i < 100 && !names.every((name) => readdirSync(folder).includes(name)); ++i)
    await new Promise((resolve) => setTimeout(resolve, 100));
  assert.deepEqual(readdirSync(folder).sort(), [...names].sort());
  assert.equal(JSON.parse(readFileSync(path.join(folder, 'demon-human.json'), 'utf8')).final_block_fnv1a, fingerprint);
  assert.equal(readFileSync(path.join(folder, 'demon-human.csv'), 'utf8').trimEnd().split('\n').length, CallsPerRun + 2);
  const replay = path.join(folder, 'replay.json');
  execFileSync(demonProgram(), ['run', '--quiet', '--library', nativeLibrary(), '--policy',
    `script:${path.join(folder, 'demon-human.doors')}`, '--json', replay], { stdio: 'ignore' });
  assert.equal(JSON.parse(readFileSync(replay, 'utf8')).final_block_fnv1a, fingerprint);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('the mouse and a finger hold the door too; the wheel sets its width', async () => {
  const { page, seen } = await open(english, '?pace=30');
  const box = await (await page.$('#chamber')).boundingBox();
  const [x, y] = [box.x + box.width * 0.3, box.y + box.height * 0.5];
  await page.mouse.move(x, y);
  await page.mouse.wheel({ deltaY: -100 });
  await page.mouse.wheel({ deltaY: -100 });
  assert.equal(await page.$eval('#door-width-value', (output) => output.textContent), '12');
  await page.mouse.down();
  await page.waitForFunction(() => window.kordunPage.drawnDoor === 12);
  await page.waitForFunction(() => window.kordunPage.call >= 5);
  await page.mouse.up();
  await page.waitForFunction(() => window.kordunPage.rows.at(-1).door === 0);
  assert.equal(await page.evaluate(() => window.kordunPage.state), 'playing', 'the first hold started the run');
  await page.touchscreen.touchStart(x, y);
  await page.waitForFunction(() => window.kordunPage.rows.at(-1).door === 12);
  await page.touchscreen.touchEnd();
  await page.waitForFunction(() => window.kordunPage.rows.at(-1).door === 0);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('any policy typed in plays; a bad one is refused with demon run\'s reason', async () => {
  const { page, seen } = await open(english, '');
  await page.type('#policy-text', 'fixed:300');
  await page.keyboard.press('Enter');
  assert.match(await page.$eval('#error', (element) => element.textContent), /^That demon cannot be used: .*300/);
  assert.equal(await page.evaluate(() => window.kordunPage.player), 'human');
  await page.$eval('#policy-text', (input) => { input.value = ''; });
  await page.type('#policy-text', 'fixed:7');
  await page.click('#policy-use');
  assert.equal(await page.$eval('#error', (element) => element.textContent), '');
  assert.equal(await page.$eval('#player', (menu) => menu.value), 'fixed:7');
  await page.click('#step');
  await page.click('#step');
  assert.deepEqual(await page.evaluate(() => window.kordunPage.rows.map((row) => row.door)), [7, 7]);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('choosing to play from the menu leaves Space to the door', async () => {
  const { page, seen } = await open(english, '?policy=closed');
  await page.waitForFunction(() => window.kordunPage.call > 0);
  await page.focus('#player');
  await page.select('#player', 'human');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'chamber');
  assert.equal(await page.evaluate(() => window.kordunPage.state), 'ready');
  await page.keyboard.down('Space');
  await page.waitForFunction(() => window.kordunPage.call >= 3);
  await page.keyboard.up('Space');
  assert.equal(await page.evaluate(() => window.kordunPage.rows[0].door), 10);
  assert.deepEqual(seen.errors, []);
  await page.close();
});
