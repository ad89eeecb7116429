// What the next step will do to an atom at the partition, worked out from the
// block alone. The atoms never meet, so each atom's next step depends only on
// its own record and the door; the chamber's step rules, replayed here with
// the same roundings, tell for every atom which doors let it through.
#pragma once

#include <cstdint>

#include "library/B_KORDUN.h"

namespace demon {

// An atom's next step as seen from the partition.
enum class Approach : uint8_t {
  Stays,        // it does not reach the partition (or starts or lands on it)
  LeftToRight,  // it tries to cross from the left chamber into the right
  RightToLeft,  // it tries to cross from the right chamber into the left
};

struct Crossing {
  Approach approach = Approach::Stays;
  // The least door half-width that lets it through; every wider door does
  // too, up to 25. NeverPasses when even the full opening turns it back.
  uint8_t leastDoor = 0;
  // Whether the atom is in the right chamber after the step when the door
  // does not let it through (a turned-back atom stays on its side; one that
  // starts on the partition goes where its velocity takes it).
  bool endsRight = false;
};

// Wider than the widest opening: the atom is turned back whatever the door.
inline constexpr uint8_t NeverPasses = KORDUN_WIDEST_DOOR + 1;

// The widest opening; the library treats every wider door as this one.
inline constexpr uint8_t WidestDoor = KORDUN_WIDEST_DOOR;

// Forecasts the next step of one atom.
Crossing ForecastCrossing(const TAtom& atom);

// Whether an atom at x is in the right chamber (x == 100 counts as left).
inline bool InRightChamber(float x) { return x > static_cast<float>(KORDUN_PARTITION_X); }

}  // namespace demon
