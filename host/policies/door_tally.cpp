#include "host/policies/door_tally.h"

#include <cstring>

namespace demon {
namespace {

// Four lanes side by side; GCC maps them onto SSE2 on x86 and onto what each
// other target has.
using Floats = float __attribute__((vector_size(16)));
using Lanes = int32_t __attribute__((vector_size(16)));

Floats Abs(Floats v) { return reinterpret_cast<Floats>(reinterpret_cast<Lanes>(v) & 0x7FFFFFFF); }
Floats Kept(Floats v, Lanes keep) {
  return reinterpret_cast<Floats>(reinterpret_cast<Lanes>(v) & keep);
}

// Only an atom this close to the partition can reach it, land on it or leave
// it in one step: farther out, |X - 100| > |VX| + 1 keeps even the rounded new
// position off x = 100, and a bounce off the outer wall beside it cannot
// carry it across half the box. The margin also keeps NaNs out: they fail
// the test and take the full forecast.
constexpr float Partition = KORDUN_PARTITION_X;

Lanes NearPartition(Floats x, Floats speedX) { return Abs(x - Partition) <= speedX + 1.0f; }

void AddNear(const TAtom& atom, DoorTally& tally) {
  const Crossing crossing = ForecastCrossing(atom);
  (crossing.endsRight ? tally.right : tally.left).Add(atom);
  if (crossing.approach == Approach::Stays || crossing.leastDoor == NeverPasses) return;
  auto& byDoor = crossing.approach == Approach::LeftToRight ? tally.leftToRight : tally.rightToLeft;
  byDoor[crossing.leastDoor].Add(atom);
}

}  // namespace

DoorTally TallyDoors(const TStatusBlock& block) {
  constexpr int atomCount = sizeof block.Atoms / sizeof block.Atoms[0];
  static_assert(atomCount % 4 == 0);
  // Most atoms are far from the partition and stay where they are: they are
  // summed four at a time, without a branch on their chamber (the chambers
  // are mixed at random in the array, so a branch would miss half the time).
  // The sums are single precision in four lanes of a fixed order: an estimate
  // for choosing a door, the same on every build. The few near atoms take the
  // full forecast.
  DoorTally tally;
  Floats leftSpeed = {};
  Floats rightSpeed = {};
  Lanes leftCount = {};
  Lanes rightCount = {};
  for (int i = 0; i < atomCount; i += 4) {
    Floats a[4];
    std::memcpy(a, &block.Atoms[i], sizeof a);
    // Four atoms' records to their X, VX and VY columns.
    const Floats low01 = __builtin_shufflevector(a[0], a[1], 0, 4, 1, 5);   // X0 X1 Y0 Y1
    const Floats low23 = __builtin_shufflevector(a[2], a[3], 0, 4, 1, 5);   // X2 X3 Y2 Y3
    const Floats high01 = __builtin_shufflevector(a[0], a[1], 2, 6, 3, 7);  // VX0 VX1 VY0 VY1
    const Floats high23 = __builtin_shufflevector(a[2], a[3], 2, 6, 3, 7);  // VX2 VX3 VY2 VY3
    const Floats x = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    const Floats speedX = Abs(__builtin_shufflevector(high01, high23, 0, 1, 4, 5));
    const Floats speedY = Abs(__builtin_shufflevector(high01, high23, 2, 3, 6, 7));

    const Lanes near = NearPartition(x, speedX);
    const Lanes right = x > Partition;
    const Lanes farRight = right & ~near;
    const Lanes farLeft = ~(right | near);
    const Floats speed = speedX + speedY;
    rightSpeed += Kept(speed, farRight);
    leftSpeed += Kept(speed, farLeft);
    rightCount -= farRight;  // a true lane is -1
    leftCount -= farLeft;
    if (__builtin_expect((near[0] | near[1] | near[2] | near[3]) != 0, 0)) {
      for (int lane = 0; lane < 4; ++lane)
        if (near[lane]) AddNear(block.Atoms[i + lane], tally);
    }
  }
  tally.left.count += (leftCount[0] + leftCount[1]) + (leftCount[2] + leftCount[3]);
  tally.right.count += (rightCount[0] + rightCount[1]) + (rightCount[2] + rightCount[3]);
  tally.left.speed += (double{leftSpeed[0]} + leftSpeed[1]) + (double{leftSpeed[2]} + leftSpeed[3]);
  tally.right.speed +=
      (double{rightSpeed[0]} + rightSpeed[1]) + (double{rightSpeed[2]} + rightSpeed[3]);
  return tally;
}

}  // namespace demon
