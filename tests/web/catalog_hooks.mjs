// Resolves 'kordun-catalogs', the module of the page's translations that the
// build makes from po/ (build/web/catalogs.mjs), for tests that import the
// page's modules directly, as the page's bundle and import map do.
import { pathToFileURL } from 'node:url';
import { catalogsPath } from './paths.mjs';

export async function resolve(specifier, context, nextResolve) {
  if (specifier === 'kordun-catalogs') return { url: pathToFileURL(catalogsPath()).href, shortCircuit: true };
  return nextResolve(specifier, context);
}
