// The WebAssembly module against the native library: the same blocks after
// every call of the whole runs, the same report, and demon's policies
// choosing the same doors as the native demon does. The whole runs and the
// policies are checked for both builds of the module, with vectors and
// without (the scalar step, for browsers that lack them).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { blockFingerprint } from '../../web/block_fingerprint.mjs';
import { CallsPerRun, loadKordun } from '../../web/kordun.mjs';
import { demonProgram, modulePath, nativeFingerprints, nativeLibrary, root, scalarModulePath } from './paths.mjs';

const factory = (await import(pathToFileURL(modulePath()).href)).default;
const kordun = await loadKordun(factory);
const scalarFactory = (await import(pathToFileURL(scalarModulePath()).href)).default;
const builds = [
  { name: 'module', factory, kordun },
  { name: 'scalar module', factory: scalarFactory, kordun: await loadKordun(scalarFactory) },
];

// The whole runs every build reproduces (tests/support/whole_runs.h).
const wholeRuns = [
  { name: 'closed', door: () => 0, left: 508, right: 492, final: '1802ac1c59063d05' },
  { name: 'open', door: () => 25, left: 487, right: 513, final: '8b608d8e6cbcba41' },
  { name: 'alternate', door: (call) => (call % 2 === 1 ? 0 : 10), left: 491, right: 509, final: '8069c4fafd412895' },
];

for (const { name, factory: buildFactory } of builds) for (const run of wholeRuns) {
  // A fresh module each, as the native tool is a fresh process: right after
  // M_BEGIN the block's counts still hold the previous run's figures.
  test(`${name}, door ${run.name}: the native block after every call`, async () => {
    const fresh = await loadKordun(buildFactory);
    const native = execFileSync(nativeFingerprints(), [nativeLibrary(), run.name], { encoding: 'utf8' })
      .trim().split('\n');
    assert.equal(native.length, CallsPerRun + 1);
    const block = fresh.begin();
    const web = [blockFingerprint(block.bytes)];
    for (let call = 1; call <= CallsPerRun; ++call) {
      fresh.step(run.door(call));
      web.push(blockFingerprint(block.bytes));
    }
    const firstDifference = web.findIndex((fingerprint, call) => fingerprint !== native[call]);
    assert.equal(firstDifference, -1, `the blocks differ from call ${firstDifference} on`);
    assert.equal(web[CallsPerRun], run.final);
    assert.deepEqual([block.stepsLeft, block.leftAtoms, block.rightAtoms], [0, run.left, run.right]);
  });
}

test('a new block per run; the old one is never written again', () => {
  const first = kordun.begin();
  kordun.step(25);
  const kept = blockFingerprint(first.bytes);
  const second = kordun.begin();
  assert.notEqual(second.address, first.address);
  assert.equal(second.stepsLeft, CallsPerRun);
  for (let call = 0; call < 5; ++call) kordun.step(25);
  assert.equal(blockFingerprint(first.bytes), kept);
});

const report = (separator) =>
  '[report_host]\nВСЕ!\n[report_host]\nРезультат:\nРазность атомов -16\n' +
  `Разность температур 35${separator}0236892700195\n`;

// The process's locale as the POSIX build reads it: LC_ALL, else LC_NUMERIC, else LANG.
for (const [locale, separator] of [
  [{ LC_ALL: 'C' }, '.'],
  [{ LC_ALL: 'ru_RU.UTF-8' }, ','],
  [{ LANG: 'ru_RU.UTF-8' }, ','],
  [{ LC_NUMERIC: 'de_DE.UTF-8', LANG: 'en_US.UTF-8' }, ','],
  [{ LANG: 'en_GB.UTF-8' }, '.'],
]) {
  test(`the report on standard error under ${JSON.stringify(locale)}`, () => {
    const environment = { ...process.env };
    for (const name of ['LC_ALL', 'LC_NUMERIC', 'LANG']) delete environment[name];
    // The wrapper's build-made modules resolve as under this test (catalog_hooks.mjs).
    const result = spawnSync(process.execPath, ['--import', path.join(root, 'tests/web/register_catalogs.mjs'),
      path.join(root, 'tests/web/report_host.mjs'), modulePath()], {
      env: { ...environment, ...locale },
      encoding: 'utf8',
    });
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stderr, report(separator));
  });
}

test("a host's own handler gets the report instead", () => {
  const shown = [];
  kordun.showMessage = (text) => shown.push(text);
  try {
    const block = kordun.begin();
    while (block.stepsLeft > 0) kordun.step(0);
    kordun.step(0);
    kordun.step(0);
  } finally {
    kordun.showMessage = null;
  }
  assert.equal(shown.length, 4);
  assert.equal(shown[0], 'ВСЕ!');
  assert.match(shown[1], /^Результат:\nРазность атомов -16\nРазность температур 35[.,]0236892700195\n$/);
  assert.deepEqual(shown.slice(2), shown.slice(0, 2));
});

// Runs a policy of the module over a whole run: its doors and the final block.
function webRun(choose, kordun) {
  assert.equal(choose(), '');
  const block = kordun.begin();
  kordun.resetPolicy();
  const doors = [];
  for (let call = 1; call <= CallsPerRun; ++call) {
    const door = kordun.decide(call);
    doors.push(door);
    kordun.step(door);
  }
  return { doors, fingerprint: blockFingerprint(block.bytes) };
}

function nativeRun(policy) {
  const folder = mkdtempSync(path.join(tmpdir(), 'kordun-web-'));
  const record = path.join(folder, 'run.doors');
  const summary = path.join(folder, 'run.json');
  execFileSync(demonProgram(), ['run', '--quiet', '--library', nativeLibrary(), '--policy', policy,
    '--record', record, '--json', summary], { stdio: ['ignore', 'ignore', 'ignore'] });
  const doors = readFileSync(record, 'utf8').split('\n').filter((line) => /^\d+$/.test(line)).map(Number);
  return { doors, fingerprint: JSON.parse(readFileSync(summary, 'utf8')).final_block_fnv1a, record, folder };
}

for (const { name, kordun } of builds) for (const policy of ['temperature', 'pressure', 'random:7', 'alternate:3,20']) {
  test(`${name}, policy ${policy}: the native demon's doors and final block`, () => {
    const native = nativeRun(policy);
    const web = webRun(() => kordun.choosePolicy(policy), kordun);
    assert.equal(kordun.policyName, policy);
    assert.equal(web.doors.length, native.doors.length);
    assert.deepEqual(web.doors, native.doors);
    assert.equal(web.fingerprint, native.fingerprint);
  });
}

test("a door record replays as the native demon's script", () => {
  const native = nativeRun('temperature');
  const text = readFileSync(native.record, 'utf8');
  const web = webRun(() => kordun.choosePolicyScript('run.doors', text), kordun);
  assert.equal(kordun.policyName, 'script:run.doors');
  assert.deepEqual(web.doors, native.doors);
  assert.equal(web.fingerprint, native.fingerprint);
});

test('a refused policy names what is wrong and keeps the last choice', () => {
  assert.equal(kordun.choosePolicy('closed'), '');
  for (const [choose, message] of [
    [() => kordun.choosePolicy('sideways'), /^unknown policy 'sideways' \(known: temperature, /],
    [() => kordun.choosePolicy('fixed:300'), /300/],
    [() => kordun.choosePolicyScript('bad.doors', '1\n2\nwide\n'), /^script bad\.doors, line 3: /],
    [() => kordun.choosePolicyScript('../x', '1\n'), /plain file name/],
  ]) {
    assert.match(choose(), message);
    assert.equal(kordun.policyName, 'closed');
  }
});

test("a door record's warnings, as demon run gives them, in the language the host asks for", () => {
  for (const [language, text, warning] of [
    ['en', '# nothing but a comment\n\n', /^the script empty\.doors holds no door: every call keeps the door closed$/],
    ['en', '', /holds no door/],
    ['en', '3\n'.repeat(2000), /holds 2000 doors, but a run makes 1000 calls: the last 1000 are not played/],
    ['en', '3\n'.repeat(1000), /^$/],
    ['ru', '', /^сценарий empty\.doors не содержит ни одной дверцы/],
  ]) {
    kordun.policyLanguage = language;
    assert.equal(kordun.choosePolicyScript('empty.doors', text), '');
    assert.match(kordun.policyWarning, warning, `${language} ${text.slice(0, 20)}`);
  }
  assert.match(kordun.choosePolicyScript('bad.doors', 'wide\n'), /^сценарий bad\.doors, строка 1: /);
  kordun.policyLanguage = 'en';
  assert.match(kordun.choosePolicyScript('bad.doors', 'wide\n'), /^script bad\.doors, line 1: /);
  assert.equal(kordun.choosePolicy('closed'), '');
  assert.equal(kordun.policyWarning, '');
});

// The module's registry is demon's: every policy its help lists but the
// planner (which needs threads the module is built without), in the same
// order, each named for people in every language the module speaks.
test("the module's policies are demon's registry, named in every language", () => {
  const help = execFileSync(demonProgram(), ['--lang', 'en', 'run', '--help'], { encoding: 'utf8' });
  const listed = help.slice(help.indexOf('Policies (--policy):'))
    .split('\n').slice(1).map((line) => /^ {2}(\S+) /.exec(line)?.[1]).filter(Boolean);
  assert.deepEqual(kordun.policyKinds.map((kind) => kind.syntax), listed.filter((syntax) => syntax !== 'planner:GOAL'));
  for (const kind of kordun.policyKinds.filter((each) => each.example !== ''))
    assert.equal(kordun.choosePolicy(kind.example), '', kind.example);
  const names = (language) => {
    kordun.policyLanguage = language;
    return ['temperature', 'fixed:7', 'alternate:0,10', 'random:42', 'script:a.doors', 'fixed', 'sideways']
      .map((written) => kordun.personName(written));
  };
  assert.deepEqual(names('en'), ['temperature demon', 'door always open 7 wide', 'door 0 and 10 wide in turn',
    'door at random (series 42)', 'doors from the file a.doors', 'fixed', 'sideways']);
  assert.deepEqual(names('ru'), ['демон температуры', 'дверца всегда открыта на 7', 'дверца по очереди: 0 и 10',
    'дверца наугад (серия 42)', 'дверцы из файла a.doors', 'fixed', 'sideways']);
  const english = names('en');
  for (const language of ['de', 'es', 'fr', 'uk']) {
    const translated = names(language);
    for (let i = 0; i < 5; ++i) assert.notEqual(translated[i], english[i], `${language}: ${translated[i]}`);
    assert.match(translated[1], /\b7\b/);
  }
  kordun.policyLanguage = 'en';
  assert.match(kordun.choosePolicy('sideways'), /^unknown policy 'sideways'/);
  kordun.policyLanguage = 'de';
  assert.match(kordun.choosePolicy('sideways'), /^unbekannte/i);
  kordun.policyLanguage = 'en';
});

test('thousands of runs: the memory grows, and an old block still reads', async () => {
  const fresh = await loadKordun(factory);
  const first = fresh.begin();
  fresh.step(25);
  const kept = blockFingerprint(first.bytes);
  const atoms = first.atoms[0];
  // 16,020 bytes a run, never freed: far more than the module's first 16 MiB.
  for (let run = 0; run < 3000; ++run) fresh.begin();
  const last = fresh.begin();
  assert.notEqual(last, null);
  fresh.step(0);
  assert.equal(last.stepsLeft, CallsPerRun - 1);
  assert.equal(blockFingerprint(first.bytes), kept);
  assert.equal(first.atoms[0], atoms);
});

test("docs/web.md's ten-line host, beside the module as a user puts it", () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'kordun-host-'));
  copyFileSync(modulePath(), path.join(folder, 'B_KORDUN.mjs'));
  copyFileSync(path.join(root, 'tests/web/minimal_host.mjs'), path.join(folder, 'minimal_host.mjs'));
  const result = spawnSync(process.execPath, [path.join(folder, 'minimal_host.mjs')],
    { env: { ...process.env, LC_ALL: 'C' }, encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  assert.equal(result.stdout, 'left 508 atoms at 5.292906761169434, right 492 atoms at 5.327930450439453\n');
  assert.equal(result.stderr, report('.').replaceAll('[report_host]', '[minimal_host]'));
  const documented = readFileSync(path.join(root, 'docs/web.md'), 'utf8');
  assert.ok(documented.includes(readFileSync(path.join(root, 'tests/web/minimal_host.mjs'), 'utf8')),
    'docs/web.md shows tests/web/minimal_host.mjs as it is');
});

// What a browser without vectors does with each build: validate it with
// WebAssembly's vector instructions off. binaryen's validator (emscripten's
// own, with everything but bulk memory off) stands in for such a browser.
test('the scalar module needs no vectors; the other does', () => {
  const wasmOf = (file) => {
    const data = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(readFileSync(file, 'utf8'));
    assert.ok(data, `${file} holds its WebAssembly inline`);
    const folder = mkdtempSync(path.join(tmpdir(), 'kordun-wasm-'));
    const wasm = path.join(folder, 'module.wasm');
    writeFileSync(wasm, Buffer.from(data[1], 'base64'));
    return wasm;
  };
  const validate = (wasm) =>
    spawnSync('wasm-opt', ['--mvp-features', '--enable-bulk-memory', wasm, '-o', '/dev/null'], { encoding: 'utf8' });
  const scalar = validate(wasmOf(scalarModulePath()));
  assert.equal(scalar.status, 0, scalar.stderr);
  const vectors = validate(wasmOf(modulePath()));
  assert.notEqual(vectors.status, 0);
  assert.match(vectors.stderr, /SIMD/);
});
