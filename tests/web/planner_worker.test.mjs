// The page's planner Worker, as built into demon.html (demon_planner_worker.mjs's
// text), run under node in a worker thread dressed as a browser's Worker and
// driven through the page's own client (web/planner_client.mjs): its figures
// are the native demon's from the seed layout and after a hand-over, and
// stop() ends a planning under way, and its thread, at once.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Worker } from 'node:worker_threads';

import { PlannerClient, PlanningStopped } from '../../web/planner_client.mjs';
import { GOALS } from '../../web/planner.mjs';
import { assertSameAsNative, nativePlan, temperatureDemonPrefix } from './native_planner.mjs';
import { modulePath, plannerWorkerPath } from './paths.mjs';

const source = (await import(plannerWorkerPath())).default;

// What a browser's Worker scope has and the script uses: self, its
// location, importScripts (which marks a Worker to emscripten), postMessage
// and onmessage.
const prelude = `
const { parentPort } = require('node:worker_threads');
globalThis.self = globalThis;
globalThis.location = { href: 'blob:null/planner' };
globalThis.importScripts = () => {};
globalThis.postMessage = (message, transfer) => parentPort.postMessage(message, transfer);
parentPort.on('message', (data) => globalThis.onmessage?.({ data }));
`;

// A worker thread with a browser Worker's face, and the threads made.
const threads = [];
function makeWorker() {
  const thread = new Worker(`${prelude}\n${source}`, { eval: true });
  threads.push(thread);
  const worker = {
    onmessage: null,
    onerror: null,
    postMessage: (message, transfer) => thread.postMessage(message, transfer),
    terminate: () => void thread.terminate(),
  };
  thread.on('message', (data) => worker.onmessage?.({ data }));
  thread.on('error', (error) => worker.onerror?.({ message: error.message }));
  return worker;
}

// The status block after the doors, from the library module, as the page has it.
const kordun = await (await import(modulePath())).default();
const variable = kordun._malloc(4);
function blockAfter(doors) {
  kordun._M_BEGIN(variable);
  const block = new DataView(kordun.HEAPU8.buffer).getUint32(variable, true);
  for (const door of doors) kordun._M_RAB(door);
  return kordun.HEAPU8.slice(block, block + 16020);
}

const { doors: handOver, script: prefix } = temperatureDemonPrefix(500);

const cases = [
  ...GOALS.map((goal) => ({ name: `from the seed layout, ${goal}`, goal, doors: [], native: ['--policy', `planner:${goal}`] })),
  ...GOALS.map((goal) => ({ name: `after 500 calls of the temperature demon, ${goal}`, goal, doors: handOver,
    native: ['--policy', `script:${prefix}`, '--then', `planner:${goal}`] })),
];

const client = new PlannerClient(source, { makeWorker });
for (const { name, goal, doors, native } of cases) {
  test(`the Worker plans ${name} with the native demon's figures`, async () => {
    let reports = 0;
    const plan = await client.plan(goal, blockAfter(doors), { onProgress: () => void ++reports });
    assertSameAsNative(plan, nativePlan(native));
    assert.ok(reports > 0, 'progress was reported');
    assert.equal(client.haveExactSolver, true);
  });
}

test('stop() ends a planning under way and its thread at once; the next planning starts anew', async () => {
  // After 800 calls of random doors the report is not proven in its budget.
  const doors = Array.from({ length: 800 }, (_, call) => (call * 2654435761) % 26);
  let progressed;
  const progress = new Promise((resolve) => { progressed = resolve; });
  const started = threads.length;
  const planning = client.plan('report', blockAfter(doors), { budget: 60, onProgress: () => progressed() });
  await progress;
  const thread = threads[threads.length - 1];
  const exited = new Promise((resolve) => thread.once('exit', resolve));
  const stoppedAt = performance.now();
  client.stop();
  await assert.rejects(planning, PlanningStopped);
  await exited;
  assert.ok(performance.now() - stoppedAt < 2000, 'the thread ended while its planning had a minute left');
  assert.equal(client.busy, false);
  const plan = await client.plan('pressure', blockAfter([]));
  assert.equal(plan.value, 962);
  assert.equal(threads.length, started + 1, 'the stopped planning\'s thread was not used again');
  client.stop();
});
