// What a run leaves to download, in the forms demon run writes: a CSV row
// per call, the door record that `demon run --policy script:FILE` replays,
// and the JSON summary with the final block's fingerprint.
import { blockFingerprint } from './block_fingerprint.mjs';
import { PartitionX } from './kordun.mjs';
import { leastInformationBits } from './ledger.mjs';
import { meanSpeed } from './speed_histogram.mjs';

/** A call's row: what the host saw after it. */
export function callRow(call, door, block, entropyChange) {
  return {
    call,
    door,
    stepsLeft: block.stepsLeft,
    leftAtoms: block.leftAtoms,
    rightAtoms: block.rightAtoms,
    leftTemperature: block.leftTemperature,
    rightTemperature: block.rightTemperature,
    entropyChange,
  };
}

/**
 * Call 0: the layout M_BEGIN made, counted from the atoms themselves (the
 * block's counts and temperatures are still the last movement's until the
 * first M_RAB), with demon's roundings: speeds summed in double, the mean
 * rounded to a single.
 */
export function startRow(block) {
  const atoms = block.atoms;
  let left = 0;
  for (let i = 0; i < atoms.length; i += 4) if (!(atoms[i] > PartitionX)) ++left;
  return {
    call: 0,
    door: null,
    stepsLeft: block.stepsLeft,
    leftAtoms: left,
    rightAtoms: atoms.length / 4 - left,
    leftTemperature: Math.fround(meanSpeed(atoms, 'left')),
    rightTemperature: Math.fround(meanSpeed(atoms, 'right')),
    entropyChange: 0,
  };
}

/**
 * The CSV table of `demon run --csv`: call 0 (no door), then a row per call,
 * its numbers written by demon's own code in the module (kordun).
 */
export function csvTable(kordun, start, rows) {
  let text = 'call,door,steps_left,left_atoms,right_atoms,left_temperature,right_temperature,entropy_change\n';
  for (const row of [start, ...rows]) {
    text += `${row.call},${row.door ?? ''},${row.stepsLeft},${row.leftAtoms},${row.rightAtoms},` +
      `${kordun.shortestText(row.leftTemperature, true)},${kordun.shortestText(row.rightTemperature, true)},` +
      `${kordun.shortestText(row.entropyChange)}\n`;
  }
  return text;
}

/** The door of every call, one a line after a comment naming the run. */
export function doorRecord(rows, player) {
  const name = String(player).replace(/[\r\n]/g, ' ');
  return `# demon page, ${name}: the door of every call\n` + rows.map((row) => `${row.door}\n`).join('');
}

/** The summary's figures, as `demon run --json` names them, from the rows and the run's final block. */
export function runSummary(rows, player, block) {
  const last = rows[rows.length - 1];
  return {
    policy: player,
    library: 'B_KORDUN.mjs',
    calls: rows.length,
    left_atoms: last.leftAtoms,
    right_atoms: last.rightAtoms,
    left_temperature: last.leftTemperature,
    right_temperature: last.rightTemperature,
    atom_difference: last.rightAtoms - last.leftAtoms,
    temperature_difference: block.reportTemperatureDifference,
    entropy_change: last.entropyChange,
    information_bits: leastInformationBits(last.entropyChange),
    final_block_fnv1a: blockFingerprint(block.bytes),
  };
}

/** The JSON summary as a file's text. */
export function jsonSummary(summary) { return JSON.stringify(summary, null, 2) + '\n'; }
