// A host that runs the web module's whole run with the door closed and then
// makes the call that shows the report, which under node goes to standard
// error. Its output is what the module test reads.
import { pathToFileURL } from 'node:url';

import { loadKordun } from '../../web/kordun.mjs';

const factory = (await import(pathToFileURL(process.argv[2]).href)).default;
const kordun = await loadKordun(factory);
const block = kordun.begin();
while (block.stepsLeft > 0) kordun.step(0);
kordun.step(0);
