// The demon's information bill: what its sorting asks it to have recorded,
// against what its door record holds, and the work the sorted gas could give
// back against what erasing that record costs.
//
// From the entropy ledger (ledger.mjs): the gas's S/k falls by x = -dS/k as
// the demon sorts. The demon must then hold at least x / ln 2 bits about the
// gas (Szilard, Landauer): erasing each costs at least kT ln 2.
//
// The work: the gas is N atoms of a two-dimensional ideal gas with total
// kinetic energy E, conserved (the walls and the partition only flip speeds'
// signs), so kT = E / N for the gas at equilibrium, and at fixed N and area
// S/k = N ln E + const. The most work a reversible engine can draw from the
// sorted gas alone, ending it mixed at equilibrium, keeps S fixed: it ends
// at the energy E' with N ln(E'/E) = dS/k, so
//   W = E - E' = E (1 - e^(dS / (N k))).
// That takes the run's start as the mixed equilibrium (the layout's own
// small imbalance, 513 atoms against 487 and slightly different energies,
// worth 0.35 k against the mixed gas, is left out), and gives 0 when the
// entropy has not fallen. Since 1 - e^(-y) <= y, W <= N kT x / N = kT x:
// never more than the Landauer cost of the least information, kT ln 2 per
// bit, with the record erased into surroundings at the gas's temperature.
// Everything is in units of kT, so E = N kT and W / kT = N (1 - e^(dS/(Nk))).

/** The atoms of a run. */
export const AtomTotal = 1000;

/** W / kT: the work the gas, sorted to an entropy change of entropyChange (S/k), could give back. */
export function workBack(entropyChange, atoms = AtomTotal) {
  if (!(entropyChange < 0)) return 0;
  return -atoms * Math.expm1(entropyChange / atoms);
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

/** The bill, call by call: each series has call 0 first. */
export class InformationBill {
  constructor(atoms = AtomTotal) {
    this.atoms = atoms;
    this.record = new DoorRecordBits();
    this.series = { leastBits: [0], recordBits: [0], work: [0], erasure: [0] };
  }

  /** After a call with door that left the gas's entropy changed by entropyChange (S/k) since the start. */
  add(door, entropyChange) {
    this.record.add(door);
    const bits = this.record.bits;
    const s = this.series;
    s.leastBits.push(entropyChange < 0 ? -entropyChange / Math.LN2 : 0);
    s.recordBits.push(bits);
    s.work.push(workBack(entropyChange, this.atoms));
    s.erasure.push(erasureCost(bits));
  }

  /** The last figures, for the panel. */
  get now() {
    const last = (values) => values[values.length - 1];
    const s = this.series;
    return {
      leastBits: last(s.leastBits),
      recordBits: last(s.recordBits),
      work: last(s.work),
      leastErasure: erasureCost(last(s.leastBits)),
      erasure: last(s.erasure),
    };
  }
}

/** The bill of a whole run: entropyChanges per call (call 0 first), doors of calls 1... */
export function informationBill(entropyChanges, doors, atoms = AtomTotal) {
  const bill = new InformationBill(atoms);
  for (let call = 1; call < entropyChanges.length; ++call) bill.add(doors[call - 1], entropyChanges[call]);
  return bill;
}
