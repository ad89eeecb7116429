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
  BestAtomFigure, BestRightHotFigure, Challenges, PressureDemonFigure, RightHotterMark, TemperatureDemonFigure, finalFigures,
  nextChallenge, passedChallenges, playedBy, recordRun,
} from '../../web/challenges.mjs';
import { DoorRecordBits, InformationBill, workBack } from '../../web/information_bill.mjs';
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

/**
 * A whole run in the module of a door record: its final figures, doors, the
 * ledger's last change, its information bill, the final chambers' atoms and
 * energies, and its fingerprint.
 */
function replay(name, record) {
  assert.equal(kordun.choosePolicyScript(name, record), '');
  const block = kordun.begin();
  kordun.resetPolicy();
  const ledger = new EntropyLedger();
  ledger.start(block);
  const bill = new InformationBill(block);
  const doors = [];
  for (let call = 1; call <= CallsPerRun; ++call) {
    const door = kordun.decide(call);
    kordun.step(door);
    doors.push(door);
    bill.add(door, block);
  }
  const chambers = ['left', 'right'].map((chamber) => block.chamberEntropy(chamber))
    .map(({ atoms, energy }) => ({ atoms, energy }));
  return { figures: finalFigures(block), doors, change: ledger.change(block), bill, chambers,
    fingerprint: blockFingerprint(block.bytes) };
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

test("the right-hotter mark lies beyond chance: no door drawn at random reaches it", () => {
  // Random doors' right-hot figures spread about +-155 around 0; the best of
  // these 300 seeds is random:2's 256.6. A run that reaches the mark sorted.
  let best = -Infinity;
  for (let seed = 1; seed <= 300; ++seed) {
    assert.equal(kordun.choosePolicy(`random:${seed}`), '');
    const block = kordun.begin();
    kordun.resetPolicy();
    for (let call = 1; call <= CallsPerRun; ++call) kordun.step(kordun.decide(call));
    best = Math.max(best, (block.rightTemperature - block.leftTemperature) * 1000);
  }
  assert.ok(best < RightHotterMark, `the best random door: ${best}`);
  assert.ok(best > RightHotterMark / 2, `random doors do heat the right by chance: ${best}`);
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

// The entropy's deficit against the mixed gas at the same energy, from the
// chambers' atoms N_c and energies E_c alone (the areas cancel):
// sum of N_c ln(N / (2 N_c)) + N_c ln(E_c N / (N_c E)).
function deficitByHand(chambers) {
  const atoms = chambers.reduce((sum, c) => sum + c.atoms, 0);
  const energy = chambers.reduce((sum, c) => sum + c.energy, 0);
  return chambers.reduce((sum, c) =>
    sum + c.atoms * Math.log(atoms / (2 * c.atoms)) + c.atoms * Math.log((c.energy * atoms) / (c.atoms * energy)), 0);
}

test('the information bill against figures worked out by hand', () => {
  const close = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9 * Math.max(1, Math.abs(expected)),
    `${what}: ${actual}, by hand ${expected}`);
  // The gas's energy, sum (VX^2 + VY^2) / 2 over the layout's atoms, is the
  // same after every call of every run (walls only flip signs): kT = E/N.
  const energy = 9048.137345967856;
  for (const [policy, run] of Object.entries(records))
    for (const value of run.bill.series.energy) close(value, energy, `${policy}'s energy`);

  // The closed door: 508 atoms left with E 4573.17..., 492 right with
  // 4474.96... (its final chambers), a deficit of -0.1412 k: 0.2038 bits
  // that no record holds (one door value 1000 times, 0 bits).
  const closedChambers = [{ atoms: 508, energy: 4573.174632539793 }, { atoms: 492, energy: 4474.962713428068 }];
  for (const [i, chamber] of closedChambers.entries()) {
    assert.equal(records.closed.chambers[i].atoms, chamber.atoms);
    close(records.closed.chambers[i].energy, chamber.energy, 'the closed door\'s chamber energy');
  }
  const closedDeficit = deficitByHand(closedChambers);
  close(closedDeficit, -0.1412462770504388, 'the closed door\'s deficit');
  const closed = records.closed.bill.now;
  close(closed.leastBits, 0.20377530344469666, 'the closed door\'s least bits: -dS / ln 2');
  assert.equal(closed.recordBits, 0);
  assert.equal(closed.erasure, 0);
  // W / kT = N (1 - e^(dS/N)) = 1000 (1 - e^(-0.0001412462770504388))
  close(closed.work, 0.14123630226468784, 'the closed door\'s work back');
  close(closed.kT, energy / 1000, 'kT = E/N');
  close(closed.workEnergy, 0.14123630226468784 * energy / 1000, 'the work in the chamber\'s units');

  // The temperature demon: 363 atoms left with E 1727.44..., 637 right with
  // 7320.69...; its record holds these door values (demon's own record,
  // counted by hand): 0 731 times, 1 49 times, ...
  const temperatureChambers = [{ atoms: 363, energy: 1727.4429035434614 }, { atoms: 637, energy: 7320.694442424402 }];
  for (const [i, chamber] of temperatureChambers.entries()) {
    assert.equal(records.temperature.chambers[i].atoms, chamber.atoms);
    close(records.temperature.chambers[i].energy, chamber.energy, 'the temperature demon\'s chamber energy');
  }
  close(deficitByHand(temperatureChambers), -118.94620461487335, 'the temperature demon\'s deficit');
  const counts = [731, 49, 23, 19, 20, 22, 13, 8, 5, 6, 10, 7, 7, 15, 9, 2, 3, 11, 3, 11, 2, 1, 5, 2, 8, 8];
  const doors = records.temperature.doors;
  assert.deepEqual(counts.map((_, door) => doors.filter((d) => d === door).length), counts);
  const bill = records.temperature.bill.now;
  // sum of c log2(1000 / c) over the counts above
  close(bill.recordBits, 1956.723047698532, 'the record\'s bits');
  // 118.94620461487335 / ln 2; the ledger's change since the start is the
  // deficit less the layout's own (-0.34540399230172625 k): -118.6008 k,
  // 171.1048 bits (demon run's JSON: information_bits 171.10478690364403)
  close(bill.leastBits, 171.6030995304417, 'the least bits');
  close(records.temperature.change, -118.94620461487335 + 0.34540399230172625, 'the ledger\'s change');
  // W / kT = 1000 (1 - e^(-0.11894620461487335))
  close(bill.work, 112.14443799083367, 'the work back');
  close(bill.leastErasure, 118.94620461487335, 'the least erasure, kT ln 2 per bit');
  close(bill.erasure, 1356.2970636489008, 'the erasure of the record');
});

test('the bill never lets the work back exceed the erasure of the least information', () => {
  for (const [policy, run] of Object.entries(records)) {
    const s = run.bill.series;
    assert.equal(s.work.length, CallsPerRun + 1);
    s.work.forEach((work, call) => {
      assert.ok(s.leastBits[call] >= 0, `${policy} at call ${call}: a deficit is never above 0`);
      assert.ok(work <= s.leastBits[call] * Math.LN2 + 1e-12, `${policy} at call ${call}`);
    });
  }
  // The layout itself, before any call: 0.35 k short of the mixed gas.
  assert.ok(Math.abs(records.closed.bill.series.leastBits[0] * Math.LN2 - 0.34540399230172625) < 1e-9);
  assert.equal(workBack(0.5, 1000), 0);
  assert.ok(Math.abs(workBack(-1e-6, 1000) - 1e-6) < 1e-12, 'a small fall gives back kT per k');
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
  const scale = { slowest: 0.2, fastest: 10.2 };
  assert.equal(tickPitch(0.2, scale), 220);
  assert.equal(tickPitch(10.2, scale), 880);
  assert.ok(tickPitch(5, scale) > tickPitch(2, scale));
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
