#include "host/policies/door_tally.h"

namespace demon {
namespace {

// Only an atom this close to the partition can reach it, land on it or leave
// it in one step: farther out, |X - 100| > |VX| + 1 keeps even the rounded new
// position off x = 100, and a bounce off the outer wall beside it cannot
// carry it across half the box. The margin also keeps NaNs out: they fail
// the test and take the full forecast.
bool NearPartition(const TAtom& atom) {
  return std::fabs(atom.X - 100.0f) <= std::fabs(atom.VX) + 1.0f;
}

// Far atoms are summed in this many interleaved partial sums per chamber, in
// a fixed order, so that the additions do not wait on one another and the
// result is the same on every build.
constexpr int Lanes = 4;
static_assert(sizeof(TStatusBlock::Atoms) / sizeof(TAtom) % Lanes == 0);

}  // namespace

DoorTally TallyDoors(const TStatusBlock& block) {
  constexpr int atomCount = sizeof block.Atoms / sizeof block.Atoms[0];
  // Most atoms are far from the partition and stay where they are. They are
  // summed without a branch (the chambers are mixed at random in the array,
  // so a branch on them would miss half the time) and the few near ones are
  // noted for the full forecast afterwards.
  double leftSpeed[Lanes] = {};
  double rightSpeed[Lanes] = {};
  int leftCount = 0;
  int rightCount = 0;
  int near[atomCount];
  int nearCount = 0;
  for (int i = 0; i < atomCount; i += Lanes) {
    for (int lane = 0; lane < Lanes; ++lane) {
      const TAtom& atom = block.Atoms[i + lane];
      const bool isNear = NearPartition(atom);
      const bool inRight = InRightChamber(atom.X);
      const bool farRight = inRight && !isNear;
      const bool farLeft = !inRight && !isNear;
      const double speed =
          static_cast<double>(std::fabs(atom.VX)) + static_cast<double>(std::fabs(atom.VY));
      rightSpeed[lane] += farRight ? speed : 0.0;
      leftSpeed[lane] += farLeft ? speed : 0.0;
      rightCount += farRight;
      leftCount += farLeft;
      near[nearCount] = i + lane;
      nearCount += isNear;
    }
  }

  DoorTally tally;
  tally.left = {leftCount, (leftSpeed[0] + leftSpeed[1]) + (leftSpeed[2] + leftSpeed[3])};
  tally.right = {rightCount, (rightSpeed[0] + rightSpeed[1]) + (rightSpeed[2] + rightSpeed[3])};
  for (int k = 0; k < nearCount; ++k) {
    const TAtom& atom = block.Atoms[near[k]];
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
