// The lesson's logic, without a browser: each challenge judged from the
// final blocks of runs whose outcome is known (demon's own records, replayed
// through the module), the marks against demon bound and the module's demons,
// the information bill against figures worked out by hand, the share link's
// round trip and its refusal of a damaged fragment, and the announcer's rate.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { Announcer, announces } from '../../web/announcer.mjs';
import { blockFingerprint } from '../../web/block_fingerprint.mjs';
import {
  BestAtomFigure, BestRightHotFigure, Challenges, PressureDemonFigure, TemperatureDemonFigure, finalFigures,
  nextChallenge, passedChallenges, playedBy, recordRun,
} from '../../web/challenges.mjs';
import { DoorRecordBits, informationBill, workBack } from '../../web/information_bill.mjs';
import { CallsPerRun, loadKordun } from '../../web/kordun.mjs';
import { EntropyLedger } from '../../web/ledger.mjs';
import { recall, remember } from '../../web/remembered.mjs';
import { readShareFragment, shareFragment, sharedRecordText } from '../../web/share_link.mjs';
import { passedAtoms, tickPitch } from '../../web/sound.mjs';
import { demonProgram, modulePath, nativeLibrary } from './paths.mjs';

const factory = (await import(pathToFileURL(modulePath()).href)).default;
const folder = mkdtempSync(path.join(tmpdir(), 'kordun-lessons-'));
const kordun = await loadKordun(factory);
kordun.showMessage = () => {};

/** demon run's door record for policy, made now by the built demon. */
function demonRecord(policy) {
  const file = path.join(folder, `${policy.replace(/[:,]/g, '_')}.doors`);
  execFileSync(demonProgram(), ['run', '--quiet', '--no-report', '--library', nativeLibrary(), '--policy', policy,
    '--record', file], { stdio: ['ignore', 'ignore', 'ignore'] });
  return readFileSync(file, 'utf8');
}

/** A whole run in the module of a door record: its final figures, doors, entropy changes and fingerprint. */
function replay(name, record) {
  assert.equal(kordun.choosePolicyScript(name, record), '');
  const block = kordun.begin();
  kordun.resetPolicy();
  const ledger = new EntropyLedger();
  ledger.start(block);
  const doors = [];
  const changes = [0];
  for (let call = 1; call <= CallsPerRun; ++call) {
    const door = kordun.decide(call);
    kordun.step(door);
    doors.push(door);
    changes.push(ledger.change(block));
  }
  return { figures: finalFigures(block), doors, changes, fingerprint: blockFingerprint(block.bytes) };
}

const records = {};
for (const policy of ['closed', 'open', 'temperature', 'pressure', 'planner:temperature', 'planner:pressure'])
  records[policy] = replay(policy, demonRecord(policy));

test('each challenge against runs whose outcome is known', () => {
  const ids = Challenges.map((challenge) => challenge.id);
  const cases = [
    ['closed', ['whole-run']],
    ['open', ['whole-run']],
    ['temperature', ['whole-run', 'hundred', 'right-hotter']],
    ['pressure', ['whole-run', 'hundred', 'right-hotter']],
    ['planner:temperature', ['whole-run', 'hundred', 'right-hotter', 'beat-temperature', 'beat-pressure', 'near-best']],
    ['planner:pressure', ['whole-run', 'hundred', 'right-hotter', 'beat-pressure', 'near-best']],
  ];
  for (const [policy, passed] of cases) assert.deepEqual(passedChallenges(records[policy].figures), passed, policy);
  // The ladder is checked in its own order, and a run not finished passes nothing.
  assert.deepEqual(ids, ['whole-run', 'hundred', 'right-hotter', 'beat-temperature', 'beat-pressure', 'near-best']);
  assert.deepEqual(passedChallenges({ ...records['planner:temperature'].figures, stepsLeft: 1 }), []);
});

test("the marks are the demons' own figures and the layout's proven best", () => {
  const right = (f) => (f.rightTemperature - f.leftTemperature) * 1000;
  assert.equal(right(records.temperature.figures), TemperatureDemonFigure);
  const pressure = records.pressure.figures;
  assert.equal(pressure.rightAtoms - pressure.leftAtoms, PressureDemonFigure);
  assert.equal(right(records['planner:temperature'].figures), BestRightHotFigure);
  const best = records['planner:pressure'].figures;
  assert.equal(best.rightAtoms - best.leftAtoms, BestAtomFigure);
  // demon bound proves them the best any doors reach from the layout.
  const bound = execFileSync(demonProgram(), ['bound', '--library', nativeLibrary()], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  assert.match(bound, new RegExp(`pressure\\s+${BestAtomFigure}\\s`));
  assert.match(bound, /temperature\s+3524\.36017990112\s/);
});

test('progress keeps who did each goal, and the next goal follows', () => {
  assert.deepEqual([playedBy('human'), playedBy('temperature'), playedBy('script:run.doors')], ['person', 'policy', 'record']);
  let progress = recordRun({}, records.closed.figures, 'human');
  assert.deepEqual(progress, { 'whole-run': { person: -16 } });
  assert.equal(nextChallenge(progress), 'hundred');
  progress = recordRun(progress, records.temperature.figures, 'script:temperature.doors');
  assert.deepEqual(Object.keys(progress), ['whole-run', 'hundred', 'right-hotter']);
  assert.deepEqual(progress['whole-run'], { person: -16, record: 274 });
  assert.equal(nextChallenge(progress), 'beat-temperature');
});

test('the information bill against figures worked out by hand', () => {
  // The closed door writes one door value 1000 times (0 bits) and the gas's
  // entropy rises (+0.204 k): nothing is owed, nothing can be drawn.
  const closed = informationBill(records.closed.changes, records.closed.doors).now;
  assert.deepEqual(closed, { leastBits: 0, recordBits: 0, work: 0, leastErasure: 0, erasure: 0 });

  // The temperature demon's record holds these door values (demon's own
  // record, counted by hand): 0 731 times, 1 49 times, ...
  const counts = [731, 49, 23, 19, 20, 22, 13, 8, 5, 6, 10, 7, 7, 15, 9, 2, 3, 11, 3, 11, 2, 1, 5, 2, 8, 8];
  const doors = records.temperature.doors;
  assert.deepEqual(counts.map((_, door) => doors.filter((d) => d === door).length), counts);
  const bill = informationBill(records.temperature.changes, doors).now;
  const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9 * Math.max(1, expected),
    `${what}: ${actual}, by hand ${expected}`);
  // sum of c log2(1000 / c) over the counts above
  close(bill.recordBits, 1956.723047698532, 'the record\'s bits');
  // -dS / ln 2, with dS/k = -118.60080062257111 (demon run's JSON: information_bits 171.10478690364403)
  close(bill.leastBits, 171.10478690364403, 'the least bits');
  // W / kT = N (1 - e^(dS / N)) = 1000 (1 - e^(-0.11860080062257111))
  close(bill.work, 111.83771616670613, 'the work back');
  close(bill.leastErasure, 118.60080062257111, 'the least erasure, kT ln 2 per bit');
  close(bill.erasure, 1356.2970636489008, 'the erasure of the record');
});

test('the bill never lets the work back exceed the erasure of the least information', () => {
  for (const [policy, run] of Object.entries(records)) {
    const bill = informationBill(run.changes, run.doors);
    bill.series.work.forEach((work, call) =>
      assert.ok(work <= bill.series.leastBits[call] * Math.LN2 + 1e-12, `${policy} at call ${call}`));
  }
  assert.equal(workBack(0.5), 0);
  assert.ok(Math.abs(workBack(-1e-6) - 1e-6) < 1e-12, 'a small fall gives back kT per k');
  const record = new DoorRecordBits();
  for (let i = 0; i < 26 * 10; ++i) record.add(i % 26);
  assert.ok(Math.abs(record.bits - 260 * Math.log2(26)) < 1e-9, 'doors spread evenly cost log2 26 bits each');
});

test('a share link replays to the same block, and a damaged one is refused', async () => {
  for (const policy of ['temperature', 'planner:temperature']) {
    const run = records[policy];
    const fragment = await shareFragment({ doors: run.doors, challenge: 'near-best', fingerprint: run.fingerprint });
    assert.match(fragment, /^#share=1\.[A-Za-z0-9_-]+\.[0-9a-f]{16}$/);
    assert.ok(fragment.length < 2000, `a link short enough for a board: ${fragment.length} characters`);
    const shared = await readShareFragment(fragment);
    assert.deepEqual(shared, { doors: run.doors, challenge: 'near-best', fingerprint: run.fingerprint });
    assert.equal(replay('shared.doors', sharedRecordText(shared.doors)).fingerprint, run.fingerprint);
  }
  const good = await shareFragment({ doors: records.temperature.doors, challenge: null, fingerprint: null });
  assert.deepEqual(await readShareFragment(good), { doors: records.temperature.doors, challenge: null, fingerprint: null });
  const middle = good.indexOf('.') + 20;
  const damaged = [
    good.slice(0, middle) + (good[middle] === 'A' ? 'B' : 'A') + good.slice(middle + 1), // a changed character
    good.slice(0, -1) + (good.endsWith('0') ? '1' : '0'),                                // a changed checksum
    good.slice(0, middle),                                                               // cut short
    good.replace('.', '.%%'),                                                            // not base64
  ];
  for (const fragment of damaged) assert.deepEqual(await readShareFragment(fragment), { error: 'damaged' }, fragment);
  // A goal alone, for the board: no doors.
  const goal = await shareFragment({ challenge: 'beat-pressure' });
  assert.deepEqual(await readShareFragment(goal), { doors: [], challenge: 'beat-pressure', fingerprint: null });
  assert.deepEqual(await readShareFragment('#share=9.AAAA.0123456789abcdef'), { error: 'version' });
  assert.deepEqual(await readShareFragment('#other'), { error: 'form' });
});

test('the announcer speaks every N calls and at the end, never on every call', () => {
  const region = { textContent: '' };
  const spoken = [];
  const announcer = new Announcer(region, (call, final) => { spoken.push([call, final]); return `call ${call}`; });
  for (let call = 1; call <= CallsPerRun; ++call) announcer.afterCall(call);
  assert.deepEqual(spoken, [], 'silent until asked');
  announcer.on = true;
  announcer.every = 250;
  for (let call = 1; call <= CallsPerRun; ++call) announcer.afterCall(call);
  assert.deepEqual(spoken, [[250, false], [500, false], [750, false], [1000, true]]);
  assert.equal(region.textContent, 'call 1000');
  assert.equal(announces(999, 100), false);
  assert.equal(announces(1000, 300), true);
});

test("the sound's ticks: the atoms that changed sides, pitched by speed", () => {
  const sides = new Uint8Array([0, 1, 0]);
  assert.deepEqual(passedAtoms(sides, new Float32Array([101, 5, 1, 1, 120, 5, 1, 1, 99, 5, 1, 1])), [0]);
  assert.deepEqual([...sides], [1, 1, 0]);
  assert.equal(tickPitch(0.2), 220);
  assert.equal(tickPitch(10.2), 880);
  assert.ok(tickPitch(5) > tickPitch(2));
});

test('a browser that refuses storage still plays: the page forgets instead', () => {
  const kept = new Map();
  const storage = { getItem: (key) => kept.get(key) ?? null, setItem: (key, value) => kept.set(key, value) };
  assert.equal(remember('sound', true, storage), true);
  assert.equal(recall('sound', false, storage), true);
  assert.equal(recall('projector', 'fallback', storage), 'fallback');
  const refusing = { getItem() { throw new Error('denied'); }, setItem() { throw new Error('denied'); } };
  assert.equal(remember('sound', true, refusing), false);
  assert.equal(recall('sound', false, refusing), false);
  // Where even reading localStorage throws (a document denied storage).
  Object.defineProperty(globalThis, 'localStorage', { configurable: true, get() { throw new Error('SecurityError'); } });
  try {
    assert.equal(recall('sound', 'fallback'), 'fallback');
    assert.equal(remember('sound', true), false);
  } finally {
    delete globalThis.localStorage;
  }
});
