// The page's own logic, without a browser: its files of a run against the
// ones `demon run` writes for the same run, its ledger against demon's, and
// the language, URL and pacing rules.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { blockFingerprint } from '../../web/block_fingerprint.mjs';
import { Languages, chooseLanguage, numberText, text, textKeys } from '../../web/i18n.mjs';
import { CallsPerRun, loadKordun } from '../../web/kordun.mjs';
import { EntropyLedger } from '../../web/ledger.mjs';
import { FrameBudget, RunLoop } from '../../web/run_loop.mjs';
import { callRow, csvTable, doorRecord, runSummary, startRow } from '../../web/run_record.mjs';
import { rankRuns, scoreOf } from '../../web/scoreboard.mjs';
import { histogramOf } from '../../web/speed_histogram.mjs';
import { urlOptions } from '../../web/url_options.mjs';
import { demonProgram, modulePath, nativeColours, nativeLibrary } from './paths.mjs';

const factory = (await import(pathToFileURL(modulePath()).href)).default;
const folder = mkdtempSync(path.join(tmpdir(), 'kordun-page-'));

function demon(...options) {
  execFileSync(demonProgram(), ['run', '--quiet', '--library', nativeLibrary(), ...options], { stdio: ['ignore', 'ignore', 'ignore'] });
}

// A whole run as the page makes it: the policy's doors, a row per call.
async function pageRun(policy) {
  const kordun = await loadKordun(factory);
  assert.equal(kordun.choosePolicy(policy), '');
  const block = kordun.begin();
  kordun.resetPolicy();
  const ledger = new EntropyLedger();
  ledger.start(block);
  const start = startRow(block);
  const rows = [];
  for (let call = 1; call <= CallsPerRun; ++call) {
    const door = kordun.decide(call);
    kordun.step(door);
    rows.push(callRow(call, door, block, ledger.change(block)));
  }
  return { kordun, start, rows, block, fingerprint: blockFingerprint(block.bytes) };
}

for (const policy of ['temperature', 'pressure', 'random:3']) {
  test(`${policy}: the CSV, ledger and summary as demon run writes them`, async () => {
    const csv = path.join(folder, `${policy.replace(':', '-')}.csv`);
    const json = path.join(folder, `${policy.replace(':', '-')}.json`);
    demon('--policy', policy, '--csv', csv, '--json', json);
    const run = await pageRun(policy);
    const native = readFileSync(csv, 'utf8').trimEnd().split('\n');
    const page = csvTable(run.kordun, run.start, run.rows).trimEnd().split('\n');
    assert.equal(page.length, native.length);
    page.forEach((line, index) => {
      const ours = line.split(',');
      const theirs = native[index].split(',');
      // Everything but the entropy byte for byte; the entropy through the
      // browser's log, which may round the last bit differently from glibc's.
      assert.equal(ours.slice(0, 7).join(','), theirs.slice(0, 7).join(','), `line ${index + 1}`);
      if (index > 1) assert.ok(Math.abs(Number(ours[7]) - Number(theirs[7])) < 1e-9, `line ${index + 1}: ${ours[7]} ${theirs[7]}`);
    });
    const summary = JSON.parse(readFileSync(json, 'utf8'));
    const ours = runSummary(run.rows, policy, run.block);
    for (const field of ['calls', 'left_atoms', 'right_atoms', 'left_temperature', 'right_temperature',
      'atom_difference', 'temperature_difference', 'final_block_fnv1a'])
      assert.equal(ours[field], summary[field], field);
    for (const field of ['entropy_change', 'information_bits'])
      assert.ok(Math.abs(ours[field] - summary[field]) < 1e-9, field);
  });
}

test('the summary\'s temperature difference is a size, also where the left chamber ends hot', async () => {
  const json = path.join(folder, 'alternate.json');
  demon('--policy', 'alternate:0,10', '--json', json);
  const run = await pageRun('alternate:0,10');
  const last = run.rows.at(-1);
  assert.ok(last.leftTemperature > last.rightTemperature, 'this run ends with the left chamber hot');
  const ours = runSummary(run.rows, 'alternate:0,10', run.block);
  assert.ok(ours.temperature_difference > 0);
  assert.equal(ours.temperature_difference, JSON.parse(readFileSync(json, 'utf8')).temperature_difference);
  assert.equal(scoreOf('alternate:0,10', run.block, last.entropyChange, true).temperatureDifference, ours.temperature_difference);
});

test('numbers for people take the page\'s language, whatever the machine\'s', () => {
  for (const [language, value, digits, expected] of [['ru', -118.601, 3, '-118,601'], ['en', -118.601, 3, '-118.601'],
    ['ru', 0.2, 1, '0,2'], ['ru', 2586.4, 1, '2\u00a0586,4'], ['en', 2586.4, 1, '2,586.4']])
    assert.equal(numberText(language, value, digits), expected, `${language} ${value}`);
});

test("the page's door record replays in demon run to the same block", async () => {
  const run = await pageRun('pressure');
  const record = path.join(folder, 'page.doors');
  const json = path.join(folder, 'replay.json');
  writeFileSync(record, doorRecord(run.rows, 'pressure'));
  demon('--policy', `script:${record}`, '--json', json);
  assert.equal(JSON.parse(readFileSync(json, 'utf8')).final_block_fnv1a, run.fingerprint);
});

test('shortest number texts from the module, as std::to_chars writes them', async () => {
  const kordun = await loadKordun(factory);
  for (const [value, single, expected] of [
    [0, false, '0'], [-0, false, '-0'], [1, false, '1'], [0.1, false, '0.1'], [-2.5, false, '-2.5'],
    [1e21, false, '1e+21'], [123456, false, '123456'], [1e-7, false, '1e-07'], [0.0001234, false, '0.0001234'],
    [1.5e-5, false, '1.5e-05'], [100, false, '100'], [1e5, false, '1e+05'], [1e16, false, '1e+16'],
    [Math.fround(5.275447), true, '5.275447'], [Math.fround(0.1), true, '0.1'], [Math.fround(3.6625926), true, '3.6625926'],
    [Math.fround(1e-10), true, '1e-10'], [Math.fround(16777216), true, '16777216'],
    // Whole numbers to their last digit; the ends of the ranges.
    [Math.fround(8.589973e9), true, '8589973504'], [2 ** 60, false, '1152921504606846976'],
    [5e-324, false, '5e-324'], [Number.MAX_VALUE, false, '1.7976931348623157e+308'],
    [Math.fround(1.4e-45), true, '1e-45'], [Math.fround(3.4028235e38), true, '3.4028235e+38'],
  ]) assert.equal(kordun.shortestText(value, single), expected, `${value}`);
});

test("a count decides the form of the words after it, by each language's own rule", () => {
  // 1, 2, 5, 21, 11 and 0: the counts where the rules of the six languages part.
  const counts = [1, 2, 5, 21, 11, 0];
  for (const [language, forms] of Object.entries({
    en: ['1 atom', '2 atoms', '5 atoms', '21 atoms', '11 atoms', '0 atoms'],
    de: ['1 Atom', '2 Atome', '5 Atome', '21 Atome', '11 Atome', '0 Atome'],
    es: ['1 átomo', '2 átomos', '5 átomos', '21 átomos', '11 átomos', '0 átomos'],
    fr: ['1 atome', '2 atomes', '5 atomes', '21 atomes', '11 atomes', '0 atome'],
    ru: ['1 атом', '2 атома', '5 атомов', '21 атом', '11 атомов', '0 атомов'],
    uk: ['1 атом', '2 атоми', '5 атомів', '21 атом', '11 атомів', '0 атомів'],
  })) assert.deepEqual(counts.map((count) => text(language, 'atomCount', { count })), forms, language);
  // The count in the language's digits, the form by its size also below 0.
  assert.equal(text('ru', 'atomCount', { count: -22 }), '-22 атома');
  assert.equal(text('de', 'atomCount', { count: 1000 }), '1.000 Atome');
  assert.match(text('uk', 'shareOpened', { count: 1000 }), /1\s000 положень дверцят/);
  assert.equal(text('ru', 'announcement', { call: 250, left: text('ru', 'atomCount', { count: 501 }), right: text('ru', 'atomCount', { count: 499 }),
    leftTemperature: '5,3', rightTemperature: '5,2' }), 'Ход 250: слева 501 атом, температура 5,3; справа 499 атомов, температура 5,2.');
  assert.throws(() => text('en', 'atomCount'), /count/);
});

test('speed histograms: shares of each chamber, which make up its atoms', async () => {
  const run = await pageRun('temperature');
  for (const [chamber, atoms] of [['left', run.block.leftAtoms], ['right', run.block.rightAtoms], ['whole', 1000]]) {
    const histogram = histogramOf(run.block, chamber);
    assert.equal(histogram.atoms, atoms);
    assert.ok(Math.abs(histogram.share.reduce((a, b) => a + b, 0) - 1) < 1e-12);
  }
  // The temperature demon sorts by speed: the right chamber's mean bin lies higher.
  const mean = (share) => share.reduce((sum, value, bin) => sum + value * bin, 0);
  assert.ok(mean(histogramOf(run.block, 'right').share) > mean(histogramOf(run.block, 'left').share) + 2);
});

test('every language has every text', () => {
  assert.deepEqual(Languages, ['en', 'de', 'es', 'fr', 'ru', 'uk']);
  for (const language of Languages) assert.deepEqual(textKeys(language).sort(), textKeys('en').sort(), language);
  for (const language of Languages) for (const key of textKeys(language)) assert.notEqual(text(language, key, { count: 2 }), '');
  assert.equal(text('en', 'call', { call: 12 }), 'Turn 12 of 1000');
  assert.equal(text('ru', 'call', { call: 12 }), 'Ход 12 из 1000');
});

test("the page's language: the URL's, else the browser's first we have, else English", () => {
  for (const [requested, browser, expected] of [
    ['ru', ['en-US'], 'ru'], ['RU-ru', [], 'ru'], ['ja', ['ru-RU', 'en'], 'ru'], [null, ['ja-JP', 'en-GB'], 'en'],
    [null, ['ru'], 'ru'], [null, [], 'en'], ['en', ['ru-RU'], 'en'], [null, ['ja', 'ru_RU'], 'ru'],
    ['de', ['ru-RU'], 'de'], [null, ['uk-UA', 'ru_RU'], 'uk'], [null, ['fr-CA'], 'fr'], ['es-MX', [], 'es'],
  ]) assert.equal(chooseLanguage(requested, browser), expected, `${requested} ${browser}`);
});

test('URL parameters, and what is refused among them', () => {
  const none = { player: null, pace: null, goal: null, language: null, refused: [] };
  for (const [search, expected] of [
    ['', none],
    ['?policy=temperature&pace=max', { ...none, player: 'temperature', pace: Infinity }],
    ['?policy=alternate:0,10&pace=60&lang=ru&goal=atoms', { ...none, player: 'alternate:0,10', pace: 60, goal: 'atoms', language: 'ru' }],
    ['?policy=alternate%3A0%2C10', { ...none, player: 'alternate:0,10' }],
    ['?pace=1', { ...none, pace: 1 }],
    ['?pace=100', { ...none, pace: 100 }],
    ['?pace=2.5', { ...none, pace: 2.5 }],
    ['?pace=1000', { ...none, pace: 1000 }],
    ['?pace=0', { ...none, refused: [{ parameter: 'pace', value: '0', why: 'tooSlow' }] }],
    ['?pace=-1', { ...none, refused: [{ parameter: 'pace', value: '-1', why: 'notNumber' }] }],
    ['?pace=fast&policy=', { ...none, refused: [{ parameter: 'pace', value: 'fast', why: 'notNumber' }] }],
    ['?pace=1000000000', { ...none, refused: [{ parameter: 'pace', value: '1000000000', why: 'tooFast' }] }],
    ['?goal=speed', { ...none, refused: [{ parameter: 'goal', value: 'speed', why: 'unknownGoal' }] }],
  ]) assert.deepEqual(urlOptions(search), expected, search);
});

// A run loop on a clock the test moves: frames 1/60 s apart.
function fakeLoop(pace, callsLeft = Infinity, callCost = 0) {
  const scheduled = [];
  const made = { calls: 0, frames: 0 };
  let clock = 0;
  const loop = new RunLoop({
    onCalls: (count) => {
      for (let i = 0; i < count && made.calls < callsLeft; ++i) { made.calls += 1; clock += callCost; }
      return made.calls < callsLeft;
    },
    onFrame: () => { made.frames += 1; },
    schedule: (callback) => scheduled.push(callback),
    cancel: (handle) => { scheduled[handle - 1] = null; },
    now: () => clock,
  });
  loop.pace = pace;
  const runFrames = (count, spacing = 1000 / 60) => {
    for (let i = 0; i < count; ++i) {
      const next = scheduled.pop();
      scheduled.length = 0;
      if (!next) return;
      clock += spacing;
      next(clock);
    }
  };
  return { loop, made, scheduled, runFrames };
}

test('the run loop keeps its pace, and asks for no frame while stopped', () => {
  const { loop, made, scheduled, runFrames } = fakeLoop(30);
  loop.start();
  runFrames(61);  // one second after the first frame
  assert.equal(made.calls, 31);
  loop.stop();
  assert.equal(scheduled.filter(Boolean).length, 0);
  const frames = made.frames;
  runFrames(10);
  assert.equal(made.frames, frames);
});

test('at a slow pace the run loop sleeps between calls, and keeps its pace', () => {
  for (const pace of [1, 5, 12]) {
    let clock = 0;
    let frames = 0;
    let calls = 0;
    const scheduled = [];
    const loop = new RunLoop({
      onCalls: (count) => { calls += count; return true; },
      onFrame: () => {},
      schedule: (callback) => scheduled.push(callback),
      cancel: () => {},
      now: () => clock,
      // A sleep moves the clock on to its end; the frame after it comes at the next 60th of a second.
      sleep: (callback, milliseconds) => { clock += milliseconds; callback(); return 1; },
      wake: () => {},
    });
    loop.pace = pace;
    loop.start();
    while (clock < 10000) {
      clock += 1000 / 60;
      frames += 1;
      scheduled.pop()(clock);
    }
    loop.stop();
    assert.ok(Math.abs(calls - (1 + pace * 10)) <= 1, `pace ${pace}: ${calls} calls in 10 s`);
    assert.ok(frames <= calls + 2, `pace ${pace}: ${frames} frames for ${calls} calls`);
  }
});

test('the run loop catches up a long stall only a little', () => {
  const { loop, made, runFrames } = fakeLoop(60);
  loop.start();
  runFrames(1);
  runFrames(1, 10000);
  assert.equal(made.calls, 1 + 15);
});

test('at the fastest pace a frame calls for its budget, and the loop stops at the end', () => {
  const { loop, made, scheduled, runFrames } = fakeLoop(Infinity, 1000, 0.5);
  loop.start();
  runFrames(1);
  assert.equal(made.calls, FrameBudget / 0.5);
  runFrames(100);
  assert.equal(made.calls, 1000);
  assert.equal(loop.running, false);
  assert.equal(scheduled.length, 0);
});

test('the scoreboard ranks by the goal chosen, ties in order', () => {
  const row = (player, atomDifference, temperatureDifference, entropyChange, thisRun = false) =>
    ({ player, atomDifference, temperatureDifference, entropyChange, thisRun });
  // The figures of the five runs from the start layout, rounded.
  const references = [row('closed', -16, 35, 0.5), row('open', 4, 60, 1), row('temperature', 274, 2586, -118.6),
    row('pressure', 1000, 1404, -140)];
  const person = row('human', 274, 900, -40, true);
  for (const [goal, order] of [
    ['entropy', ['pressure', 'temperature', 'human', 'closed', 'open']],
    ['temperature', ['temperature', 'pressure', 'human', 'open', 'closed']],
    ['atoms', ['pressure', 'temperature', 'human', 'open', 'closed']],
  ]) assert.deepEqual(rankRuns(references, person, goal).map((r) => r.player), order, goal);
});

test("the atoms' shades and colours are the window's, speed by speed and atom by atom", async () => {
  const kordun = await loadKordun(factory);
  const { colours, slowest, fastest } = kordun.speedScale;
  const lines = execFileSync(nativeColours(), { encoding: 'utf8' }).trim().split('\n');
  assert.equal(lines.length, 221);
  for (const line of lines) {
    const [speed, shade, ...rgb] = line.split(' ').map(Number);
    assert.equal(kordun.speedShade(speed), shade, `speed ${speed}`);
    assert.deepEqual(colours[shade], rgb, `speed ${speed}`);
  }
  // The lines span every shade, slowest to fastest, which the scale's ends bound.
  assert.equal(new Set(lines.map((line) => line.split(' ')[1])).size, colours.length);
  assert.deepEqual([slowest, fastest], [0.2, 10.2]);
  // Each atom of a run's block in the shade of its speed.
  const run = await pageRun('temperature');
  const atoms = run.block.atoms;
  const shades = Array.from(run.block.atomShades);
  assert.deepEqual(shades, Array.from({ length: atoms.length / 4 },
    (_, atom) => run.kordun.speedShade(Math.abs(atoms[4 * atom + 2]) + Math.abs(atoms[4 * atom + 3]))));
  assert.ok(new Set(shades).size > 20, 'a run spreads its atoms over many shades');
});

test("a chamber's mean speed from its atoms is the library's temperature", async () => {
  const { meanSpeed } = await import('../../web/speed_histogram.mjs');
  const run = await pageRun('temperature');
  // The library sums with its own roundings to single; the page's mean, the
  // plots' first point only, is a plain double.
  assert.ok(Math.abs(meanSpeed(run.block.atoms, 'left') - run.block.leftTemperature) < 1e-5);
  assert.ok(Math.abs(meanSpeed(run.block.atoms, 'right') - run.block.rightTemperature) < 1e-5);
});
