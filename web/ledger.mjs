// The entropy ledger, as demon keeps it (host/ledger/entropy_ledger.*): what
// the demon's sorting does to the gas's entropy, and the least information
// the demon must have gathered to do it.
//
// Each chamber is taken as an ideal gas in two dimensions,
//   S/k = N ln(A/N) + N ln(E/N) + const,
// for N atoms of kinetic energy E = sum (VX^2 + VY^2) / 2 on an area A of
// 100 x 100. The chamber's atoms never collide, so their speeds never settle
// into an equilibrium: the figure is an estimate of the entropy of gases at
// the chambers' energies, not the equilibrium entropy of this gas.

import { ChamberHeight, PartitionX } from './kordun.mjs';

/** The area of each chamber, in square chamber units. */
export const ChamberArea = PartitionX * ChamberHeight;

/** S/k of N atoms with total kinetic energy E on area A, constant dropped; 0 when empty. */
export function idealGasEntropy(atoms, energy, area) {
  if (atoms <= 0 || energy <= 0) return 0;
  return atoms * Math.log(area / atoms) + atoms * Math.log(energy / atoms);
}

/**
 * One chamber of a block's atoms (X, Y, VX, VY per atom), by where they are
 * (X > 100 is right): the block's own counts still hold the previous run's
 * figures right after M_BEGIN.
 */
export function chamberEntropy(atoms, right) {
  let count = 0;
  let energy = 0;
  for (let i = 0; i < atoms.length; i += 4) {
    if ((atoms[i] > PartitionX) !== right) continue;
    ++count;
    const vx = atoms[i + 2];
    const vy = atoms[i + 3];
    energy += (vx * vx + vy * vy) / 2;
  }
  return { atoms: count, energy, entropy: idealGasEntropy(count, energy, ChamberArea) };
}

/** S/k of the whole gas: both chambers together. */
export function gasEntropy(atoms) {
  return chamberEntropy(atoms, false).entropy + chamberEntropy(atoms, true).entropy;
}

/** The least information, in bits, that a fall of entropyChange asks of the demon. */
export function leastInformationBits(entropyChange) {
  return entropyChange < 0 ? -entropyChange / Math.LN2 : 0;
}

/** The change of the gas's entropy since the start of a run. */
export class EntropyLedger {
  /** Takes the atoms as M_BEGIN left them as the run's starting point. */
  start(atoms) { this.startEntropy = gasEntropy(atoms); }
  /** S/k now minus S/k at the start. */
  change(atoms) { return gasEntropy(atoms) - this.startEntropy; }
}
