// A valve for the gas's flow: every call the door opens only as far as moves
// the most atoms into the right chamber, net, so the gas piles up on the
// right and the flow through the door never runs back to the left.
//
// A door that never lets a single atom back is too strict for this chamber:
// the atoms already on the right keep meeting the partition near the door's
// centre, and shutting the door on each of them also turns back the left
// atoms arriving with them. Letting one back where that lets more through the
// other way gains more than it costs.
//
// From the one pass over the atoms (door_tally.h), the net gain of every
// width is a running sum over the tally's 25 entries.
#include "host/policies/door_tally.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

class PressureDemon final : public DoorPolicy {
 public:
  std::string Name() const override { return "pressure"; }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock& block, int) override {
    const DoorTally tally = TallyDoors(block);
    uint8_t best = 0;
    int bestGain = 0;
    int gain = 0;
    for (uint8_t door = 1; door <= WidestDoor; ++door) {
      gain += tally.leftToRight[door].count - tally.rightToLeft[door].count;
      // Only a strictly larger gain opens the door wider: of equal choices
      // the valve stays as shut as it can, and it opens only for a gain.
      if (gain > bestGain) {
        bestGain = gain;
        best = door;
      }
    }
    return best;
  }
};

}  // namespace

PolicyResult MakePressureDemon(std::string_view) { return {std::make_unique<PressureDemon>(), {}}; }

}  // namespace demon
