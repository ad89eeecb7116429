// Which build of the library this browser runs. The page carries two: one
// with WebAssembly's 128-bit vectors (the four-atom step, the faster) and
// one without (the scalar step, for browsers that lack them); both give the
// same blocks, bit for bit. The vectors are asked for by validating a tiny
// module that uses them, and a module that still fails to compile gives way
// to the next, so only a browser that can run neither is refused.
import factoryWithVectors from 'kordun-module';
import factoryScalar from 'kordun-module-scalar';
import { simd } from 'wasm-feature-detect';

import { loadKordun } from './kordun.mjs';

// The page's builds of the module, the preferred first.
const Builds = [
  { name: 'simd', factory: factoryWithVectors, usable: simd },
  { name: 'scalar', factory: factoryScalar, usable: async () => true },
];

/** Thrown when no build of the module runs here; reasons holds each build's failure. */
export class NoModuleError extends Error {
  constructor(reasons) {
    super(`no build of the module runs in this browser: ${reasons.join('; ') || 'no WebAssembly'}`);
    this.name = 'NoModuleError';
    this.reasons = reasons;
  }
}

/**
 * Loads the first build this browser runs and wraps it (kordun.mjs).
 * Resolves to { kordun, build } with build's name; rejects with a
 * NoModuleError where none runs. The builds' own complaints (emscripten's
 * "Aborted(...)" on standard error) are kept in the reasons rather than
 * shown: a build that gives way is no error of the page's.
 */
export async function loadModule() {
  const reasons = [];
  if (typeof WebAssembly !== 'object') throw new NoModuleError(reasons);
  for (const build of Builds) {
    if (!(await build.usable().catch(() => false))) {
      reasons.push(`${build.name}: not supported`);
      continue;
    }
    const complaints = [];
    let loaded = false;
    const printErr = (text) => (loaded ? console.error(text) : complaints.push(text));
    try {
      const kordun = await loadKordun(build.factory, { printErr });
      loaded = true;
      return { kordun, build: build.name };
    } catch (error) {
      reasons.push(`${build.name}: ${complaints[0] ?? error?.message ?? error}`);
    }
  }
  throw new NoModuleError(reasons);
}
