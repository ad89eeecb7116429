// Where the web tests find what they compare: the module of the web preset
// and the native build's library and demon, by default in this tree's build
// folders; scripts/test-web.sh names them through the environment.
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

function required(variable, fallback, what) {
  const file = process.env[variable] || path.join(root, fallback);
  if (!existsSync(file)) throw new Error(`${what} is missing: ${file} (build it, or name it in ${variable})`);
  return file;
}

export const modulePath = () => required('KORDUN_WEB_MODULE', 'build/web/B_KORDUN.mjs', 'the web module');
export const plannerModulePath = () =>
  required('KORDUN_WEB_PLANNER_MODULE', 'build/web/demon_planner.mjs', 'the planner module');
export const plannerWorkerPath = () =>
  required('KORDUN_WEB_PLANNER_WORKER', 'build/web/demon_planner_worker.mjs', 'the page\'s planner Worker script');
export const scalarModulePath = () =>
  required('KORDUN_WEB_SCALAR_MODULE', 'build/web/B_KORDUN_scalar.mjs', 'the web module without vectors');
export const pagePath = () => required('KORDUN_WEB_PAGE', 'build/web/demon.html', 'the page');
export const catalogsPath = () =>
  required('KORDUN_WEB_CATALOGS', 'build/web/catalogs.mjs', "the page's catalogs");
export const chamberPath = () =>
  required('KORDUN_WEB_CHAMBER', 'build/web/chamber.mjs', "the chamber's numbers from B_KORDUN.h");
export const sitePath = () => required('KORDUN_WEB_SITE', 'build/web/site', 'the hosted copy of the page');
export const nativeLibrary = () => required('KORDUN_NATIVE_LIBRARY', 'build/native/host/B_KORDUN.so', 'the native library');
export const demonProgram = () => required('KORDUN_DEMON', 'build/native/host/demon', 'the native demon');
export const nativeFingerprints = () =>
  required('KORDUN_NATIVE_FINGERPRINTS', 'build/web-test/native_fingerprints', 'the native fingerprint tool');
export const nativeColours = () =>
  required('KORDUN_NATIVE_COLOURS', 'build/web-test/native_colours', 'the native colour tool');
