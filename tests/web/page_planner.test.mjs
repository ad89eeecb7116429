// The page's "best possible" rows in chromium, on demon.html opened from
// disk: planned in the page's Worker with the native demon's figures from
// the layout once a run plays, and from the next turn when the person
// hands over (B) after 500 calls of the temperature demon, the planner then
// playing its plan; the page's own thread runs no long task (over 50 ms)
// while it plans; B before the first turn plays at once, and Play calls a
// hand-over off; Stop, and a pause, end a planning and its Worker, and
// "Plan now" takes it up; an idle page keeps no Worker; both languages.
// A finished run's scoreboard shows the rows beside its runs, the layout's
// and a hand-over's, with the native demon's figures, planned after the
// end without a long task and kept, so a finished page does no work.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { GoalKeys } from '../../web/best_possible.mjs';
import { numberText, text } from '../../web/i18n.mjs';
import { GOALS } from '../../web/planner.mjs';
import { assertIdle, launch, open, pause, waitForScoreboard } from './browser.mjs';
import { assertSameAsNative, nativePlan, temperatureDemonPrefix } from './native_planner.mjs';

let browser;
before(async () => { browser = await launch('en-US'); });
after(async () => { await browser?.close(); });

// Long tasks of the page's own thread from now on, kept in the page.
const watchLongTasks = (page) => page.evaluate(() => {
  window.longTasks = [];
  new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) =>
    ({ start: entry.startTime, duration: entry.duration })))).observe({ type: 'longtask' });
});

// The rows' state, with each plan's doors as a plain list.
const rows = (page) => page.evaluate(() => {
  const best = window.kordunPage.bestPossible;
  const plans = Object.fromEntries(Object.entries(best.plans).map(([goal, plan]) => [goal, { ...plan, doors: Array.from(plan.doors) }]));
  return { ...best, plans, heading: document.getElementById('best-heading').textContent,
    cells: [...document.querySelectorAll('#best-rows tr')].map((row) => [...row.cells].map((cell) => cell.textContent)) };
});

const done = (page, from) => page.waitForFunction((from) => {
  const best = window.kordunPage.bestPossible;
  return best.from === from && best.status === 'done';
}, { timeout: 60000 }, from);

// Long tasks that began while the rows were planned.
const longTasksWhilePlanning = (page) => page.evaluate(() => {
  const { started, done } = window.kordunPage.bestPossible.timing;
  return window.longTasks.filter((task) => task.start >= started && task.start <= done);
});

// A page that played 800 calls of random doors by N and then handed over
// with the button: a report that is not proven in its budget from there.
async function handOverLate(search) {
  const opened = await open(browser, search);
  await opened.page.type('#policy-text', 'random:42');
  await opened.page.click('#policy-use');
  await opened.page.evaluate(() => { for (let call = 0; call < 800; ++call) document.getElementById('step').click(); });
  await opened.page.click('#hand-over');
  return opened;
}

// The scoreboard's best possible rows: each row group's heading and its rows' cells by goal.
const scoreboardBest = (page) => page.evaluate(() => [...document.querySelectorAll('#scoreboard tbody.best-rows')].map((body) => ({
  heading: body.rows[0].textContent,
  rows: Object.fromEntries([...body.rows].slice(1).map((row) => [row.dataset.goal, [...row.cells].map((cell) => cell.textContent)])),
})));

// A scoreboard row of the best possible against the native demon's run for
// the same state: the figure in its goal's own column (atoms right − left,
// or the report's temperature difference), the gas's ΔS/k at its end, and
// "proven best", or "best found" with the bound; no rank.
function assertScoreboardRow(cells, goal, native, language = 'en') {
  const digits = goal === 'pressure' ? 0 : 2;
  const name = text(language, GoalKeys[goal]);
  const who = native.how.startsWith('optimum not proven')
    ? text(language, 'scoreBestFound', { goal: name, proof: text(language, 'bestFound'), bound: numberText(language, Number(native.bound), digits) })
    : text(language, 'scoreBestProven', { goal: name, proof: text(language, 'bestProven') });
  assert.equal(cells.length, 5, native.line);
  assert.equal(cells[1], who, native.line);
  assert.equal(cells[goal === 'pressure' ? 2 : 3], numberText(language, Number(native.value), digits), native.line);
  assert.equal(cells[4], numberText(language, native.entropyChange, 2), native.line);
  assert.equal(cells[0], '', native.line);
}

// A plan's figures as the scoreboard's row shows them.
const planCells = (plan, language = 'en') => [numberText(language, plan.figures.rightAtoms - plan.figures.leftAtoms, 0),
  numberText(language, Math.abs(plan.figures.rightTemperature - plan.figures.leftTemperature) * 1000, 2)];

function assertRowsShown(now, language) {
  for (const [index, goal] of ['report', 'pressure', 'temperature'].entries()) {
    const cells = now.cells[index];
    assert.equal(cells.length, 5);
    assert.equal(cells[4], text(language, now.plans[goal].proven ? 'bestProven' : 'bestFound'), `${goal}: ${cells}`);
    assert.ok(cells.slice(1, 4).every((cell) => /\d/.test(cell)), `${goal}: ${cells}`);
  }
}

test('once a run plays, the layout\'s three optima are proven in the Worker with the native demon\'s figures', async () => {
  const { page, seen } = await open(browser, '');
  const waiting = await rows(page);
  assert.equal(waiting.status, 'waiting');
  assert.equal(waiting.plannings, 0, 'a run waiting for its person plans nothing');
  assert.equal(page.workers().length, 0);
  await watchLongTasks(page);
  await page.click('#play');
  await done(page, 1);
  const now = await rows(page);
  assert.equal(now.heading, text('en', 'bestHeading'));
  for (const goal of GOALS) {
    assert.equal(now.plans[goal].proven, true, goal);
    assertSameAsNative(now.plans[goal], nativePlan(['--policy', `planner:${goal}`]));
  }
  assertRowsShown(now, 'en');
  assert.deepEqual(await longTasksWhilePlanning(page), []);
  // Planned, paused: no Worker is kept and nothing is drawn.
  await page.click('#play');
  await page.waitForFunction(() => window.kordunPage.state === 'paused');
  await pause(200);
  assert.equal(page.workers().length, 0, 'the Worker ended once nothing was left to plan');
  await assertIdle(page, 'a paused page with its rows planned');
  // A new run keeps the layout's rows: nothing is planned again.
  await page.click('#restart');
  await page.click('#play');
  await pause(300);
  assert.equal((await rows(page)).plannings, 3);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('after 500 calls of the temperature demon, B hands over: the report\'s plan plays, and every row is the native demon\'s', async () => {
  const { doors, script } = temperatureDemonPrefix(500);
  const { page, seen } = await open(browser, '?pace=5');
  await page.select('#player', 'temperature');
  await page.evaluate(() => { for (let call = 0; call < 500; ++call) document.getElementById('step').click(); });
  assert.deepEqual(await page.evaluate(() => window.kordunPage.rows.map((row) => row.door)), doors);
  await watchLongTasks(page);
  await page.focus('#chamber');
  await page.keyboard.press('KeyB');
  await page.waitForFunction(() => window.kordunPage.takeOver !== null, { timeout: 30000 });
  await done(page, 501);
  const now = await rows(page);
  assert.equal(now.heading, text('en', 'bestHeadingFrom', { call: 501 }));
  for (const goal of GOALS) assertSameAsNative(now.plans[goal], nativePlan(['--policy', `script:${script}`, '--then', `planner:${goal}`]));
  assertRowsShown(now, 'en');
  assert.deepEqual(await longTasksWhilePlanning(page), []);
  // The planner plays its report plan from turn 501 on.
  await page.waitForFunction(() => window.kordunPage.call >= 505, { timeout: 30000 });
  const played = await page.evaluate(() => window.kordunPage.rows.slice(500).map((row) => row.door));
  assert.deepEqual(played, now.plans.report.doors.slice(0, played.length));
  assert.equal(await page.evaluate(() => document.getElementById('hand-over').disabled), true);
  // Played out, the scoreboard shows the layout's rows (planned once the run
  // is over) and those from turn 501, as the command line gives them.
  await page.select('#pace', 'Infinity');
  await waitForScoreboard(page);
  await page.waitForFunction(() => document.querySelectorAll('#scoreboard tbody.best-rows td[title]').length === 6, { timeout: 60000 });
  const [layout, handedOver] = await scoreboardBest(page);
  assert.equal(layout.heading, text('en', 'bestHeading'));
  assert.equal(handedOver.heading, text('en', 'bestHeadingFrom', { call: 501 }));
  for (const goal of GOALS) {
    assertScoreboardRow(layout.rows[goal], goal, nativePlan(['--policy', `planner:${goal}`]));
    assertScoreboardRow(handedOver.rows[goal], goal, nativePlan(['--policy', `script:${script}`, '--then', `planner:${goal}`]));
    assert.deepEqual(handedOver.rows[goal].slice(2, 4), planCells(now.plans[goal]), goal);
  }
  assert.equal(await page.evaluate(() => window.kordunPage.bestPossible.status), 'done');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('B before the first turn plays the layout\'s report plan at once; Play during a hand-over calls it off', async () => {
  const { page, seen } = await open(browser, '?pace=5');
  await page.click('#play');
  await done(page, 1);
  await page.click('#restart');
  await page.focus('#chamber');
  await page.keyboard.press('KeyB');
  const takenOver = await page.evaluate(() => ({ state: window.kordunPage.state, from: window.kordunPage.takeOver?.from,
    plannings: window.kordunPage.bestPossible.plannings, hint: document.getElementById('hint').textContent }));
  assert.deepEqual(takenOver, { state: 'playing', from: 1, plannings: 3, hint: text('en', 'watching', { player: text('en', 'plannerName') }) });
  await page.waitForFunction(() => window.kordunPage.call >= 3);
  const { played, report } = await page.evaluate(() => ({ played: window.kordunPage.rows.map((row) => row.door),
    report: Array.from(window.kordunPage.bestPossible.plans.report.doors) }));
  assert.deepEqual(played, report.slice(0, played.length));
  await page.close();

  const late = await handOverLate('');
  await late.page.waitForFunction(() => window.kordunPage.bestPossible.handingOver);
  await late.page.focus('#chamber');
  await late.page.keyboard.press('KeyP');
  const now = await rows(late.page);
  assert.equal(now.handingOver, false);
  assert.equal(now.from, 1, 'the rows are the layout\'s again');
  await late.page.waitForFunction(() => window.kordunPage.call > 800);
  assert.equal(await late.page.evaluate(() => window.kordunPage.takeOver), null, 'the run is the policy\'s still');
  assert.deepEqual([...seen.errors, ...late.seen.errors], []);
  await late.page.close();
});

test('Stop ends a hand-over\'s planning and its Worker; the run stays where it was, the person\'s', async () => {
  const { page, seen } = await handOverLate('');
  await page.waitForFunction(() => window.kordunPage.bestPossible.planning === 'report');
  await pause(500);
  assert.equal(page.workers().length, 1);
  assert.equal(await page.$eval('#best-status', (element) => element.textContent), text('en', 'bestHandingOver', { call: 801 }));
  await page.click('#best-stop');
  const now = await rows(page);
  assert.equal(now.status, 'stopped');
  assert.equal(now.planning, null);
  assert.equal(now.handingOver, false);
  assert.equal(now.from, 1, 'the rows are the layout\'s again');
  const run = await page.evaluate(() => ({ state: window.kordunPage.state, call: window.kordunPage.call, takeOver: window.kordunPage.takeOver }));
  assert.deepEqual(run, { state: 'paused', call: 800, takeOver: null });
  // Chromium ends a Worker that is busy computing about 2 s after
  // terminate() (its forcible termination delay); the page is done with it
  // at once.
  const stoppedAt = Date.now();
  while (page.workers().length > 0 && Date.now() - stoppedAt < 4000) await pause(100);
  assert.equal(page.workers().length, 0, 'the Worker was ended');
  assert.equal(await page.$eval('#best-stop', (element) => element.textContent), text('en', 'planAgain'));
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a pause ends the planning under way and its Worker; "Plan now" plans the rest while the run stays paused', async () => {
  const { page, seen } = await handOverLate('?pace=5');
  await page.waitForFunction(() => window.kordunPage.takeOver !== null && window.kordunPage.bestPossible.planning !== null,
    { timeout: 30000 });
  await page.click('#play');
  const paused = await rows(page);
  assert.equal(paused.status, 'suspended');
  assert.equal(paused.planning, null);
  assert.equal(await page.$eval('#best-stop', (element) => element.textContent), text('en', 'planNow'));
  const call = await page.evaluate(() => window.kordunPage.call);
  const stoppedAt = Date.now();
  while (page.workers().length > 0 && Date.now() - stoppedAt < 4000) await pause(100);
  assert.equal(page.workers().length, 0, 'a paused page keeps no Worker');
  assert.equal((await rows(page)).plannings, paused.plannings, 'nothing was planned since');
  await page.click('#best-stop');
  await done(page, 801);
  const now = await rows(page);
  assert.equal(now.plannings, paused.plannings + Object.keys(now.plans).length - Object.keys(paused.plans).length);
  assertRowsShown(now, 'en');
  // From there no goal is proven in its budget (the native demon leaves gaps
  // of over a hundred atoms and 400 in temperature): each row says "best
  // found" beside a bound above its figure.
  for (const [index, goal] of ['report', 'pressure', 'temperature'].entries()) {
    assert.equal(now.plans[goal].proven, false, goal);
    assert.ok(now.plans[goal].bound > now.plans[goal].value, goal);
    assert.equal(now.cells[index][4], text('en', 'bestFound'));
    assert.equal(now.cells[index][3], numberText('en', now.plans[goal].bound, goal === 'pressure' ? 0 : 2));
  }
  assert.deepEqual(await page.evaluate(() => [window.kordunPage.state, window.kordunPage.call]), ['paused', call]);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a finished run\'s scoreboard shows the layout\'s best rows beside its runs, planned after the end in the Worker, then kept', async () => {
  const natives = Object.fromEntries(GOALS.map((goal) => [goal, nativePlan(['--policy', `planner:${goal}`])]));
  const { page, seen } = await open(browser, '?pace=max');
  await page.select('#player', 'temperature');
  // Planned now, then stopped: the run finishes with its rows not (all) planned.
  await page.click('#best-stop');
  await page.waitForFunction(() => window.kordunPage.bestPossible.planning !== null);
  await page.click('#best-stop');
  assert.equal((await rows(page)).status, 'stopped');
  await page.click('#play');
  await waitForScoreboard(page);
  const stopped = await rows(page);
  const [unplanned] = await scoreboardBest(page);
  assert.equal(unplanned.heading, text('en', 'bestHeading'));
  assert.deepEqual(Object.keys(unplanned.rows), ['report', 'pressure', 'temperature']);
  for (const [goal, cells] of Object.entries(unplanned.rows)) {
    if (stopped.plans[goal]) assertScoreboardRow(cells, goal, natives[goal]);
    else assert.deepEqual(cells, ['', text('en', 'scoreBestMissing', { goal: text('en', GoalKeys[goal]) }), '', '', '']);
  }
  await pause(300);
  assert.equal((await rows(page)).plannings, stopped.plannings, 'a stopped planning stays stopped at the end');
  assert.equal(page.workers().length, 0);

  // "Plan again" plans the rest on a finished page, with no long task on its thread.
  await watchLongTasks(page);
  await page.evaluate(() => { window.askedAt = performance.now(); document.getElementById('best-stop').click(); });
  await done(page, 1);
  const now = await rows(page);
  const long = await page.evaluate(() => window.longTasks.filter((task) => task.start + task.duration >= window.askedAt));
  assert.deepEqual(long, [], 'no long task while the scoreboard\'s rows are planned');
  const [best] = await scoreboardBest(page);
  for (const goal of GOALS) {
    assertSameAsNative(now.plans[goal], natives[goal]);
    assertScoreboardRow(best.rows[goal], goal, natives[goal]);
    assert.deepEqual(best.rows[goal].slice(2, 4), planCells(now.plans[goal]), goal);
  }
  // Beside the runs, in the same table: the rows' group follows the ranked runs.
  assert.equal(await page.evaluate(() => document.querySelector('tbody.best-rows').previousElementSibling.id), 'scoreboard-rows');

  // The keyboard reaches them: the scoreboard's table takes the focus, and scrolls.
  await page.focus('#best-possible .table-scroll');
  let reached = false;
  for (let tab = 0; tab < 10 && !reached; ++tab) {
    await page.keyboard.press('Tab');
    reached = await page.evaluate(() => document.activeElement?.contains(document.querySelector('tbody.best-rows')) ?? false);
  }
  assert.ok(reached, 'Tab reaches the scoreboard\'s best rows');

  // Planned: the finished page keeps no Worker, draws nothing and leaves the rows alone.
  await page.evaluate(() => { document.querySelector('tbody.best-rows').dataset.kept = 'yes'; });
  await pause(200);
  assert.equal(page.workers().length, 0);
  await assertIdle(page, 'a finished page with its best rows');
  assert.equal(await page.evaluate(() => document.querySelector('tbody.best-rows').dataset.kept), 'yes');
  // Ranked by another goal, or after a new run, the rows are the same plans: nothing is planned again.
  await page.select('#goal', 'atoms');
  assert.deepEqual(await scoreboardBest(page), [best]);
  await page.click('#restart');
  await page.click('#play');
  await waitForScoreboard(page);
  assert.deepEqual(await scoreboardBest(page), [best]);
  assert.equal((await rows(page)).plannings, now.plannings);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('in Russian the rows, their buttons and the scoreboard\'s rows speak Russian', async () => {
  const { page, seen } = await open(browser, '?lang=ru&policy=temperature&pace=max');
  await waitForScoreboard(page);
  await done(page, 1);
  const now = await rows(page);
  assert.equal(now.heading, text('ru', 'bestHeading'));
  assertRowsShown(now, 'ru');
  assert.match(now.cells[1][2], /^\d[\d\s]*,\d\d$/, 'a Russian decimal comma');
  assert.equal(await page.$eval('#hand-over', (element) => element.textContent), text('ru', 'handOver'));
  const [best] = await scoreboardBest(page);
  assert.equal(best.heading, text('ru', 'bestHeading'));
  for (const goal of GOALS) {
    assertScoreboardRow(best.rows[goal], goal, nativePlan(['--policy', `planner:${goal}`]), 'ru');
    assert.match(best.rows[goal][3], /^\d[\d\s]*,\d\d$/, 'a Russian decimal comma');
  }
  assert.deepEqual(seen.errors, []);
  await page.close();
});
