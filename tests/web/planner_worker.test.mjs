// The planner's Web Worker (web/planner_worker.mjs) in chromium, on a page
// served cross-origin isolated from localhost by this test (the module's
// threads need shared memory): the layout's optimum proven with the command
// line's figure, progress while it plans, and a planning after 500 calls
// stopped through the shared cancel flag with its best plan so far.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch } from './chromium.mjs';
import { modulePath, plannerModulePath, root } from './paths.mjs';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript' };
// What the server offers: the worker and planner.mjs, the two modules and
// the planner's thread script, and an empty page to start the worker from.
const files = {
  '/planner_worker.mjs': path.join(root, 'web/planner_worker.mjs'),
  '/planner.mjs': path.join(root, 'web/planner.mjs'),
  '/demon_planner.mjs': plannerModulePath(),
  '/demon_planner.worker.js': path.join(path.dirname(plannerModulePath()), 'demon_planner.worker.js'),
  '/B_KORDUN.mjs': modulePath(),
};

function serve() {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    // Cross-origin isolation, which shared memory needs.
    const headers = { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' };
    if (name === '/') {
      response.writeHead(200, { ...headers, 'content-type': types['.html'] });
      response.end('<!doctype html><title>planner</title>');
      return;
    }
    const file = files[name];
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { ...headers, 'content-type': types[path.extname(file)] });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let browser;
let server;
let page;
before(async () => {
  server = await serve();
  browser = await launch('en-US');
  page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
});
after(async () => {
  await browser?.close();
  server?.closeAllConnections();
  await new Promise((resolve) => server?.close(resolve));
});

// Starts the worker, plans once and answers with the plan and the progress
// reports seen; cancelAfter stops the planning at that many reports.
function planInWorker(goal, doorsSoFar, { budget = 10, cancelAfter = 0 } = {}) {
  return page.evaluate(async (goal, doorsSoFar, budget, cancelAfter) => {
    const worker = new Worker('/planner_worker.mjs', { type: 'module' });
    const answer = (type) => new Promise((resolve, reject) => {
      worker.addEventListener('message', function listen({ data }) {
        if (data.type === 'error') reject(new Error(data.message));
        if (data.type !== type) return;
        worker.removeEventListener('message', listen);
        resolve(data);
      });
    });
    try {
      const ready = answer('ready');
      worker.postMessage({ type: 'init', plannerModule: '/demon_planner.mjs', kordunModule: '/B_KORDUN.mjs' });
      const { haveExactSolver } = await ready;
      const cancel = new Int32Array(new SharedArrayBuffer(4));
      let reports = 0;
      worker.addEventListener('message', ({ data }) => {
        if (data.type !== 'progress') return;
        ++reports;
        if (cancelAfter && reports >= cancelAfter) Atomics.store(cancel, 0, 1);
      });
      const planned = answer('plan');
      worker.postMessage({ type: 'plan', id: 1, goal, doorsSoFar, budget, cancel });
      const { plan } = await planned;
      return { haveExactSolver, reports, isolated: self.crossOriginIsolated, ...plan, doors: plan.doors.length };
    } finally {
      worker.terminate();
    }
  }, goal, doorsSoFar, budget, cancelAfter);
}

test('the worker proves the layout\'s best temperature run, 3524.36017990112', async () => {
  const plan = await planInWorker('temperature', null);
  assert.equal(plan.isolated, true);
  assert.equal(plan.haveExactSolver, true);
  assert.equal(plan.value.toPrecision(15), '3524.36017990112');
  assert.equal(plan.bound, plan.value);
  assert.equal(plan.boundReached, true);
  assert.equal(plan.plannedAt, 1);
  assert.equal(plan.doors, 1000);
});

test('a planning after 500 calls reports progress and stops through the cancel flag', async () => {
  const doorsSoFar = Array.from({ length: 500 }, (_, call) => (call * 7) % 26);
  const plan = await planInWorker('report', doorsSoFar, { budget: 60, cancelAfter: 1 });
  assert.equal(plan.stopped, true);
  assert.equal(plan.proven, false);
  assert.ok(plan.reports >= 1);
  assert.equal(plan.plannedAt, 501);
  assert.equal(plan.doors, 500);
  assert.ok(plan.value <= plan.bound);
});
