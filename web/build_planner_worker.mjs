// Puts the planner's Worker together: the planner's classic script
// (demon_planner_script.js) followed by planner_worker_main.mjs bundled by
// esbuild, written as the text of an ES module's default export, which the
// page imports and starts as a classic Worker from a Blob: the page stays
// one file that opens from disk, and the planner's module is compiled in
// the Worker, never on the page's own thread.
//
//   node web/build_planner_worker.mjs --planner-script build/web/demon_planner_script.js
//                                     --chamber build/web/chamber.mjs --out build/web/demon_planner_worker.mjs
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(message) {
  console.error(`build_planner_worker: ${message}`);
  process.exit(1);
}

const { values } = parseArgs({
  options: { 'planner-script': { type: 'string' }, chamber: { type: 'string' }, out: { type: 'string' } },
});
if (!values['planner-script'] || !values.chamber || !values.out)
  fail('usage: build_planner_worker.mjs --planner-script demon_planner_script.js --chamber chamber.mjs --out demon_planner_worker.mjs');
const plannerScript = readFileSync(values['planner-script'], 'utf8');
if (!/\bcreatePlannerModule\b/.test(plannerScript)) fail(`${values['planner-script']} defines no createPlannerModule`);

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  fail(`esbuild is missing: run "npm ci" in ${path.dirname(here)} first`);
}

const bundle = await esbuild.build({
  entryPoints: [path.join(here, 'planner_worker_main.mjs')],
  bundle: true,
  write: false,
  format: 'iife',
  platform: 'browser',
  target: ['chrome100', 'firefox100', 'safari15'],
  minify: true,
  legalComments: 'none',
  // The chamber's numbers from B_KORDUN.h, as the page's bundle takes them.
  alias: { 'kordun-chamber': path.resolve(values.chamber) },
  logLevel: 'warning',
});
const script = `${plannerScript}\n${bundle.outputFiles[0].text}`;
mkdirSync(path.dirname(path.resolve(values.out)), { recursive: true });
writeFileSync(values.out, `// The planner's Worker script (web/build_planner_worker.mjs).\nexport default ${JSON.stringify(script)};\n`);
console.log(`build_planner_worker: ${values.out} (${Math.round(script.length / 1024)} KiB)`);
