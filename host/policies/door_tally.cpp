#include "host/policies/door_tally.h"

namespace demon {

DoorTally TallyDoors(const TStatusBlock& block) {
  DoorTally tally;
  for (const TAtom& atom : block.Atoms) {
    const Crossing crossing = ForecastCrossing(atom);
    (crossing.endsRight ? tally.right : tally.left).Add(atom);
    if (crossing.approach == Approach::Stays || crossing.leastDoor == NeverPasses) continue;
    auto& byDoor =
        crossing.approach == Approach::LeftToRight ? tally.leftToRight : tally.rightToLeft;
    byDoor[crossing.leastDoor].Add(atom);
  }
  return tally;
}

}  // namespace demon
