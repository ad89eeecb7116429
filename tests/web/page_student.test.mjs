// demon.html as a student and a teacher meet it: a bad link says what was
// wrong and starts nothing, the plots keep their contrast in both colour
// schemes, a paused run's keys do what the window's do, a phone scrolls
// past the chamber and holds the door only on a press, numbers take the
// page's own language, and no message runs out of its panel.
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { text } from '../../web/i18n.mjs';
import { launch, open, pause, waitForScoreboard } from './browser.mjs';

let browser;
before(async () => { browser = await launch('en-US'); });
after(async () => { await browser?.close(); });

const state = (page) => page.evaluate(() => ({
  state: window.kordunPage.state, call: window.kordunPage.call, player: window.kordunPage.player,
  pace: document.getElementById('pace').value, hint: document.getElementById('hint').textContent,
  error: document.getElementById('error').textContent, notice: document.getElementById('notice').textContent,
  errorChildren: document.getElementById('error').children.length,
  errorShown: document.getElementById('error').getBoundingClientRect().height > 0,
}));

const longValue = 'x'.repeat(100000);
for (const [value, named] of [
  ['temprature', 'temprature'], ['nonsense', 'nonsense'], ['fixed:300', '300'], ['planner:temperature', 'planning demon'],
  ['random:99999999999', '99999999999'], ['<b>bold</b><img src=x onerror=alert(1)>', '<b>bold</b>'],
  [longValue, 'x'.repeat(40)],
]) {
  test(`a link with policy=${value.slice(0, 30)}: a message names it, nothing starts`, async () => {
    const { page, seen } = await open(browser, `?policy=${encodeURIComponent(value)}&pace=max`);
    await pause(400);
    const now = await state(page);
    assert.equal(now.state, 'ready');
    assert.equal(now.call, 0);
    assert.equal(now.player, 'human');
    assert.ok(now.errorShown, 'the message is shown');
    assert.match(now.error, /policy=/);
    assert.ok(now.error.includes(named), now.error);
    assert.ok(now.error.length < 600, `the message is ${now.error.length} characters long`);
    assert.equal(now.errorChildren, 0, 'the value is shown as text, not markup');
    assert.deepEqual(seen.dialogs, []);
    assert.deepEqual(seen.errors, []);
    await page.close();
  });
}

test('a link\'s pace: any sane number is taken, anything else is said and replaced', async () => {
  for (const [value, pace, refused] of [['1', '1', false], ['100', '100', false], ['-1', '30', true], ['0', '30', true],
    ['abc', '30', true], ['1000000000', '30', true]]) {
    const { page, seen } = await open(browser, `?policy=closed&pace=${value}`);
    const now = await state(page);
    assert.equal(now.pace, pace, value);
    assert.equal(now.error, '', value);
    if (refused) assert.match(now.notice, new RegExp(`pace=“${value}”.* 30 turns per second`), value);
    else assert.equal(now.notice, '', value);
    assert.deepEqual(seen.errors, []);
    await page.close();
  }
});

// WCAG's contrast of two [r, g, b] colours.
function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, b_] = rgb.map((value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b_;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

for (const scheme of ['light', 'dark']) {
  test(`the ${scheme} scheme: every plot line, outline and label keeps 3:1 against the plot`, async () => {
    const { page, seen } = await open(browser, '?policy=temperature&pace=max', { scheme });
    await waitForScoreboard(page);
    const drawn = await page.evaluate(() => {
      const rgb = (colour) => {
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 1;
        const context = canvas.getContext('2d');
        context.fillStyle = colour;
        context.fillRect(0, 0, 1, 1);
        return [...context.getImageData(0, 0, 1, 1).data.slice(0, 3)];
      };
      const colours = Object.fromEntries(Object.entries(window.kordunPage.colours).map(([name, value]) => [name, rgb(value)]));
      const pixel = (id, x, y) => [...document.getElementById(id).getContext('2d').getImageData(x, y, 1, 1).data.slice(0, 3)];
      // The counts plot's frame, left edge, a tenth of the way down: no line of the run comes near it.
      const counts = document.getElementById('plot-counts');
      const ratio = window.devicePixelRatio || 1;
      const top = Math.round(6 * ratio);
      const bottom = counts.height - Math.round(16 * ratio);
      const frame = pixel('plot-counts', Math.round(40 * ratio), Math.round(top + (bottom - top) / 10));
      const background = pixel('plot-counts', 1, 1);
      // The start's outline: some pixel of a histogram is drawn in its colour.
      const histogram = document.getElementById('histogram-left');
      const data = histogram.getContext('2d').getImageData(0, 0, histogram.width, histogram.height).data;
      let outline = false;
      for (let i = 0; i < data.length && !outline; i += 4)
        outline = data[i] === colours.start[0] && data[i + 1] === colours.start[1] && data[i + 2] === colours.start[2];
      return { colours, frame, background, outline };
    });
    const { colours } = drawn;
    assert.deepEqual(drawn.background, colours.background, 'the plots are drawn on the plot background');
    assert.deepEqual(drawn.frame, colours.frame, 'the frame is drawn in the frame colour');
    assert.ok(drawn.outline, 'the start outline is drawn in its colour');
    for (const name of ['frame', 'start', 'left', 'right', 'entropy', 'door', 'text'])
      assert.ok(contrast(colours[name], colours.background) >= 3, `${name} ${colours[name]} on ${colours.background}: ${contrast(colours[name], colours.background).toFixed(2)}`);
    assert.deepEqual(seen.errors, []);
    await page.close();
  });
}

test("a person's paused run: the hint says what Space does; P, N and R do what the window's do", async () => {
  const { page, seen } = await open(browser, '?pace=60');
  const keys = await page.$eval('#keys', (element) => element.textContent);
  for (const key of ['Space', 'P ', 'N ', 'R ']) assert.ok(keys.includes(key), keys);
  // A panel of the page may follow the run's states.
  await page.evaluate(() => {
    window.states = [];
    document.addEventListener('kordun:state', (event) => window.states.push(event.detail.state));
  });
  await page.focus('#chamber');
  await page.keyboard.press('KeyP');
  await page.waitForFunction(() => window.kordunPage.call >= 3);
  await page.keyboard.press('KeyP');
  let now = await state(page);
  assert.equal(now.state, 'paused');
  assert.equal(now.hint, text('en', 'hintPaused'));
  // Paused, Space shows the door and makes no call, as the hint says.
  const calls = now.call;
  await page.keyboard.down('Space');
  await pause(400);
  assert.equal((await state(page)).call, calls);
  assert.equal(await page.evaluate(() => window.kordunPage.drawnDoor), 10);
  // N makes one call, with the door as it is held.
  await page.keyboard.press('KeyN');
  await page.keyboard.up('Space');
  await page.keyboard.press('KeyN');
  const doors = await page.evaluate(() => window.kordunPage.rows.map((row) => row.door));
  assert.equal(doors.length, calls + 2);
  assert.deepEqual(doors.slice(-2), [10, 0]);
  assert.equal((await state(page)).state, 'paused');
  // P plays on; R starts again and waits, as a person's run does.
  await page.keyboard.press('KeyP');
  await page.waitForFunction((made) => window.kordunPage.call > made + 3, {}, calls + 2);
  await page.keyboard.press('KeyR');
  now = await state(page);
  assert.equal(now.state, 'ready');
  assert.equal(now.call, 0);
  assert.deepEqual(await page.evaluate(() => window.states), ['playing', 'paused', 'playing', 'ready']);
  // In a text field the letters are letters.
  await page.focus('#policy-text');
  await page.keyboard.type('pnr');
  assert.equal((await state(page)).state, 'ready');
  assert.equal(await page.$eval('#policy-text', (input) => input.value), 'pnr');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a phone: a swipe on the chamber scrolls and makes no call; a press and hold opens the door', async () => {
  const { page, seen } = await open(browser, '?pace=60', { width: 375, height: 667, touch: true });
  assert.equal((await state(page)).hint, text('en', 'hintHumanTouch'));
  const box = await (await page.$('#chamber')).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 10; ++i) await page.touchscreen.touchMove(x, y - 30 * i);
  await page.touchscreen.touchEnd();
  await pause(500);
  const scrolled = await page.evaluate(() => window.scrollY);
  assert.ok(scrolled > 100, `the page scrolled ${scrolled} px`);
  let now = await state(page);
  assert.equal(now.state, 'ready');
  assert.equal(now.call, 0);
  await page.evaluate(() => window.scrollTo(0, 0));
  await pause(100);
  await page.touchscreen.touchStart(x, y);
  await page.waitForFunction(() => window.kordunPage.call >= 5, { timeout: 10000 });
  assert.equal(await page.evaluate(() => window.kordunPage.drawnDoor), 10);
  await page.touchscreen.touchEnd();
  await page.waitForFunction(() => window.kordunPage.rows.at(-1).door === 0);
  now = await state(page);
  assert.equal(now.state, 'playing');
  assert.ok(await page.evaluate(() => window.kordunPage.rows.some((row) => row.door === 10)));
  // The partition, door and all, is at least four CSS pixels wide on the phone.
  const partition = await page.$eval('#chamber', (canvas) => {
    const row = canvas.getContext('2d').getImageData(0, Math.round(canvas.height * 0.1), canvas.width, 1).data;
    let width = 0;
    for (let i = 0; i < row.length; i += 4) if (row[i] === 222 && row[i + 1] === 222 && row[i + 2] === 222) ++width;
    const wall = Math.max(2, Math.round(canvas.width / 160));
    return (width - 2 * wall) / window.devicePixelRatio;
  });
  assert.ok(partition >= 4, `the partition is ${partition} CSS px wide`);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a phone: the end of a run brings the scoreboard into view', async () => {
  const { page, seen } = await open(browser, '?policy=temperature&pace=max', { width: 375, height: 667, touch: true });
  await waitForScoreboard(page);
  await page.waitForFunction(() => {
    const box = document.getElementById('scoreboard').getBoundingClientRect();
    return box.top < window.innerHeight && box.bottom > 0;
  }, { timeout: 5000 });
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test("a Russian page in an English browser: the ledger and the plots' numbers take a comma", async () => {
  const { page, seen } = await open(browser, '?policy=temperature&pace=max&lang=ru');
  await waitForScoreboard(page);
  const shown = await page.evaluate(() => ({
    change: document.getElementById('ledger-change').textContent, bits: document.getElementById('ledger-bits').textContent,
    legend: document.getElementById('legend').textContent,
    rows: [...document.querySelectorAll('#scoreboard-rows td')].map((cell) => cell.textContent),
  }));
  assert.match(shown.change, /−?-?118,601$/);
  assert.match(shown.bits, /171,1 бит/);
  assert.match(shown.legend, /0,2.*10,2/s);
  assert.ok(shown.rows.some((cell) => /^\d \d{3},\d$/.test(cell.replace(/\s/g, ' '))), shown.rows.join(' | '));
  for (const value of [shown.change, shown.bits, shown.legend, ...shown.rows]) assert.doesNotMatch(value, /\d\.\d/, value);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

// A message fits its panel, and the page its 360 px.
async function assertFits(page, what) {
  const fit = await page.evaluate(() => {
    const panel = document.getElementById('error').closest('section').getBoundingClientRect();
    const boxes = ['error', 'notice'].map((id) => document.getElementById(id).getBoundingClientRect());
    return { inside: boxes.every((box) => box.left >= panel.left - 0.5 && box.right <= panel.right + 0.5),
      width: document.documentElement.scrollWidth, message: document.getElementById('error').textContent + document.getElementById('notice').textContent };
  });
  assert.ok(fit.inside, `${what}: the message runs out of its panel`);
  assert.ok(fit.width <= 360, `${what}: the page is ${fit.width} px wide`);
  assert.ok(fit.message.length > 0 && fit.message.length < 800, `${what}: "${fit.message.slice(0, 100)}"`);
  return fit.message;
}

test('at 360 px long, binary and empty inputs are refused or warned of, and the message fits its panel', async () => {
  const { page, seen } = await open(browser, '', { width: 360, height: 640 });
  const typed = async (value) => {
    await page.$eval('#policy-text', (input, written) => { input.value = written; }, value);
    await page.click('#policy-use');
    return page.$eval('#error', (element) => element.textContent);
  };
  assert.match(await typed(`fixed:${'9'.repeat(5000)}`), /fixed:9{30}/);
  await assertFits(page, 'a 5000-digit door');
  assert.match(await typed('\u0001\u0002\u00ff\ufffe binary'), /no demon called/);
  await assertFits(page, 'binary');
  assert.equal(await typed(''), text('en', 'typeSomething'));
  await assertFits(page, 'blank');
  assert.match(await typed('script:good.doors'), /from a file/);
  await assertFits(page, 'script: typed');

  const folder = mkdtempSync(path.join(tmpdir(), 'kordun-inputs-'));
  const file = (name, content) => {
    writeFileSync(path.join(folder, name), content);
    return path.join(folder, name);
  };
  // Cancelling the file chooser leaves the menu on who plays.
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.select('#player', 'script')]);
  await chooser.cancel();
  assert.equal(await page.$eval('#player', (menu) => menu.value), 'human');
  await page.select('#player', 'script');
  const input = await page.$('#script-file');
  for (const [name, content, kind, expected] of [
    ['long.doors', `${'7'.repeat(5000)}\n`, 'error', /line 1: .*\(5000 bytes\)/],
    ['binary.doors', Buffer.from([0x31, 0x0a, 0x00, 0xff, 0xfe, 0x0a]), 'error', /not text/],
    ['empty.doors', '', 'notice', /holds no door/],
    ['comments.doors', '# only a comment\n\n# and another\n', 'notice', /holds no door/],
    ['many.doors', '5\n'.repeat(2000), 'notice', /2000 doors.*1000 are not played/],
  ]) {
    await page.evaluate(() => { for (const id of ['error', 'notice']) document.getElementById(id).textContent = ''; });
    await input.uploadFile(file(name, content));
    await page.waitForFunction((which) => document.getElementById(which).textContent !== '', {}, kind);
    const message = await assertFits(page, name);
    assert.match(message, expected, name);
    if (kind === 'notice') assert.equal(await page.evaluate(() => window.kordunPage.player), `script:${name}`);
  }
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('the scoreboard ranks by the goal chosen, marks its column, and explains the closed door and the report', async () => {
  const { page, seen } = await open(browser, '?policy=temperature&pace=max');
  await waitForScoreboard(page);
  const board = () => page.evaluate(() => ({
    order: [...document.querySelectorAll('#scoreboard-rows tr')].map((row) => row.cells[1].textContent),
    marked: [...document.querySelectorAll('#scoreboard th[aria-sort]')].map((th) => th.dataset.goal),
    closed: document.getElementById('closed-note').textContent,
    report: document.getElementById('report-words').hidden ? null : document.getElementById('report-words').textContent,
  }));
  let now = await board();
  assert.deepEqual(now.marked, ['temperature']);
  assert.ok(now.order.indexOf('temperature demon') < now.order.indexOf('pressure demon'), now.order.join(' | '));
  assert.match(now.closed, /-16 atoms and a temperature difference of 35/);
  assert.match(now.report, /“ВСЕ!”: that is all/);
  assert.match(now.report, /temperature difference is 2,586\.42, .*times 1000/);
  for (const [goal, first] of [['entropy', 'pressure demon'], ['atoms', 'pressure demon'], ['temperature', 'temperature demon']]) {
    await page.select('#goal', goal);
    now = await board();
    assert.deepEqual(now.marked, [goal]);
    assert.equal(now.order[0], first, goal);
  }
  // The built-in demons are named in words, in both languages; the syntax is for the typed field.
  for (const language of ['en', 'ru']) {
    await page.select('#language', language);
    const names = await page.$$eval('#player option', (options) => options.map((option) => option.textContent));
    for (const name of names) assert.doesNotMatch(name, /^(fixed|alternate|random):|\d,\d/, `${language}: ${name}`);
  }
  assert.equal(await page.evaluate(() => document.getElementById('report-words').hidden), true, 'a Russian page reads the report itself');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a bad link on a Russian page: the message is Russian, the value as given', async () => {
  for (const [value, expected] of [['nonsense', /^Ссылка просит policy=«nonsense».*демона «nonsense» нет/],
    ['random:abc', /^Ссылка просит policy=«random:abc».*целое число от 0 до 4294967295/]]) {
    const { page, seen } = await open(browser, `?policy=${value}&lang=ru`);
    const now = await state(page);
    assert.match(now.error, expected);
    assert.doesNotMatch(now.error, /unknown|policy '|must be/);
    assert.equal(now.state, 'ready');
    assert.deepEqual(seen.errors, []);
    await page.close();
  }
});
