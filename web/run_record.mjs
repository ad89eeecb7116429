// What a run leaves to download, in the forms demon run writes: a CSV row
// per call, the door record that `demon run --policy script:FILE` replays,
// and the JSON summary with the final block's fingerprint.
import { leastInformationBits } from './ledger.mjs';
import { shortestText } from './number_text.mjs';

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

/** The CSV table of `demon run --csv`. */
export function csvTable(rows) {
  let text = 'call,door,steps_left,left_atoms,right_atoms,left_temperature,right_temperature,entropy_change\n';
  for (const row of rows) {
    text += `${row.call},${row.door},${row.stepsLeft},${row.leftAtoms},${row.rightAtoms},` +
      `${shortestText(row.leftTemperature, true)},${shortestText(row.rightTemperature, true)},` +
      `${shortestText(row.entropyChange)}\n`;
  }
  return text;
}

/** The door of every call, one a line after a comment naming the run. */
export function doorRecord(rows, player) {
  const name = String(player).replace(/[\r\n]/g, ' ');
  return `# demon page, ${name}: the door of every call\n` + rows.map((row) => `${row.door}\n`).join('');
}

/** The summary's figures, as `demon run --json` names them. */
export function runSummary(rows, player, fingerprint) {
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
    temperature_difference: Math.abs(last.rightTemperature - last.leftTemperature) * 1000,
    entropy_change: last.entropyChange,
    information_bits: leastInformationBits(last.entropyChange),
    final_block_fnv1a: fingerprint,
  };
}

/** The JSON summary as a file's text. */
export function jsonSummary(summary) { return JSON.stringify(summary, null, 2) + '\n'; }
