// How the atoms' speeds |VX| + |VY| spread in one chamber, as shares of its
// atoms, so a chamber of 300 atoms and the whole gas of 1000 compare on one
// axis: a demon that sorts by speed pulls the two chambers' shapes apart.
#pragma once

#include <array>

#include "library/B_KORDUN.h"

namespace demon::play {

// Bins of 0.5 units per step from the slowest possible speed, 0.2, to the
// fastest, 10.2.
inline constexpr int SpeedBins = 20;
inline constexpr double SpeedBinWidth = 0.5;

struct SpeedHistogram {
  std::array<int, SpeedBins> counts{};   // the chamber's atoms in each bin
  std::array<float, SpeedBins> share{};  // fraction of the chamber's atoms in each bin
  int atoms = 0;                         // atoms counted; all shares 0 when none
};

enum class Chamber {
  Left,   // x <= 100, as the library counts
  Right,  // x > 100
  Whole,  // both together
};

// The histogram of the block's atoms in one chamber, by where they are.
SpeedHistogram HistogramOf(const TStatusBlock& block, Chamber chamber);

}  // namespace demon::play
