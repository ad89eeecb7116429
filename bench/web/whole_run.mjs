// A benchmark of whole runs in the WebAssembly module under node, beside
// the native library's WholeRun benchmark (bench/chamber_bench.cpp): M_BEGIN
// and 1,000 M_RAB calls, median of many runs. Prints a table; checks nothing.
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

// The native benchmark's medians, in milliseconds, by door.
function nativeMedians() {
  if (!values.native) return {};
  const output = execFileSync(values.native, ['--benchmark_filter=^WholeRun/', '--benchmark_repetitions=10',
    '--benchmark_report_aggregates_only=true', '--benchmark_format=json'], { encoding: 'utf8' });
  const medians = {};
  for (const entry of JSON.parse(output).benchmarks) {
    if (entry.aggregate_name !== 'median') continue;
    const door = Number(/door:(\d+)/.exec(entry.run_name)[1]);
    const scale = { ns: 1e-6, us: 1e-3, ms: 1 }[entry.time_unit];
    medians[door] = entry.real_time * scale;
  }
  return medians;
}

wholeRuns(0);  // warm-up: the engine compiles the module's hot code
const native = nativeMedians();
console.log(`node ${process.versions.node}, V8 ${process.versions.v8}, ${runs} runs each`);
console.log('| door | module (node), ms | native, ms | ratio |');
console.log('|---:|---:|---:|---:|');
for (const door of [0, 25]) {
  const web = median(wholeRuns(door));
  const mine = native[door];
  console.log(`| ${door} | ${web.toFixed(3)} | ${mine ? mine.toFixed(3) : '-'} | ${mine ? (web / mine).toFixed(2) : '-'} |`);
}
