// The planner module (demon_planner.mjs, through web/planner.mjs) against
// the native demon: the same figures, bound and proof from the seed layout
// and after a hand-over, the gas's entropy at the plan's end as demon's
// ledger has it, and a planning that stops when asked.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { modulePath, plannerModulePath } from './paths.mjs';
import { assertSameAsNative, nativePlan, temperatureDemonPrefix } from './native_planner.mjs';
import { loadKordun } from '../../web/kordun.mjs';
import { createPlanner, figureText, GOALS } from '../../web/planner.mjs';

const kordun = await (await import(modulePath())).default();
const planner = await createPlanner((await import(plannerModulePath())).default, kordun);
// S/k of the layout's gas, which demon's ledger counts every run's ΔS/k from.
const layoutEntropy = (await loadKordun((await import(modulePath())).default)).begin().gasEntropy;

// The plan's end against `demon run`'s CSV: the same ΔS/k, to the last
// digits a different log() may leave.
const assertEntropyAsNative = (plan, native) =>
  assert.ok(Math.abs(plan.endEntropy - layoutEntropy - native.entropyChange) < 1e-9,
    `ΔS/k ${plan.endEntropy - layoutEntropy} against ${native.entropyChange}: ${native.line}`);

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
    const native = nativePlan(['--policy', `planner:${goal}`]);
    assertSameAsNative(plan, native);
    assertEntropyAsNative(plan, native);
    // Both hot-side goals end hotter on the right here, so the report's
    // figure of the replayed block is the plan's own value.
    if (goal !== 'pressure') assert.equal(plan.reportTemperatureDifference, plan.value);
  });
}

// A hand-over after 500 calls of the temperature demon: the bound is out of
// reach there, and the exact solver proves the best plan.
const { doors: handOver, script: prefixScript } = temperatureDemonPrefix(500);
for (const goal of GOALS) {
  test(`after 500 calls of the temperature demon, ${goal}: the native demon's proven plan`, () => {
    let reports = 0;
    const plan = planner.planFromHere(handOver, goal, { onProgress: () => void ++reports });
    assert.equal(plan.boundReached, false);
    assert.equal(plan.proven, true);
    assert.ok(reports > 0, 'progress was reported');
    const native = nativePlan(['--policy', `script:${prefixScript}`, '--then', `planner:${goal}`]);
    assertSameAsNative(plan, native);
    assertEntropyAsNative(plan, native);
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
