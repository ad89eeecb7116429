// How the atoms' speeds |VX| + |VY| spread in one chamber, as shares of its
// atoms (the window's histogram, host/play/speed_histogram.*): a demon that
// sorts by speed pulls the two chambers' shapes apart.
import { SlowestSpeed } from './colour_scale.mjs';
import { PartitionX } from './kordun.mjs';

/** Bins of 0.5 units per step from 0.2 to 10.2. */
export const SpeedBins = 20;
export const SpeedBinWidth = 0.5;

/** The shares of atoms (X, Y, VX, VY each) per bin in chamber 'left' (X <= 100), 'right' or 'whole'. */
export function histogramOf(atoms, chamber) {
  const counts = new Array(SpeedBins).fill(0);
  let total = 0;
  for (let i = 0; i < atoms.length; i += 4) {
    const right = atoms[i] > PartitionX;
    if ((chamber === 'left' && right) || (chamber === 'right' && !right)) continue;
    const speed = Math.abs(atoms[i + 2]) + Math.abs(atoms[i + 3]);
    const bin = Math.floor((speed - SlowestSpeed) / SpeedBinWidth);
    ++counts[Math.min(Math.max(bin, 0), SpeedBins - 1)];
    ++total;
  }
  return { share: counts.map((count) => (total === 0 ? 0 : count / total)), atoms: total };
}

/**
 * A chamber's mean |VX| + |VY| from where its atoms are, 0 when empty: the
 * block's own temperatures, right after M_BEGIN, are still the previous
 * run's.
 */
export function meanSpeed(atoms, chamber) {
  let sum = 0;
  let count = 0;
  for (let i = 0; i < atoms.length; i += 4) {
    if ((atoms[i] > PartitionX) !== (chamber === 'right')) continue;
    sum += Math.abs(atoms[i + 2]) + Math.abs(atoms[i + 3]);
    ++count;
  }
  return count === 0 ? 0 : sum / count;
}
