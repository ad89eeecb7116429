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
    __m128 x = _mm_loadu_ps(&four[0].X);
    __m128 y = _mm_loadu_ps(&four[1].X);
    __m128 vx = _mm_loadu_ps(&four[2].X);
    __m128 vy = _mm_loadu_ps(&four[3].X);
    _MM_TRANSPOSE4_PS(x, y, vx, vy);
    MoveFour(x, y, vx, vy, limits);
    _MM_TRANSPOSE4_PS(x, y, vx, vy);
    _mm_storeu_ps(&four[0].X, x);
    _mm_storeu_ps(&four[1].X, y);
    _mm_storeu_ps(&four[2].X, vx);
    _mm_storeu_ps(&four[3].X, vy);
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
