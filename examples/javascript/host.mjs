// The smallest complete host of B_KORDUN in JavaScript, under node, against
// the WebAssembly module B_KORDUN.mjs (the same library, bit for bit).
//
// It loads the module, starts a run through its exports, plays a simple
// demon that holds the door at one half-width for the whole run (0, closed,
// unless told otherwise), prints the run's figures and then makes the one
// more call in which the library shows its own report (on standard error
// under node; in a browser, alert boxes).
//
//   node host.mjs MODULE [DOOR] [--no-report]
//   node host.mjs build/web/B_KORDUN.mjs
//
// With the door closed it prints -16 and 35.0236892700195, the figures of
// the library's report.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const [modulePath, doorText = '0', flag] = process.argv.slice(2);
if (modulePath === undefined) {
  console.error('usage: node host.mjs MODULE [DOOR] [--no-report]');
  process.exit(2);
}
const door = /^\d+$/.test(doorText) ? Number(doorText) : -1;
if (door > 255 || door < 0) {
  console.error(`host.mjs: the door's half-width is 0..255, not ${doorText}`);
  process.exit(2);
}

let kordun;
try {
  const { default: factory } = await import(pathToFileURL(resolve(modulePath)).href);
  kordun = await factory();
} catch (error) {
  console.error(`host.mjs: cannot load ${modulePath}: ${error.message}`);
  process.exit(3);
}

// M_BEGIN writes the block's address into a variable of the host's: four
// bytes of the module's heap.
const variable = kordun._malloc(4);
kordun._M_BEGIN(variable);
// The memory may grow on any call, which detaches old views: a new view
// for every read.
const memory = () => new DataView(kordun.HEAPU8.buffer);
const block = memory().getUint32(variable, true);
if (block === 0) {
  console.error('host.mjs: the library gave no status block');
  process.exit(3);
}
// The status block as the README lays it out: packed, little-endian.
const stepsLeft = () => memory().getInt32(block + 0, true);
const leftAtoms = () => memory().getInt32(block + 4, true);
const rightAtoms = () => memory().getInt32(block + 8, true);
const leftTemperature = () => memory().getFloat32(block + 12, true);
const rightTemperature = () => memory().getFloat32(block + 16, true);

// The demon: one door for every call of the run.
while (stepsLeft() > 0) kordun._M_RAB(door);

// The figures as the library's report gives them: right minus left, and
// the temperatures' difference times 1000 (getFloat32 widens the singles),
// in C's %.15g: 15 significant digits, no trailing zeros.
const difference = Math.abs(rightTemperature() - leftTemperature()) * 1000;
console.log(`door ${door}: left ${leftAtoms()} atoms, right ${rightAtoms()} atoms`);
console.log(`atom difference (right - left): ${rightAtoms() - leftAtoms()}`);
console.log(`temperature difference x 1000: ${Number(difference.toPrecision(15))}`);
if (flag !== '--no-report') kordun._M_RAB(0); // the run is over: the library shows its report
