// Builds the page as one file: web/'s modules and the library's two modules
// (with and without vectors) bundled by esbuild, with the planner's Worker
// script where one is built (build_planner_worker.mjs), and the bundle and
// the styles inlined into web/index.html, so the page opens from disk with
// no server and no network.
//
//   node web/build_page.mjs --module build/web/B_KORDUN.mjs --scalar-module build/web/B_KORDUN_scalar.mjs
//                           --catalogs build/web/catalogs.mjs --chamber build/web/chamber.mjs
//                           [--planner-worker build/web/demon_planner_worker.mjs] --out build/web/demon.html
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));

function fail(message) {
  console.error(`build_page: ${message}`);
  process.exit(1);
}

const { values } = parseArgs({
  options: {
    module: { type: 'string' }, 'scalar-module': { type: 'string' }, catalogs: { type: 'string' }, chamber: { type: 'string' },
    'planner-worker': { type: 'string' }, out: { type: 'string' },
  },
});
if (!values.module || !values['scalar-module'] || !values.catalogs || !values.chamber || !values.out)
  fail('usage: build_page.mjs --module B_KORDUN.mjs --scalar-module B_KORDUN_scalar.mjs --catalogs catalogs.mjs --chamber chamber.mjs [--planner-worker worker.mjs] --out demon.html');

let esbuild;
try {
  esbuild = await import('esbuild');
} catch {
  fail(`esbuild is missing: run "npm ci" in ${path.dirname(here)} first`);
}

// The release the About box names: the project's own version, from its CMakeLists.txt.
const version = /project\(B_KORDUN VERSION ([0-9.]+)/.exec(readFileSync(path.join(here, '../CMakeLists.txt'), 'utf8'))?.[1];
if (!version) fail('CMakeLists.txt names no project version');

// The planner's Worker script, or null where no planner module is built
// (the page then says it has no planner).
function plannerWorker(file) {
  return {
    name: 'planner-worker',
    setup(build) {
      build.onResolve({ filter: /^kordun-planner-worker$/ }, () =>
        (file ? { path: path.resolve(file) } : { path: 'none', namespace: 'no-planner' }));
      build.onLoad({ filter: /.*/, namespace: 'no-planner' }, () => ({ contents: 'export default null;', loader: 'js' }));
    },
  };
}

const bundle = await esbuild.build({
  entryPoints: [path.join(here, 'main.mjs')],
  bundle: true,
  write: false,
  format: 'esm',
  platform: 'browser',
  target: ['chrome100', 'firefox100', 'safari15'],
  minify: true,
  legalComments: 'none',
  alias: {
    'kordun-module': path.resolve(values.module), 'kordun-module-scalar': path.resolve(values['scalar-module']),
    // The translations of the page's texts, made from po/ by the build.
    'kordun-catalogs': path.resolve(values.catalogs),
    // The chamber's numbers, read by the build from B_KORDUN.h.
    'kordun-chamber': path.resolve(values.chamber),
  },
  define: { KORDUN_VERSION: JSON.stringify(version) },
  plugins: [plannerWorker(values['planner-worker'])],
  // Reached only under node (web/node_shim.js); a browser never loads it.
  external: ['node:module'],
  logLevel: 'warning',
});
const script = bundle.outputFiles[0].text;
const styles = readFileSync(path.join(here, 'style.css'), 'utf8');
// Text inside <script> and <style> ends at the first closing tag of its kind.
if (/<\/script/i.test(script)) fail('the bundle holds "</script", which would end the inlined script');
if (/<\/style/i.test(styles)) fail('style.css holds "</style"');

let html = readFileSync(path.join(here, 'index.html'), 'utf8');
const replace = (pattern, replacement, what) => {
  if (!pattern.test(html)) fail(`index.html has no ${what}`);
  html = html.replace(pattern, () => replacement);
};
replace(/<!-- For the page served from the tree[^>]*-->\n<script type="importmap">[^<]*<\/script>\n/, '', 'import map');
replace(/<link rel="stylesheet" href="style.css">/, `<style>\n${styles}</style>`, 'stylesheet link');
replace(/<script type="module" src="main.mjs"><\/script>/, `<script type="module">\n${script}</script>`, 'main script');

mkdirSync(path.dirname(path.resolve(values.out)), { recursive: true });
writeFileSync(values.out, html);
console.log(`build_page: ${values.out} (${Math.round(html.length / 1024)} KiB)`);
