// The planner module (demon_planner.mjs, through web/planner.mjs) against
// the native demon: the same figures, bound and proof from the seed layout
// and after a hand-over, and a planning that stops when asked.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { demonProgram, modulePath, nativeLibrary, plannerModulePath } from './paths.mjs';
import { createPlanner, figureText, GOALS } from '../../web/planner.mjs';

const kordun = await (await import(modulePath())).default();
const planner = await createPlanner((await import(plannerModulePath())).default, kordun);
after(() => planner.close());

const folder = mkdtempSync(path.join(tmpdir(), 'kordun-planner-'));

// The native demon's planner line, taken apart.
function nativePlan(policyArguments) {
  const out = execFileSync(demonProgram(), ['run', '--quiet', '--library', nativeLibrary(), '--threads', '1',
    ...policyArguments], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const line = out.split('\n').find((text) => text.startsWith('planner:'));
  assert.ok(line, out);
  const parts = line.match(/^planner:(\w+) planned calls (\d+) to (\d+) in [\d.]+ s: ([^,]+), bound (\S+) \((.*)\)$/);
  assert.ok(parts, line);
  const [, goal, first, last, value, bound, how] = parts;
  return { line, goal, first: Number(first), last: Number(last), value, bound, how };
}

function howOf(plan) {
  if (plan.boundReached) return 'the bound is reached: no doors do better';
  if (plan.proven) return `proven best by the exact solver; the per-atom bound is ${figureText(plan.goal, plan.atomBound)}`;
  return `optimum not proven; gap ${figureText(plan.goal, plan.bound - plan.value)}`;
}

function assertSameAsNative(plan, native) {
  assert.equal(plan.goal, native.goal, native.line);
  assert.equal(plan.plannedAt, native.first, native.line);
  assert.equal(plan.doors.length, native.last - native.first + 1, native.line);
  assert.equal(figureText(plan.goal, plan.value), native.value, native.line);
  assert.equal(figureText(plan.goal, plan.bound), native.bound, native.line);
  assert.equal(howOf(plan), native.how, native.line);
  assert.ok(plan.doors.every((door) => door >= 0 && door <= 25));
}

test('the module has the exact solver', () => {
  assert.equal(planner.haveExactSolver, true);
});

// The layout's optima, which the bound proves.
const optima = { pressure: '962', temperature: '3524.36017990112', report: '3575.83856582642' };
for (const goal of GOALS) {
  test(`from the seed layout, ${goal}: the native demon's plan, ${optima[goal]}`, () => {
    const plan = planner.planFromLayout(goal);
    assert.equal(figureText(goal, plan.value), optima[goal]);
    assert.equal(plan.proven, true);
    assertSameAsNative(plan, nativePlan(['--policy', `planner:${goal}`]));
  });
}

// A hand-over after 500 calls of the temperature demon: the bound is out of
// reach there, and the exact solver proves the best plan.
const demonRecord = path.join(folder, 'temperature.doors');
execFileSync(demonProgram(), ['run', '--quiet', '--library', nativeLibrary(), '--policy', 'temperature',
  '--record', demonRecord], { stdio: 'ignore' });
const handOver = readFileSync(demonRecord, 'utf8').split('\n').filter((line) => /^\d+$/.test(line))
  .map(Number).slice(0, 500);
const prefixScript = path.join(folder, 'prefix.txt');
writeFileSync(prefixScript, handOver.join('\n') + '\n');
for (const goal of GOALS) {
  test(`after 500 calls of the temperature demon, ${goal}: the native demon's proven plan`, () => {
    let reports = 0;
    const plan = planner.planFromHere(handOver, goal, { onProgress: () => void ++reports });
    assert.equal(plan.boundReached, false);
    assert.equal(plan.proven, true);
    assert.ok(reports > 0, 'progress was reported');
    assertSameAsNative(plan, nativePlan(['--policy', `script:${prefixScript}`, '--then', `planner:${goal}`]));
  });
}

// A stop asked at the first progress report ends the planning: what follows
// is at most the report or two of the rounds already under way, where the
// whole planning reports over a hundred times.
for (const how of ['the callback answers true', 'the signal is aborted']) {
  test(`a planning stops when ${how}, with the best plan so far`, () => {
    const controller = new AbortController();
    let reports = 0;
    const plan = planner.planFromHere(handOver, 'temperature', {
      budget: 60,
      signal: controller.signal,
      onProgress: () => {
        ++reports;
        if (how === 'the signal is aborted') controller.abort();
        return how === 'the callback answers true';
      },
    });
    assert.equal(plan.stopped, true);
    assert.equal(plan.proven, false);
    assert.ok(reports <= 5, `${reports} reports after the stop`);
    assert.equal(plan.doors.length, 500);
    assert.ok(plan.value <= plan.bound);
  });
}

test('an unknown goal and a door outside 0..25 are refused with what was wrong', () => {
  assert.throws(() => planner.planFromLayout('entropy'), /unknown goal entropy/);
  assert.throws(() => planner.planFromHere([3, 26], 'pressure'), /not 26/);
  assert.throws(() => planner.planFromHere(new Array(1000).fill(0), 'pressure'), /nothing is left to plan/);
});

test('figures are printed as demon prints them', () => {
  const cases = [
    ['pressure', 962, '962'],
    ['temperature', 3524.360179901123, '3524.36017990112'],
    ['report', 0.5, '0.5'],
    ['report', 2586.41886711121, '2586.41886711121'],
    ['temperature', -12.25, '-12.25'],
    ['temperature', 0.0000123456789012345, '1.23456789012345e-05'],
  ];
  for (const [goal, value, text] of cases) assert.equal(figureText(goal, value), text, `${value}`);
});
