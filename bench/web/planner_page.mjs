// How long demon.html's "best possible" rows take, as a person waits for
// them: from the press of Play to the layout's three plans (the Worker's
// start and the module's compiling included), and from B after 500 calls
// of a demon to the report's plan that takes over (and to all three rows),
// with the native demon's figure and time for the same state beside each
// (`demon run --policy script:F --then planner:GOAL --threads 1`), and the
// page's long tasks (over 50 ms) meanwhile. Debian's chromium, headless, on
// the built page from file://, a fresh page each time. Prints a table;
// checks nothing.
//
//   node bench/web/planner_page.mjs [build/web/demon.html] [--loads 5] [--demon build/native/host/demon]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import puppeteer from 'puppeteer-core';

import { figureText } from '../../web/planner.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { loads: { type: 'string', default: '5' }, demon: { type: 'string', default: 'build/native/host/demon' },
    library: { type: 'string', default: 'build/native/host/B_KORDUN.so' } },
});
const pageFile = positionals[0] ?? 'build/web/demon.html';
const loads = Number(values.loads);
const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--mute-audio'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.KORDUN_CHROMIUM || '/usr/bin/chromium', headless: true, args });
const folder = mkdtempSync(path.join(tmpdir(), 'kordun-planner-bench-'));
const goals = ['report', 'pressure', 'temperature'];

async function open(search = '') {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.accept());
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(pathToFileURL(pageFile).href + search, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kordunPage?.state === 'ready');
  await page.evaluate(() => {
    window.longTasks = 0;
    new PerformanceObserver((list) => { window.longTasks += list.getEntries().length; }).observe({ type: 'longtask' });
    // The moment the planner's doors start to play: the hand-over answered.
    document.addEventListener('kordun:state', ({ detail }) => {
      if (detail.state === 'playing' && window.kordunPage.takeOver) window.answeredAt ??= performance.now();
    });
  });
  return page;
}

const rowsDone = (page, from) => page.waitForFunction((from) => {
  const best = window.kordunPage.bestPossible;
  return best.from === from && (best.status === 'done' || best.status === 'failed');
}, { timeout: 120000, polling: 20 }, from);

const summary = (page) => page.evaluate(() => {
  const best = window.kordunPage.bestPossible;
  return {
    status: best.status, failure: best.failure, longTasks: window.longTasks,
    all: best.timing.done - best.timing.started, answered: (window.answeredAt ?? NaN) - best.timing.started,
    plans: Object.fromEntries(Object.entries(best.plans).map(([goal, plan]) =>
      [goal, { value: plan.value, bound: plan.bound, proven: plan.proven, seconds: plan.seconds }])),
  };
});

function native(policyArguments) {
  const out = execFileSync(values.demon, ['run', '--quiet', '--library', values.library, '--threads', '1', ...policyArguments],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const [, seconds, value] = out.match(/^planner:\w+ planned calls \d+ to \d+ in ([\d.]+) s: ([^,]+),/m);
  return { seconds: Number(seconds), value };
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const max = (list) => Math.max(...list);
const lines = [];

// The layout: from Play to the three rows.
{
  const times = [];
  let last;
  for (let load = 0; load < loads; ++load) {
    const page = await open();
    await page.click('#play');
    await rowsDone(page, 1);
    last = await summary(page);
    times.push(last);
    await page.close();
  }
  const natives = Object.fromEntries(goals.map((goal) => [goal, native(['--policy', `planner:${goal}`])]));
  lines.push(`| the layout | ${goals.map((goal) => `${goal} ${figureText(goal, last.plans[goal].value)}${last.plans[goal].proven ? ' proven' : ' not proven'}` +
    ` (${last.plans[goal].seconds.toFixed(2)} s; native ${natives[goal].value === figureText(goal, last.plans[goal].value) ? 'same' : natives[goal].value}, ${natives[goal].seconds.toFixed(2)} s)`).join('; ')} ` +
    `| — | ${(median(times.map((t) => t.all)) / 1000).toFixed(2)} s (max ${(max(times.map((t) => t.all)) / 1000).toFixed(2)}) | ${max(times.map((t) => t.longTasks))} |`);
}

// Hand-overs after 500 calls of a demon.
for (const player of ['temperature', 'pressure', 'random:42', 'alternate:2,19']) {
  const times = [];
  let last;
  let doors;
  for (let load = 0; load < loads; ++load) {
    const page = await open('?pace=5');
    if (player.includes(':')) {
      await page.type('#policy-text', player);
      await page.click('#policy-use');
    } else {
      await page.select('#player', player);
    }
    await page.evaluate(() => { for (let call = 0; call < 500; ++call) document.getElementById('step').click(); });
    doors = await page.evaluate(() => window.kordunPage.rows.map((row) => row.door));
    await page.evaluate(() => { window.longTasks = 0; });
    await page.focus('#chamber');
    await page.keyboard.press('KeyB');
    await rowsDone(page, 501);
    last = await summary(page);
    times.push(last);
    await page.close();
  }
  const script = path.join(folder, `${player.replace(/\W/g, '-')}.txt`);
  writeFileSync(script, `${doors.join('\n')}\n`);
  const natives = Object.fromEntries(goals.map((goal) => [goal, native(['--policy', `script:${script}`, '--then', `planner:${goal}`])]));
  lines.push(`| 500 calls of ${player} | ${goals.map((goal) => `${goal} ${figureText(goal, last.plans[goal].value)}${last.plans[goal].proven ? ' proven' : ` not proven, bound ${figureText(goal, last.plans[goal].bound)}`}` +
    ` (${last.plans[goal].seconds.toFixed(2)} s; native ${natives[goal].value === figureText(goal, last.plans[goal].value) ? 'same' : natives[goal].value}, ${natives[goal].seconds.toFixed(2)} s)`).join('; ')} ` +
    `| ${(median(times.map((t) => t.answered)) / 1000).toFixed(2)} s (max ${(max(times.map((t) => t.answered)) / 1000).toFixed(2)}) ` +
    `| ${(median(times.map((t) => t.all)) / 1000).toFixed(2)} s (max ${(max(times.map((t) => t.all)) / 1000).toFixed(2)}) | ${max(times.map((t) => t.longTasks))} |`);
}
await browser.close();

console.log(`demon.html's best possible rows, ${loads} fresh pages each (median, max)\n`);
console.log('| from | each goal: the page\'s figure (the module\'s time; the native demon\'s, one thread) | hand-over answered | all three rows | long tasks |');
console.log('|---|---|---|---|---|');
for (const line of lines) console.log(line);
