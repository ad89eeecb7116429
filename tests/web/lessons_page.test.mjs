// The lesson in a real browser (Debian's chromium, headless, from file://):
// the first-visit card once and again from Help, the keyboard help against
// the keys the page really handles, a person's run shared by link and
// replayed to the same block, a damaged link refused, the challenges judged
// at the end of a run, the live region's rate, sound and projector mode
// remembered, the worksheet on paper, and axe-core with every panel open.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { shareFragment } from '../../web/share_link.mjs';
import { launch } from './chromium.mjs';
import { pagePath, root } from './paths.mjs';

const screenshots = process.env.KORDUN_SCREENSHOTS || path.join(root, 'build/web-test/screenshots');
const pageUrl = (rest = '') => pathToFileURL(pagePath()).href + rest;
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => {
  browser = await launch('en-US');
  mkdirSync(screenshots, { recursive: true });
});
after(async () => { await browser?.close(); });

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Every test gets a browser profile of its own, as a new student's would be.
async function open(rest = '', { context = null, width = 1280, height = 800, dismissed = true } = {}) {
  const own = context ?? await browser.createBrowserContext();
  const page = await own.newPage();
  const seen = { dialogs: [], errors: [] };
  page.on('dialog', async (dialog) => { seen.dialogs.push(dialog.message()); await dialog.accept(); });
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', (error) => seen.errors.push(error.message));
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) seen.errors.push(`network request: ${request.url()}`);
  });
  if (dismissed) await page.evaluateOnNewDocument(() => {
    // Not every document may keep anything (an about:blank before the page): only the page's own.
    try { localStorage.setItem('kordun.firstVisitDismissed', 'true'); } catch { /* not the page */ }
  });
  await page.setViewport({ width, height });
  await page.goto(pageUrl(rest), { waitUntil: 'load' });
  await page.waitForFunction(() => window.kordunPage?.lessons !== undefined && window.kordunPage.state !== 'loading');
  return { page, seen, context: own };
}

const finished = (page) => page.waitForFunction(() => Array.isArray(window.kordunPage.scoreboard), { timeout: 60000 });
const dialogOpen = (page, id) => page.evaluate((which) => document.getElementById(which).open, id);

async function axeViolations(page, what) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(async () => {
    const found = await window.axe.run(document, { resultTypes: ['violations'] });
    return found.violations.map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(result, [], `axe-core with ${what}`);
}

test('the first visit shows its card once; Help opens it again', async () => {
  const { page, seen, context } = await open('', { dismissed: false });
  assert.equal(await dialogOpen(page, 'first-visit'), true, 'a newcomer meets the card');
  const card = await page.$eval('#first-visit', (element) => element.innerText);
  assert.match(card, /hold Space/);
  await page.screenshot({ path: path.join(screenshots, 'lesson-first-visit-1280x800.png') });
  await page.click('#first-visit-start');
  assert.equal(await dialogOpen(page, 'first-visit'), false);
  // The dialog's close event comes a task after the button: then Start hands the focus to the chamber.
  await page.waitForFunction(() => document.activeElement?.id === 'chamber', { timeout: 2000 });
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.kordunPage?.lessons !== undefined);
  await pause(200);
  assert.equal(await dialogOpen(page, 'first-visit'), false, 'not shown again once dismissed');
  await page.click('#help-open');
  assert.equal(await dialogOpen(page, 'first-visit'), true, 'Help reopens it');
  await page.keyboard.press('Escape');
  assert.equal(await dialogOpen(page, 'first-visit'), false, 'Esc closes it');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the keyboard help lists exactly the keys the page handles', async () => {
  const { page, seen, context } = await open();
  await page.click('#keys-open');
  assert.equal(await dialogOpen(page, 'keys-dialog'), true);
  const listed = await page.$$eval('#keys-page tr[data-codes]', (rows) => rows.flatMap((row) => row.dataset.codes.split(' ')));
  await page.keyboard.press('Escape');
  // Every key a student might try: which does the page take for itself?
  const candidates = ['Space', 'Enter', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
    'Equal', 'Minus', 'NumpadAdd', 'NumpadSubtract', 'F12',
    ...Array.from({ length: 26 }, (_, i) => `Key${String.fromCharCode(65 + i)}`), ...Array.from({ length: 10 }, (_, i) => `Digit${i}`)];
  const handled = await page.evaluate((codes) => {
    document.activeElement?.blur();
    return codes.filter((code) => {
      const event = new KeyboardEvent('keydown', { code, key: code, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      document.body.dispatchEvent(new KeyboardEvent('keyup', { code, key: code, bubbles: true, cancelable: true }));
      return event.defaultPrevented;
    });
  }, candidates);
  assert.deepEqual([...handled].sort(), [...listed].sort());
  assert.ok(listed.includes('Space'));
  const windowKeys = await page.$$eval('#keys-window kbd', (cells) => cells.map((cell) => cell.textContent));
  for (const key of ['Space', 'P', 'N', 'R', '↑ / ↓', 'mouse wheel over the chamber']) assert.ok(windowKeys.includes(key), key);
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test("a person's run, shared by link, replays in a new page to the same block; a damaged link starts nothing", async () => {
  const { page, seen, context } = await open('?pace=240');
  // The person plays: the door held and let go by turns until the run is over.
  await page.focus('#chamber');
  for (let turn = 0; !(await page.evaluate(() => window.kordunPage.state === 'finished')); ++turn) {
    assert.ok(turn < 200, 'the run ends');
    await page.keyboard.down('Space');
    await pause(40);
    await page.keyboard.up('Space');
    await pause(60);
  }
  await finished(page);
  const played = await page.evaluate(() => ({
    fingerprint: window.kordunPage.fingerprint, doors: window.kordunPage.rows.map((row) => row.door) }));
  assert.ok(played.doors.some((door) => door === 10) && played.doors.some((door) => door === 0), 'the door opened and shut');
  await page.select('#challenge-goal', 'right-hotter');
  await page.click('#share-make');
  await page.waitForFunction(() => window.kordunPage.shareLink !== undefined);
  const link = await page.evaluate(() => window.kordunPage.shareLink);
  assert.match(link, /#share=1\./);
  assert.ok(!/[?&]policy=/.test(link));

  const shared = await open(link.slice(pageUrl().length), { context });
  await finished(shared.page);
  const replayed = await shared.page.evaluate(() => ({
    fingerprint: window.kordunPage.fingerprint, player: window.kordunPage.player, goal: window.kordunPage.lessons.goal,
    doors: window.kordunPage.rows.map((row) => row.door), status: document.getElementById('share-status').textContent }));
  assert.equal(replayed.fingerprint, played.fingerprint, 'the same final block');
  assert.deepEqual(replayed.doors, played.doors);
  assert.equal(replayed.goal, 'right-hotter');
  assert.equal(replayed.player, 'script:shared.doors');
  assert.match(replayed.status, new RegExp(`same block .*${played.fingerprint}`));
  const result = await shared.page.$eval('#challenge-list', (list) => list.innerText);
  assert.match(result, /Play a whole run .* done by a person, a door record\n/);

  // One character changed in the middle of the packed doors.
  const at = link.indexOf('#share=1.') + 30;
  const damaged = link.slice(0, at) + (link[at] === 'A' ? 'B' : 'A') + link.slice(at + 1);
  const broken = await open(damaged.slice(pageUrl().length), { context });
  await pause(600);
  const state = await broken.page.evaluate(() => ({ state: window.kordunPage.state, call: window.kordunPage.call,
    error: document.getElementById('error').textContent, player: window.kordunPage.player }));
  assert.deepEqual({ state: state.state, call: state.call, player: state.player }, { state: 'ready', call: 0, player: 'human' });
  assert.match(state.error, /This shared link is damaged .*nothing was started/);

  // A goal shared on its own chooses the goal and leaves the run to the person.
  const goalOnly = await shareFragment({ challenge: 'beat-pressure' });
  const board = await open(goalOnly, { context });
  await pause(300);
  assert.deepEqual(await board.page.evaluate(() => ({ goal: window.kordunPage.lessons.goal, state: window.kordunPage.state,
    menu: document.getElementById('challenge-goal').value })), { goal: 'beat-pressure', state: 'ready', menu: 'beat-pressure' });
  assert.deepEqual([...seen.errors, ...shared.seen.errors, ...broken.seen.errors, ...board.seen.errors], []);
  await context.close();
});

test('the challenges: a demon\'s run is judged from its final block and the scoreboard marks the goal', async () => {
  const { page, seen, context } = await open('?policy=temperature&pace=max');
  await finished(page);
  const lessons = await page.evaluate(() => ({
    progress: window.kordunPage.lessons.progress,
    stored: JSON.parse(localStorage.getItem('kordun.challenges')),
    goalLine: document.querySelector('#scoreboard tfoot tr.goal-line')?.textContent,
    note: document.getElementById('open-note')?.textContent,
    result: document.getElementById('challenge-result').textContent,
    bill: ['bill-least', 'bill-record', 'bill-work', 'bill-energy'].map((id) => document.getElementById(id).textContent),
  }));
  assert.deepEqual(Object.keys(lessons.progress), ['whole-run', 'hundred', 'right-hotter']);
  assert.deepEqual(lessons.stored, lessons.progress, 'kept in the browser');
  assert.equal(lessons.progress['right-hotter'].policy, 2586.418867111206);
  assert.equal(lessons.goalLine, 'Goal: finish the run');
  assert.match(lessons.note, /open door shows \+26/);
  assert.match(lessons.result, /^Goal reached/);
  // The bill of the temperature demon's run, as lessons_logic.test.mjs works it out by hand.
  // The bill of the temperature demon's run, as lessons_logic.test.mjs works it out by hand.
  const [least, record, work, energy] = lessons.bill;
  assert.match(least, /against the mixed gas at the same energy: 171\.6 bits$/);
  assert.match(record, /: 1,956\.7 bits$/);
  assert.match(work, /: 112\.1 kT, or 1,014\.7 in the chamber's units$/);
  assert.match(energy, /E = Σ \(VX² \+ VY²\)\/2 = 9,048 .* kT = E\/N = 9\.05 /);
  // The next run offers the next goal, and the scoreboard's line follows it.
  await page.click('#restart');
  assert.equal(await page.evaluate(() => window.kordunPage.lessons.goal), 'beat-temperature');
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the live region announces at the requested rate and at the end, and the chamber keeps its name', async () => {
  const { page, seen, context } = await open('?pace=240');
  await page.click('#announce');
  await page.select('#announce-every', '250');
  await page.select('#player', 'temperature');
  await page.evaluate(() => {
    window.heard = [];
    window.otherLive = 0;
    const announcer = document.getElementById('announcer');
    // Every write, even two in one task: each replaces the region's text.
    new MutationObserver((records) => {
      for (const record of records) for (const node of record.addedNodes) window.heard.push(node.textContent);
    }).observe(announcer, { childList: true });
    const others = [...document.querySelectorAll('[aria-live], [role="status"]')].filter((element) => element !== announcer);
    for (const element of others)
      new MutationObserver(() => { window.otherLive += 1; }).observe(element, { childList: true, characterData: true, subtree: true });
    window.stageName = document.querySelector('.stage').getAttribute('aria-labelledby');
  });
  const name = () => page.evaluate(() => {
    const stage = document.querySelector('.stage');
    return document.getElementById(stage.getAttribute('aria-labelledby')).getAttribute('aria-label');
  });
  const before = await name();
  await page.click('#play');
  await finished(page);
  const heard = await page.evaluate(() => window.heard);
  assert.equal(heard.length, 4, heard.join(' | '));
  assert.match(heard[0], /^Turn 250: left \d+ atoms at [\d.]+, right \d+ atoms at [\d.]+\.$/);
  assert.match(heard[2], /^Turn 750:/);
  assert.match(heard[3], /^The run is over: left 363 atoms at 3\.66, right 637 atoms at 6\.25\.$/);
  assert.ok(await page.evaluate(() => window.otherLive) < 6, 'the other live regions speak only when the state changes');
  assert.equal(await name(), before, "the chamber's name does not change during the run");
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('sound is off by default; the toggle and projector mode are remembered', async () => {
  const { page, seen, context } = await open('?pace=max');
  assert.equal(await page.$eval('#sound', (box) => box.checked), false);
  await page.select('#player', 'temperature');
  await page.click('#play');
  await finished(page);
  assert.equal(await page.evaluate(() => window.kordunPage.lessons.sound.ticks), 0, 'silent by default');
  await page.click('#sound');
  await page.click('#projector');
  await page.click('#restart');
  await page.click('#play');
  await finished(page);
  assert.ok(await page.evaluate(() => window.kordunPage.lessons.sound.ticks) > 100, 'a tick for atoms through the door');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.kordunPage?.lessons !== undefined);
  const kept = await page.evaluate(() => ({
    sound: document.getElementById('sound').checked, projector: document.documentElement.classList.contains('projector'),
    lines: window.kordunPage.colours.line, background: window.kordunPage.colours.background }));
  // Projector mode: thicker plot lines, a black background, larger atoms (ChamberView.emphasis).
  assert.deepEqual(kept, { sound: true, projector: true, lines: 2.5, background: '#000' });
  await page.screenshot({ path: path.join(screenshots, 'lesson-projector-1280x800.png') });
  assert.deepEqual(seen.errors, []);
  await context.close();
});

test('the worksheet is what the page prints', async () => {
  const { page, context } = await open('');
  await page.emulateMediaType('print');
  const shown = await page.evaluate(() => ({
    worksheet: getComputedStyle(document.getElementById('worksheet')).display,
    layout: getComputedStyle(document.querySelector('main')).display,
    text: document.getElementById('worksheet').innerText,
  }));
  assert.equal(shown.worksheet, 'block');
  assert.equal(shown.layout, 'none');
  assert.match(shown.text, /Maxwell's demon: worksheet[\s\S]*Q4\./);
  const pdf = await page.pdf({ format: 'A4' });
  assert.ok(pdf.length > 1000);
  await context.close();
});

for (const [width, height] of [[1280, 800], [375, 667]]) {
  test(`axe-core finds nothing with every lesson panel open, at ${width}x${height}`, async () => {
    const { page, seen, context } = await open('?policy=temperature&pace=max', { width, height });
    await finished(page);
    // The scoreboard with its best possible rows planned beside the runs.
    await page.waitForFunction(() => document.querySelectorAll('#scoreboard tbody.best-rows td[title]').length === 3, { timeout: 60000 });
    await page.evaluate(() => { for (const details of document.querySelectorAll('.physics details')) details.open = true; });
    await page.click('#share-make');
    await page.waitForFunction(() => window.kordunPage.shareLink !== undefined);
    await axeViolations(page, 'the panels, the physics open and a share link made');
    await page.screenshot({ path: path.join(screenshots, `lesson-panels-${width}x${height}.png`), fullPage: true });
    for (const [button, dialog] of [['#help-open', 'first-visit'], ['#keys-open', 'keys-dialog'], ['#about-open', 'about-dialog']]) {
      await page.click(button);
      assert.equal(await dialogOpen(page, dialog), true);
      await axeViolations(page, `the ${dialog} dialog open`);
      if (dialog === 'about-dialog') {
        // The release the About box names is the project's own.
        const version = /project\(B_KORDUN VERSION ([0-9.]+)/.exec(readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8'))[1];
        assert.equal(await page.$eval('#about-version', (line) => line.textContent.split(':')[0]), `B_KORDUN ${version}`);
      }
      await page.screenshot({ path: path.join(screenshots, `lesson-${dialog}-${width}x${height}.png`) });
      await page.keyboard.press('Escape');
    }
    await page.click('#projector');
    await axeViolations(page, 'projector mode');
    await page.click('#projector');
    await page.select('#language', 'ru');
    await axeViolations(page, 'the page in Russian');
    assert.match(await page.$eval('#bill-title', (title) => title.textContent), /Информационный счёт демона/);
    assert.deepEqual(seen.errors, []);
    await context.close();
  });
}
