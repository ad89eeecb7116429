// The entropy ledger, as demon keeps it: what the demon's sorting does to
// the gas's entropy, and the least information the demon must have gathered
// to do it. The entropy is demon's own (host/ledger/entropy_ledger.*),
// computed in the module from the block (StatusBlock.gasEntropy): each
// chamber taken as an ideal gas in two dimensions,
//   S/k = N ln(A/N) + N ln(E/N) + const.
// The chamber's atoms never collide, so their speeds never settle into an
// equilibrium: the figure is an estimate of the entropy of gases at the
// chambers' energies, not the equilibrium entropy of this gas.

/** The least information, in bits, that a fall of entropyChange asks of the demon. */
export function leastInformationBits(entropyChange) {
  return entropyChange < 0 ? -entropyChange / Math.LN2 : 0;
}

/** The change of the gas's entropy since the start of a run. */
export class EntropyLedger {
  /** Takes the block as M_BEGIN left it as the run's starting point. */
  start(block) { this.startEntropy = block.gasEntropy; }
  /** S/k of block now minus S/k at the start. */
  change(block) { return block.gasEntropy - this.startEntropy; }
}
