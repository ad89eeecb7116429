// The movement alone, as fast as this code makes it: walls, partition and
// door for every atom, in the step's vector groups, with no range check, no
// chamber count and no tally. With the 16,000-byte copy of the publishing,
// the floor the step is measured against; shared by the native benchmarks
// and the Windows harness. Atoms past the last whole group take the stated
// rules.
#pragma once

#include <cstdint>

#include "simulation/B_DEMON.h"
#include "simulation/atom_rules.h"
#include "simulation/eight_atoms_avx2.h"
#include "simulation/four_atoms_sse2.h"
#include "simulation/group_width.h"

namespace kordun_bench {

using B_DEMON::TAtom;

inline void MoveFourAtATime(int32_t d) {
  using namespace B_DEMON::sse2;
  const DoorLimits limits = LimitsFor(d);
  const int32_t count = B_DEMON::AtomCount;
  int32_t first = 0;
  for (; count - first >= 4; first += 4) {
    TAtom* const four = B_DEMON::Atoms + first;
    FourColumns c = ToColumns(four);
    MoveFour(c.x, c.y, c.vx, c.vy, limits);
    ToRows(c, four);
  }
  for (; first < count; ++first) B_DEMON::rules::MoveAtom(B_DEMON::Atoms[first], d);
}

#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
KORDUN_AVX2 inline void MoveEightAtATime(int32_t d) {
  using namespace B_DEMON::avx2;
  const DoorLimits limits = LimitsFor(d);
  const int32_t count = B_DEMON::AtomCount;
  int32_t first = 0;
  for (; count - first >= 8; first += 8) {
    TAtom* const eight = B_DEMON::Atoms + first;
    EightColumns c = ToColumns(eight);
    MoveEight(c, limits);
    ToRows(c, eight);
  }
  for (; first < count; ++first) B_DEMON::rules::MoveAtom(B_DEMON::Atoms[first], d);
}
#endif

// The widest movement this CPU runs, as the step chooses it.
using Movement = void (*)(int32_t);
inline Movement WidestMovement() {
#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
  if (B_DEMON::internal::EightAtomGroupsAvailable()) return MoveEightAtATime;
#endif
  return MoveFourAtATime;
}

}  // namespace kordun_bench
