#include "host/ledger/entropy_ledger.h"

#include <algorithm>
#include <cmath>

#include "library/B_KORDUN.h"

namespace demon {
namespace {

ChamberEntropy ChamberOf(const TStatusBlock& block, bool right) {
  ChamberEntropy chamber;
  for (const TAtom& atom : block.Atoms) {
    if ((atom.X > KORDUN_PARTITION_X) != right) continue;
    ++chamber.atoms;
    const double vx = atom.VX;
    const double vy = atom.VY;
    chamber.energy += (vx * vx + vy * vy) / 2.0;
  }
  chamber.entropy = IdealGasEntropy(chamber.atoms, chamber.energy, ChamberArea);
  return chamber;
}

}  // namespace

double IdealGasEntropy(int atoms, double energy, double area) {
  // N ln(A/N) and N ln(E/N) both tend to 0 as N does: an empty chamber adds
  // nothing. Every atom moves (speeds are at least 0.1), so E > 0 whenever
  // N > 0.
  if (atoms <= 0 || energy <= 0.0) return 0.0;
  const double n = atoms;
  return n * std::log(area / n) + n * std::log(energy / n);
}

ChamberEntropy LeftChamberEntropy(const TStatusBlock& block) { return ChamberOf(block, false); }
ChamberEntropy RightChamberEntropy(const TStatusBlock& block) { return ChamberOf(block, true); }

double GasEntropy(const TStatusBlock& block) {
  return LeftChamberEntropy(block).entropy + RightChamberEntropy(block).entropy;
}

double EquilibriumDeficit(const TStatusBlock& block) {
  const ChamberEntropy left = LeftChamberEntropy(block);
  const ChamberEntropy right = RightChamberEntropy(block);
  const double mixed =
      IdealGasEntropy(left.atoms + right.atoms, left.energy + right.energy, 2.0 * ChamberArea);
  // Rounding may leave a gas split exactly evenly a hair above equilibrium.
  return std::min(left.entropy + right.entropy - mixed, 0.0);
}

double LeastInformationBits(double entropyChange) {
  return entropyChange < 0.0 ? -entropyChange / std::log(2.0) : 0.0;
}

}  // namespace demon
