// The scoreboard: this run against the closed door, the open door and each
// automatic demon. Every run starts from the same layout, so the others are
// whole runs of demon's own policies in the module, made once the played run
// is over (the library keeps one run at a time).
import { EntropyLedger } from './ledger.mjs';
import { CallsPerRun } from './kordun.mjs';

/** The players every run is held against, as written. */
export const ReferencePlayers = ['closed', 'open', 'temperature', 'pressure'];

/** A whole run of a policy without the report: its final figures. */
export function referenceRun(kordun, policy) {
  const refused = kordun.choosePolicy(policy);
  if (refused !== '') throw new Error(refused);
  const block = kordun.begin();
  kordun.resetPolicy();
  const ledger = new EntropyLedger();
  ledger.start(block.atoms);
  for (let call = 1; call <= CallsPerRun; ++call) kordun.step(kordun.decide(call));
  return scoreOf(policy, block, ledger.change(block.atoms), false);
}

/** A scoreboard row from a finished run's block. */
export function scoreOf(player, block, entropyChange, thisRun) {
  return {
    player,
    thisRun,
    leftAtoms: block.leftAtoms,
    rightAtoms: block.rightAtoms,
    atomDifference: block.rightAtoms - block.leftAtoms,
    temperatureDifference: Math.abs(block.rightTemperature - block.leftTemperature) * 1000,
    entropyChange,
  };
}

/** Best sorter first: the further the gas's entropy fell, the more the demon sorted. Stable. */
export function rankRuns(references, thisRun) {
  return [...references, thisRun].map((row, index) => ({ row, index }))
    .sort((a, b) => a.row.entropyChange - b.row.entropyChange || a.index - b.index)
    .map(({ row }) => row);
}
