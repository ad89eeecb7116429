// The demon Maxwell imagined: it opens the door for fast atoms going right
// and slow atoms going left, so the right chamber warms and the left cools
// with no work done on the gas.
//
// Each call it forecasts the next step of every atom once (door_tally.h) and
// picks the half-width whose crossings leave the largest difference between
// the right and the left chamber's mean speed. A wider door lets through
// every atom a narrower one does, so the chambers' totals for each width are
// running sums over the tally's 25 entries.
#include "host/policies/door_tally.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

double Mean(const AtomGroup& group) { return group.count == 0 ? 0.0 : group.speed / group.count; }

class TemperatureDemon final : public DoorPolicy {
 public:
  std::string Name() const override { return "temperature"; }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock& block, int) override {
    const DoorTally tally = TallyDoors(block);
    AtomGroup left = tally.left;
    AtomGroup right = tally.right;
    uint8_t best = 0;
    double bestGap = Mean(right) - Mean(left);
    for (uint8_t door = 1; door <= WidestDoor; ++door) {
      left -= tally.leftToRight[door];
      right += tally.leftToRight[door];
      right -= tally.rightToLeft[door];
      left += tally.rightToLeft[door];
      const double gap = Mean(right) - Mean(left);
      // Only a strictly better width replaces a narrower one: of equal
      // choices the demon keeps the door as shut as it can.
      if (gap > bestGap) {
        bestGap = gap;
        best = door;
      }
    }
    return best;
  }
};

}  // namespace

PolicyResult MakeTemperatureDemon(std::string_view) {
  return {std::make_unique<TemperatureDemon>(), {}};
}

}  // namespace demon
