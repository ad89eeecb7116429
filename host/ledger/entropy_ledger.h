// The entropy ledger: what the demon's sorting does to the gas's entropy, and
// the least information the demon must have gathered to do it.
//
// Each chamber is taken as an ideal gas in two dimensions, whose entropy is
//   S/k = N ln(A/N) + N ln(E/N) + N c
// for N atoms of total kinetic energy E = sum (VX^2 + VY^2) / 2 on an area A
// (100 x 100 for each chamber). The constant c drops out of every change
// because the atoms are never created or destroyed. The chamber's atoms never
// collide, so their speeds never settle into an equilibrium distribution: the
// figure is an estimate of the entropy the chambers would have at the same
// energies, not the entropy of the gas as it is.
//
// A fall of the gas's entropy by -dS must be paid for by the demon's memory:
// at least -dS / ln 2 bits, each costing k T ln 2 to erase one day.
#pragma once

#include "library/B_KORDUN.h"

namespace demon {

// One chamber's share of the ledger.
struct ChamberEntropy {
  int atoms = 0;         // N
  double energy = 0.0;   // E, in (units per step)^2, unit mass
  double entropy = 0.0;  // S/k without the constant; 0 for an empty chamber
};

// The area of each chamber, in square chamber units.
inline constexpr double ChamberArea =
    static_cast<double>(KORDUN_PARTITION_X) * KORDUN_CHAMBER_HEIGHT;

// S/k of N atoms with total kinetic energy E on area A, constant dropped.
double IdealGasEntropy(int atoms, double energy, double area);

// The two chambers of a block, by where its atoms are (x > 100 is right):
// the block's own counts are not used, because right after M_BEGIN they
// still hold the previous run's figures.
ChamberEntropy LeftChamberEntropy(const TStatusBlock& block);
ChamberEntropy RightChamberEntropy(const TStatusBlock& block);

// S/k of the whole gas: both chambers together.
double GasEntropy(const TStatusBlock& block);

// S/k by which the gas falls short of itself mixed at equilibrium: its
// atoms and energy spread evenly over both chambers' area. Each chamber's
// share is minus a relative entropy, so it is never above 0, and 0 only for
// a gas split evenly in atoms and in energy. The page's information bill
// measures the sorting by it, where the ledger counts from the run's start.
double EquilibriumDeficit(const TStatusBlock& block);

// The least information, in bits, that a fall of entropyChange (S/k) asks
// of the demon: -entropyChange / ln 2, and 0 when the entropy did not fall.
double LeastInformationBits(double entropyChange);

// The change of the gas's entropy since the start of a run.
class EntropyLedger {
 public:
  // Takes the block as M_BEGIN left it as the run's starting point.
  void Start(const TStatusBlock& block) { start_ = GasEntropy(block); }

  // S/k now minus S/k at the start.
  double Change(const TStatusBlock& block) const { return GasEntropy(block) - start_; }

  double StartEntropy() const { return start_; }

 private:
  double start_ = 0.0;
};

}  // namespace demon
