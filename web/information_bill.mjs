// The demon's information bill: what its sorting asks it to have recorded,
// against what its door record holds, and the work the sorted gas could give
// back against what erasing that record costs.
//
// The gas is N atoms of unit mass, an ideal gas in two dimensions with the
// kinetic energy E = sum (VX^2 + VY^2) / 2 of its atoms (the walls and the
// partition only flip the signs of speeds, so E never changes). Each chamber
// is taken as such a gas (the ledger's estimate, demon's own in the module:
// host/ledger); at equilibrium the whole gas, at the same E on both
// chambers' area 2A, has
//   S_eq/k = N ln(2A/N) + N ln(E/N) + const,  and kT = E/N
// (two degrees of freedom, kT/2 each). The chambers' entropies add up to
// less: the deficit
//   dS/k = sum over chambers of N_c ln(N / (2 N_c)) + N_c ln(E_c N / (N_c E))
// is never positive (each sum is minus a relative entropy), and 0 only for a
// gas split evenly in atoms and energy (StatusBlock.equilibriumDeficit).
//
// The least information: a deficit dS takes at least -dS / (k ln 2) bits
// (Szilard), and erasing them costs at least kT ln 2 each (Landauer), -T dS
// in all.
// The work: the most a reversible engine can draw from the sorted gas alone
// (no other heat source) keeps its entropy and ends it mixed at the energy E'
// with N ln(E'/E) = dS/k, so
//   W = E - E' = E (1 - e^(dS / (N k))).
// Since 1 - e^x <= -x, W <= -T dS: the least erasure always covers the work.
// A gas left alone strays about 1 k below equilibrium by chance (Einstein's
// fluctuations: k/2 for each of the two splits, of atoms and of energy); the
// layout itself starts 0.35 k short.

/**
 * The gas as the bill reads it from a status block (kordun.mjs): its atoms
 * N, its kinetic energy E, kT = E/N, and its entropy's deficit dS/k against
 * equilibrium at the same energy and area.
 */
export function gasState(block) {
  const left = block.chamberEntropy('left');
  const right = block.chamberEntropy('right');
  const count = left.atoms + right.atoms;
  const energy = left.energy + right.energy;
  return { atoms: count, energy, kT: energy / count, deficit: block.equilibriumDeficit };
}

/** W / kT: the work a gas of atoms whose entropy falls deficit (S/k) short of equilibrium could give back. */
export function workBack(deficit, atoms) {
  if (!(deficit < 0)) return 0;
  return -atoms * Math.expm1(deficit / atoms);
}

/** The least cost of erasing bits, in units of kT: ln 2 each (Landauer). */
export const erasureCost = (bits) => bits * Math.LN2;

/**
 * The door record's size in bits as an order-0 code writes it: n H0 =
 * sum over door values d of c_d log2(n / c_d). A door held always the same
 * costs nothing; doors drawn at random over 26 widths cost about log2 26 =
 * 4.7 bits each. A pattern (alternating doors) can be written in fewer bits
 * still: this is what the record holds at most in this code, not a bound
 * on every code.
 */
export class DoorRecordBits {
  constructor() {
    this.counts = new Map();
    this.calls = 0;
  }

  add(door) {
    this.counts.set(door, (this.counts.get(door) ?? 0) + 1);
    this.calls += 1;
  }

  get bits() {
    let bits = 0;
    for (const count of this.counts.values()) bits += count * Math.log2(this.calls / count);
    return bits;
  }
}

/** The bill, call by call: each series has the layout (call 0) first; work and erasure in units of kT. */
export class InformationBill {
  /** block: the layout's, as M_BEGIN left it. */
  constructor(block) {
    this.record = new DoorRecordBits();
    this.series = { leastBits: [], recordBits: [], work: [], erasure: [], energy: [] };
    this.push(gasState(block), 0);
  }

  push(gas, bits) {
    const s = this.series;
    this.gas = gas;
    s.leastBits.push(-gas.deficit / Math.LN2);
    s.recordBits.push(bits);
    s.work.push(workBack(gas.deficit, gas.atoms));
    s.erasure.push(erasureCost(bits));
    s.energy.push(gas.energy);
  }

  /** After a call with door, the block as it left it. */
  add(door, block) {
    this.record.add(door);
    this.push(gasState(block), this.record.bits);
  }

  /** The last figures, for the panel: the bits, the work and erasure in kT, the work and kT in the chamber's units. */
  get now() {
    const last = (values) => values[values.length - 1];
    const s = this.series;
    return {
      leastBits: last(s.leastBits),
      recordBits: last(s.recordBits),
      work: last(s.work),
      leastErasure: erasureCost(last(s.leastBits)),
      erasure: last(s.erasure),
      energy: this.gas.energy,
      kT: this.gas.kT,
      workEnergy: last(s.work) * this.gas.kT,
    };
  }
}
