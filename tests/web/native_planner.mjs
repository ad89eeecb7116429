// The native demon's planner, as the web tests compare with it: its line
// for a planning, taken apart and held against a plan of the page's, and a
// hand-over's doors (500 calls of the temperature demon) as a list and as a
// script for `demon run`.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { figureText } from '../../web/planner.mjs';
import { demonProgram, nativeLibrary } from './paths.mjs';

const demon = (policyArguments) => execFileSync(demonProgram(), ['run', '--quiet', '--library', nativeLibrary(),
  ...policyArguments], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });

/**
 * `demon run --threads 1 ARGUMENTS`'s planner line: {line, goal, first,
 * last, value, bound, how}, with the gas's ΔS/k at the run's end from its
 * CSV (entropyChange).
 */
export function nativePlan(policyArguments) {
  const folder = mkdtempSync(path.join(tmpdir(), 'kordun-plan-'));
  const csv = path.join(folder, 'run.csv');
  const out = demon(['--threads', '1', ...policyArguments, '--csv', csv]);
  const line = out.split('\n').find((text) => text.startsWith('planner:'));
  assert.ok(line, out);
  const parts = line.match(/^planner:(\w+) planned calls (\d+) to (\d+) in [\d.]+ s: ([^,]+), bound (\S+) \((.*)\)$/);
  assert.ok(parts, line);
  const [, goal, first, last, value, bound, how] = parts;
  const entropyChange = Number(readFileSync(csv, 'utf8').trim().split('\n').at(-1).split(',').at(-1));
  rmSync(folder, { recursive: true });
  return { line, goal, first: Number(first), last: Number(last), value, bound, how, entropyChange };
}

/** The first `calls` doors of the temperature demon's run, and a script file holding them. */
export function temperatureDemonPrefix(calls = 500) {
  const folder = mkdtempSync(path.join(tmpdir(), 'kordun-hand-over-'));
  const record = path.join(folder, 'temperature.doors');
  demon(['--policy', 'temperature', '--record', record]);
  const doors = readFileSync(record, 'utf8').split('\n').filter((line) => /^\d+$/.test(line)).map(Number).slice(0, calls);
  const script = path.join(folder, 'prefix.txt');
  writeFileSync(script, `${doors.join('\n')}\n`);
  return { doors, script };
}

// How demon says the plan is known, from planner.mjs's plan.
function howOf(plan) {
  if (plan.boundReached) return 'the bound is reached: no doors do better';
  if (plan.proven) return `proven best by the exact solver; the per-atom bound is ${figureText(plan.goal, plan.atomBound)}`;
  return `optimum not proven; gap ${figureText(plan.goal, plan.bound - plan.value)}`;
}

/** A plan (planner.mjs's) has the figures, bound, proof and calls of native, nativePlan's. */
export function assertSameAsNative(plan, native) {
  assert.equal(plan.goal, native.goal, native.line);
  assert.equal(plan.plannedAt, native.first, native.line);
  assert.equal(plan.doors.length, native.last - native.first + 1, native.line);
  assert.equal(figureText(plan.goal, plan.value), native.value, native.line);
  assert.equal(figureText(plan.goal, plan.bound), native.bound, native.line);
  assert.equal(howOf(plan), native.how, native.line);
  assert.ok(Array.from(plan.doors).every((door) => door >= 0 && door <= 25));
}
