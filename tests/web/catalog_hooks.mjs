// Resolves the modules the build makes for the page, for tests that import
// the page's modules directly, as the page's bundle and import map do:
// 'kordun-catalogs', its translations from po/ (build/web/catalogs.mjs), and
// 'kordun-chamber', the chamber's numbers from B_KORDUN.h (build/web/chamber.mjs).
import { pathToFileURL } from 'node:url';
import { catalogsPath, chamberPath } from './paths.mjs';

export async function resolve(specifier, context, nextResolve) {
  if (specifier === 'kordun-catalogs') return { url: pathToFileURL(catalogsPath()).href, shortCircuit: true };
  if (specifier === 'kordun-chamber') return { url: pathToFileURL(chamberPath()).href, shortCircuit: true };
  return nextResolve(specifier, context);
}
