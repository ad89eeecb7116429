// What demon.html costs the machine, as a user feels it: the share of wall
// time the page's main thread spends in tasks (CDP's Performance.getMetrics
// TaskDuration over Timestamp), while a demon plays at the default pace, at
// pace 5, with the CPU throttled (CDP Emulation.setCPUThrottlingRate: 4 is a
// school Chromebook), paused, finished, and while a person's run waits; and
// how long after loading the first frame is drawn. Debian's chromium,
// headless, on the built page from file://. Prints a table; checks nothing.
//
//   node bench/web/page_cost.mjs [build/web/demon.html] [--seconds 5] [--loads 5]
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import puppeteer from 'puppeteer-core';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { seconds: { type: 'string', default: '5' }, loads: { type: 'string', default: '5' } },
});
const pageFile = positionals[0] ?? 'build/web/demon.html';
const seconds = Number(values.seconds);
const args = ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--mute-audio'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.KORDUN_CHROMIUM || '/usr/bin/chromium', headless: true, args });
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function open(search, throttle = 1) {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => dialog.accept());
  await page.setViewport({ width: 1280, height: 800 });
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  if (throttle !== 1) await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(pathToFileURL(pageFile).href + search, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kordunPage?.state !== undefined && window.kordunPage.state !== 'loading');
  return { page, session };
}

async function metrics(session) {
  const { metrics: list } = await session.send('Performance.getMetrics');
  return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

// The main thread's busy share over `seconds`, with the frames drawn and calls made in that time.
async function measure({ page, session }) {
  const count = () => page.evaluate(() => ({ frames: window.kordunPage.frames, call: window.kordunPage.call }));
  const before = await metrics(session);
  const start = await count();
  await pause(seconds * 1000);
  const after = await metrics(session);
  const end = await count();
  const wall = after.Timestamp - before.Timestamp;
  return { busy: (after.TaskDuration - before.TaskDuration) / wall, frames: (end.frames - start.frames) / wall,
    calls: (end.call - start.call) / wall };
}

const rows = [];
async function scenario(name, search, { throttle = 1, settle = 1000, then = null } = {}) {
  const opened = await open(search, throttle);
  if (then) await then(opened.page);
  await pause(settle);
  const result = await measure(opened);
  rows.push({ name, ...result });
  await opened.page.close();
}

const finished = async (page) => page.waitForFunction(() => Array.isArray(window.kordunPage.scoreboard), { timeout: 120000 });
await scenario('temperature demon, pace 30 (default)', '?policy=temperature');
await scenario('temperature demon, pace 30, CPU 4x slower', '?policy=temperature', { throttle: 4 });
await scenario('temperature demon, pace 30, CPU 6x slower', '?policy=temperature', { throttle: 6 });
await scenario('temperature demon, pace 5', '?policy=temperature&pace=5');
await scenario('temperature demon, pace 60', '?policy=temperature&pace=60');
await scenario('temperature demon, paused', '?policy=temperature', { then: (page) => page.click('#play') });
await scenario('finished, scoreboard shown', '?policy=temperature&pace=max', { then: finished });
await scenario("a person's run waiting", '');

console.log(`page: ${pageFile}; ${seconds} s each, 1280 x 800, headless chromium ${await browser.version()}\n`);
console.log('| state | main thread busy | frames drawn / s | calls / s |');
console.log('|---|---:|---:|---:|');
for (const row of rows)
  console.log(`| ${row.name} | ${(100 * row.busy).toFixed(1)} % | ${row.frames.toFixed(1)} | ${row.calls.toFixed(1)} |`);

// The first frame: from the navigation's start to the page's first drawing of the chamber.
const firsts = [];
for (let load = 0; load < Number(values.loads); ++load) {
  const { page } = await open('');
  await page.waitForFunction(() => window.kordunPage.frames > 0);
  firsts.push(await page.evaluate(() => window.kordunPage.firstFrame ?? performance.now()));
  await page.close();
}
firsts.sort((a, b) => a - b);
console.log(`\nfirst frame after navigation: median ${firsts[Math.floor(firsts.length / 2)].toFixed(0)} ms, ` +
  `slowest ${firsts.at(-1).toFixed(0)} ms of ${firsts.length} loads`);
await browser.close();
