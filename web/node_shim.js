// Put before emscripten's module (--extern-pre-js). This emscripten writes
// its node support for CommonJS (require, __dirname), which an ES module does
// not have: under node they are made here; a browser never reaches them.
const kordunUnderNode = typeof process === 'object' && typeof process.versions === 'object' &&
                        typeof process.versions.node === 'string';
const require = kordunUnderNode ? (await import('node:module')).createRequire(import.meta.url) : undefined;
const __dirname = kordunUnderNode ? new URL('.', import.meta.url).pathname : '';
