// How the atoms' speeds |VX| + |VY| spread in one chamber, as shares of its
// atoms (the window's histogram, host/play/speed_histogram.*, counted in the
// module): a demon that sorts by speed pulls the two chambers' shapes apart.
import { PartitionX } from './kordun.mjs';

/**
 * The shares of block's atoms per bin in chamber 'left' (X <= 100), 'right'
 * or 'whole', from the window's own count (StatusBlock.speedHistogram).
 */
export function histogramOf(block, chamber) {
  const { counts, atoms } = block.speedHistogram(chamber);
  return { share: counts.map((count) => (atoms === 0 ? 0 : count / atoms)), atoms };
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
