// The demon's eye: which atoms reach the partition within the next few
// steps, from which side, and how wide the door must be to let each through,
// so a person playing the demon sees who is coming. Worked out from the
// block alone with the chamber's own step rules (crossing_forecast.h).
#pragma once

#include <vector>

#include "host/policies/crossing_forecast.h"
#include "library/B_KORDUN.h"

namespace demon::play {

// How far ahead the eye looks, in steps.
inline constexpr int EyeSteps = 5;

struct Sighting {
  int atom = 0;                                // its index in the block
  int steps = 0;                               // 1: the next step reaches the partition
  Approach direction = Approach::LeftToRight;  // never Stays
  uint8_t leastDoor = 0;                       // the narrowest door that lets it through
};

// Every atom that reaches the partition within `steps` steps where some
// door lets it through, in atom order. Until then it meets only the outer
// walls, so its path does not depend on the door.
std::vector<Sighting> ForeseeCrossings(const TStatusBlock& block, int steps = EyeSteps);

}  // namespace demon::play
