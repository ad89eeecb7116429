// The entropy ledger against the ideal gas's own consequences: doubling the
// area of a gas adds N ln 2, sorting by speed lowers the entropy, and the
// information owed is -dS / ln 2 bits.
#include <gtest/gtest.h>

#include <cmath>

#include "host/ledger/entropy_ledger.h"

namespace {

using demon::EntropyLedger;
using demon::EquilibriumDeficit;
using demon::GasEntropy;
using demon::IdealGasEntropy;
using demon::LeastInformationBits;

// A block whose atom i is in the right chamber when right(i), and moves at
// (5, 5) when fast(i), otherwise at (1, -1).
template <typename Right, typename Fast>
TStatusBlock Planted(Right right, Fast fast) {
  TStatusBlock block{};
  for (int i = 0; i < 1000; ++i)
    block.Atoms[i] = {right(i) ? 150.0f : 50.0f, 50.0f, fast(i) ? 5.0f : 1.0f,
                      fast(i) ? 5.0f : -1.0f};
  return block;
}

TStatusBlock AllSlow(int right) {
  return Planted([=](int i) { return i < right; }, [](int) { return false; });
}

TEST(IdealGasEntropy, FollowsTheTwoDimensionalForm) {
  const struct {
    int atoms;
    double energy, area, entropy;
  } cases[] = {
      {1, 1.0, 1.0, 0.0},
      {2, 8.0, 10000.0, 2 * std::log(5000.0) + 2 * std::log(4.0)},
      {500, 6250.0, 10000.0, 500 * std::log(20.0) + 500 * std::log(12.5)},
      {0, 0.0, 10000.0, 0.0},  // an empty chamber adds nothing
  };
  for (const auto& c : cases)
    EXPECT_NEAR(IdealGasEntropy(c.atoms, c.energy, c.area), c.entropy, 1e-9) << c.atoms << " atoms";
}

TEST(EntropyLedger, ReadsTheChambersFromTheAtomsNotTheStaleHeader) {
  TStatusBlock block = AllSlow(300);
  // Right after M_BEGIN the header still holds the last run's figures.
  block.LeftAtoms = 1000;
  block.RightAtoms = 0;
  const demon::ChamberEntropy left = demon::LeftChamberEntropy(block);
  const demon::ChamberEntropy right = demon::RightChamberEntropy(block);
  EXPECT_EQ(left.atoms, 700);
  EXPECT_EQ(right.atoms, 300);
  EXPECT_DOUBLE_EQ(left.energy, 700 * 1.0);  // (1^2 + 1^2) / 2 each
  EXPECT_DOUBLE_EQ(right.energy, 300 * 1.0);
  EXPECT_DOUBLE_EQ(GasEntropy(block), left.entropy + right.entropy);
}

TEST(EntropyLedger, OpeningTheWholeBoxToOneChambersGasAddsNLnTwo) {
  EntropyLedger ledger;
  const TStatusBlock packed = AllSlow(0);
  ledger.Start(packed);
  EXPECT_DOUBLE_EQ(ledger.Change(packed), 0.0);
  const TStatusBlock spread = AllSlow(500);
  EXPECT_NEAR(ledger.Change(spread), 1000 * std::log(2.0), 1e-9);
  EXPECT_DOUBLE_EQ(LeastInformationBits(ledger.Change(spread)), 0.0);
}

TEST(EntropyLedger, SortingBySpeedLowersTheEntropyAndOwesBits) {
  // Half the atoms fast (energy 25 each), half slow (energy 1): mixed, each
  // chamber holds 250 of each; sorted, the fast are all on the right.
  const TStatusBlock mixed =
      Planted([](int i) { return i % 2 == 0; }, [](int i) { return i % 4 < 2; });
  const TStatusBlock sorted = Planted([](int i) { return i < 500; }, [](int i) { return i < 500; });
  EntropyLedger ledger;
  ledger.Start(mixed);
  const double change = ledger.Change(sorted);
  // Same atoms and areas: only the energies per chamber differ.
  const double expected = 500 * std::log(25.0) + 500 * std::log(1.0) - 1000 * std::log(13.0);
  EXPECT_NEAR(change, expected, 1e-9);
  EXPECT_LT(change, 0.0);
  EXPECT_NEAR(LeastInformationBits(change), -expected / std::log(2.0), 1e-9);
}

TEST(EquilibriumDeficit, MeasuresTheGasAgainstItselfMixed) {
  // Atoms N_c of energy E_c in each chamber, against the N atoms of energy E
  // spread over both: the sum of N_c ln(N / (2 N_c)) + N_c ln(E_c N / (N_c E)).
  const struct {
    const char* what;
    TStatusBlock block;
    double deficit;
  } cases[] = {
      {"split evenly in atoms and energy", AllSlow(500), 0.0},
      {"all on one side", AllSlow(0), -1000 * std::log(2.0)},
      {"300 right, all slow", AllSlow(300),
       700 * std::log(1000.0 / 1400) + 300 * std::log(1000.0 / 600)},
      // 500 each; the fast (energy 25 each) all right: E = 13000.
      {"sorted by speed", Planted([](int i) { return i < 500; }, [](int i) { return i < 500; }),
       500 * std::log(12500.0 * 1000 / (500 * 13000.0)) +
           500 * std::log(500.0 * 1000 / (500 * 13000.0))},
  };
  for (const auto& c : cases) EXPECT_NEAR(EquilibriumDeficit(c.block), c.deficit, 1e-9) << c.what;
}

}  // namespace
