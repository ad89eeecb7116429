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
  ledger.start(block);
  for (let call = 1; call <= CallsPerRun; ++call) kordun.step(kordun.decide(call));
  return scoreOf(policy, block, ledger.change(block), false);
}

/** A scoreboard row from a finished run's block. */
export function scoreOf(player, block, entropyChange, thisRun) {
  return {
    player,
    thisRun,
    leftAtoms: block.leftAtoms,
    rightAtoms: block.rightAtoms,
    atomDifference: block.rightAtoms - block.leftAtoms,
    temperatureDifference: block.reportTemperatureDifference,
    entropyChange,
  };
}

// Each goal's measure of a run, larger is better: the atoms moved right,
// the temperature gap the library reports, or the fall of the gas's entropy.
const Measures = {
  atoms: (row) => row.atomDifference,
  temperature: (row) => row.temperatureDifference,
  entropy: (row) => -row.entropyChange,
};

/** Best first by goal ('temperature', 'atoms' or 'entropy'); ties keep their order. */
export function rankRuns(references, thisRun, goal = 'entropy') {
  const measure = Measures[goal] ?? Measures.entropy;
  return [...references, thisRun].map((row, index) => ({ row, index }))
    .sort((a, b) => measure(b.row) - measure(a.row) || a.index - b.index)
    .map(({ row }) => row);
}
