// The one pass over the atoms that both automatic demons make: the atoms'
// forecasts gathered by the least door that lets each through, so that the
// effect of every possible door follows from running sums over 25 entries
// instead of another look at the atoms.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "host/policies/crossing_forecast.h"
#include "library/B_KORDUN.h"

namespace demon {

// Atoms counted with the sum of their speeds |VX| + |VY| (what the chamber's
// temperature averages).
struct AtomGroup {
  int count = 0;
  double speed = 0.0;

  void Add(const TAtom& atom) {
    ++count;
    speed += static_cast<double>(std::fabs(atom.VX)) + static_cast<double>(std::fabs(atom.VY));
  }
  AtomGroup& operator+=(const AtomGroup& other) {
    count += other.count;
    speed += other.speed;
    return *this;
  }
  AtomGroup& operator-=(const AtomGroup& other) {
    count -= other.count;
    speed -= other.speed;
    return *this;
  }
};

struct DoorTally {
  // Where the atoms end up if the door lets none through.
  AtomGroup left;
  AtomGroup right;
  // Crossing atoms by the least door that lets them through (index 1..25;
  // those that pass no door are left out).
  std::array<AtomGroup, WidestDoor + 1> leftToRight{};
  std::array<AtomGroup, WidestDoor + 1> rightToLeft{};
};

// Forecasts every atom of the block once and gathers the results.
DoorTally TallyDoors(const TStatusBlock& block);

}  // namespace demon
