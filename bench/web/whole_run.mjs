// A benchmark of whole runs in the WebAssembly module under node, beside
// the native library's WholeRun benchmark (bench/chamber_bench.cpp): M_BEGIN
// and 1,000 M_RAB calls. Prints the median and the fastest of many runs (on
// a shared machine the fastest is the steadier figure to compare); checks
// nothing.
//
//   node bench/web/whole_run.mjs [build/web/B_KORDUN.mjs] [--native build/bench/bench/kordun_bench] [--runs 200]
import { execFileSync } from 'node:child_process';
import { performance } from 'node:perf_hooks';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

import { CallsPerRun, loadKordun } from '../../web/kordun.mjs';

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: { native: { type: 'string' }, runs: { type: 'string', default: '200' } },
});
const modulePath = positionals[0] ?? 'build/web/B_KORDUN.mjs';
const runs = Number(values.runs);
const kordun = await loadKordun((await import(pathToFileURL(modulePath).href)).default);

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
const fastest = (times) => Math.min(...times);

function wholeRuns(door) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const start = performance.now();
    kordun.begin();
    for (let call = 0; call < CallsPerRun; ++call) kordun.step(door);
    times.push(performance.now() - start);
  }
  return times;
}

// The native benchmark's repetitions, in milliseconds per whole run, by door.
function nativeTimes() {
  if (!values.native) return {};
  const output = execFileSync(values.native, ['--benchmark_filter=^WholeRun/', '--benchmark_repetitions=20',
    '--benchmark_format=json'], { encoding: 'utf8' });
  const times = {};
  for (const entry of JSON.parse(output).benchmarks) {
    if (entry.run_type !== 'iteration') continue;
    const door = Number(/door:(\d+)/.exec(entry.run_name)[1]);
    const scale = { ns: 1e-6, us: 1e-3, ms: 1 }[entry.time_unit];
    (times[door] ??= []).push(entry.real_time * scale);
  }
  return times;
}

wholeRuns(0);  // warm-up: the engine compiles the module's hot code
const native = nativeTimes();
console.log(`node ${process.versions.node}, V8 ${process.versions.v8}; ${runs} runs of the module, 20 repetitions natively`);
console.log('| door | module, median ms | native, median ms | ratio | module, fastest ms | native, fastest ms | ratio |');
console.log('|---:|---:|---:|---:|---:|---:|---:|');
const figure = (value) => (value === undefined ? '-' : value.toFixed(3));
const ratio = (a, b) => (b === undefined ? '-' : (a / b).toFixed(2));
for (const door of [0, 25]) {
  const web = wholeRuns(door);
  const mine = native[door];
  const [webMedian, webFastest] = [median(web), fastest(web)];
  const [nativeMedian, nativeFastest] = mine ? [median(mine), fastest(mine)] : [undefined, undefined];
  console.log(`| ${door} | ${figure(webMedian)} | ${figure(nativeMedian)} | ${ratio(webMedian, nativeMedian)} | ` +
    `${figure(webFastest)} | ${figure(nativeFastest)} | ${ratio(webFastest, nativeFastest)} |`);
}
