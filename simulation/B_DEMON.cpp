#include "simulation/B_DEMON.h"

#include "platform/random.h"
#include "simulation/atom_rules.h"
#include "simulation/block_tally.h"
#include "simulation/eight_atoms_avx2.h"
#include "simulation/four_atoms_sse2.h"
#include "simulation/group_width.h"
#include "simulation/scalar_step.h"
#include "simulation/speed_sums_sse2.h"

// The rules are stated in double precision with roundings to single where a
// value is stored (atom_rules.h). The step moves four atoms at a time in
// single precision where that is proven to give the same bits
// (four_atoms_sse2.h), and adds to the tally's sums a block of atoms at a
// time where that is proven exact (block_tally.h). Where the
// CPU has AVX2 it moves eight atoms at a time with the same operations
// (eight_atoms_avx2.h), asked once. The build
// compiles this file with -ffp-contract=off so that no fused multiply-add
// merges one of the roundings away.

namespace B_DEMON {

TAtom Atoms[AtomCapacity];
int32_t AtomCount = AtomCapacity;
int32_t StepsLeft = 0;
int32_t LeftAtoms = 0;
int32_t RightAtoms = 0;
float LeftTemperature = 0.0f;
float RightTemperature = 0.0f;

using rules::Stored;

void InitChamber() {
  if (AtomCount < 1) AtomCount = 1;
  if (AtomCount > AtomCapacity) AtomCount = AtomCapacity;
  StepsLeft = StepsPerRun;
  for (int32_t i = 0; i < AtomCount; ++i) {
    TAtom& atom = Atoms[i];
    // Four draws per atom, always in this order: the layout depends on it.
    atom.X = Stored(platform::RandomBelow(ChamberWidth) + 1);
    atom.Y = Stored(platform::RandomBelow(ChamberHeight) + 1);
    // draw * 5 + 0.1 in single precision step by step would differ in the
    // last place for about half of the atoms.
    atom.VX = Stored(platform::RandomReal() * 5.0 + 0.1);
    atom.VY = Stored(platform::RandomReal() * 5.0 + 0.1);
  }
}

#if !KORDUN_HAVE_FOUR_ATOMS_SSE2
// Without SSE2 (no target of this project) the step is the straightforward one.
void StepChamber(uint8_t Door) { StepChamberScalar(Door); }
bool internal::EightAtomGroupsAvailable() { return false; }
void internal::UseEightAtomGroups(bool) {}
#else
namespace {

// The first PlainAtoms atoms go onto the sums by the rule, one after
// another, with no check: their sums are small and leave their binades
// every few atoms, where the blocks of block_tally.h would go that way
// anyway, after a branch the predictor loses. 64 atoms bring each sum to
// about 170, past six of its dozen binades.
constexpr int32_t PlainAtoms = 64;

// The fast step's running figures: the sums and their grid
// (block_tally.h) and a count of right atoms per lane (minus the all-ones
// masks).
struct Tally {
  tally::Grid grid;
  __m128i minusRight;
};

#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
bool CpuHasAvx2() {
  // The library may be loaded before libgcc's own constructor has asked
  // the CPU; asking again is harmless.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}

// Whether the step moves eight atoms at a time: -1 until the first step asks
// the CPU, so that loading the library runs nothing of its own. Only a test
// changes it afterwards.
int EightAtomGroups = -1;

static_assert(PlainAtoms % 8 == 0, "the plain sums end with a block of eight");

// Moves whole groups of eight in the proven range from the first atom on,
// as the four-atom loop of StepChamber does, and adds them to the sums a
// block of eight at a time. Returns the first atom it did not move: the
// end of the last whole group of eight, or the start of the first group
// outside the range.
KORDUN_AVX2 int32_t MoveEights(int32_t count, int32_t d, Tally& tally) {
  const avx2::DoorLimits limits = avx2::LimitsFor(d);
  __m256i minusRight = _mm256_setzero_si256();
  avx2::WideGrid wide = avx2::Widened(tally.grid);
  int32_t first = 0;
  for (; count - first >= 8; first += 8) {
    TAtom* const eight = Atoms + first;
    avx2::EightColumns c = avx2::ToColumns(eight);
    const __m256 speedX = _mm256_andnot_ps(avx2::SignBits(), c.vx);
    const __m256 speedY = _mm256_andnot_ps(avx2::SignBits(), c.vy);
    if (!avx2::InProvenRange(c.x, c.y, speedX, speedY)) break;
    const __m256 right = avx2::MoveEight(c, limits);
    avx2::ToRows(c, eight);
    minusRight = _mm256_add_epi32(minusRight, _mm256_castps_si256(right));
    if (first < PlainAtoms) {
      const avx2::EightShares shares = avx2::SharesOf(speedX, speedY, right);
      tally::AddPlainly(wide.grid, shares.first);
      tally::AddPlainly(wide.grid, shares.second);
      if (first == PlainAtoms - 8) wide = avx2::Widened(tally::GridFor(wide.grid.sum));
    } else if (!avx2::AddEight(wide, speedX, speedY, right)) {
      const avx2::EightShares shares = avx2::SharesOf(speedX, speedY, right);
      tally::AddByTheRule(wide.grid, shares.first, shares.second);
      wide = avx2::Widened(wide.grid);
    }
  }
  tally.grid = wide.grid;
  tally.minusRight = _mm_add_epi32(
      tally.minusRight,
      _mm_add_epi32(_mm256_castsi256_si128(minusRight), _mm256_extracti128_si256(minusRight, 1)));
  return first;
}
#endif  // KORDUN_HAVE_EIGHT_ATOMS_AVX2

// Stores the two sums, single-precision values held as doubles.
void StoreSums(__m128d sums, float& left, float& right) {
  alignas(16) double d[2];
  _mm_store_pd(d, sums);
  left = static_cast<float>(d[0]);
  right = static_cast<float>(d[1]);
}

}  // namespace

void StepChamber(uint8_t Door) {
  const int32_t d = rules::CappedDoor(Door);

  StepsLeft = StepsLeft - 1;
  // The call that counts the last step down moves nothing: a run of 1000
  // calls makes 999 movements and keeps the 999th movement's figures.
  if (StepsLeft <= 0) return;

  // AtomCount is 1 to 1000 unless a caller planted something else; the
  // array has no more slots than that.
  const int32_t count = AtomCount < 0 ? 0 : AtomCount > AtomCapacity ? AtomCapacity : AtomCount;
  const sse2::DoorLimits limits = sse2::LimitsFor(d);
  // Whole groups in the proven range go the fast way, eight at a time
  // first where the CPU has AVX2 and then four at a time, with the sums of
  // block_tally.h. From the first group that is not in the range (only
  // tests plant one), the step goes on by the stated rules with plain
  // single-precision sums.
  Tally tally{tally::GridFor(_mm_setzero_pd()), _mm_setzero_si128()};
  bool fast = true;
  float leftSum = 0.0f;
  float rightSum = 0.0f;
  int32_t plainRight = 0;

  int32_t start = 0;
#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
  if (EightAtomGroups < 0) EightAtomGroups = CpuHasAvx2() ? 1 : 0;
  if (EightAtomGroups != 0) start = MoveEights(count, d, tally);
#endif
  for (int32_t first = start; first < count; first += 4) {
    TAtom* const four = Atoms + first;
    const int32_t n = count - first < 4 ? count - first : 4;
    if (n == 4 && fast) {
      __m128 x = _mm_loadu_ps(&four[0].X);
      __m128 y = _mm_loadu_ps(&four[1].X);
      __m128 vx = _mm_loadu_ps(&four[2].X);
      __m128 vy = _mm_loadu_ps(&four[3].X);
      // Rows (atoms) to columns (X, Y, VX, VY) and, after the step, back.
      _MM_TRANSPOSE4_PS(x, y, vx, vy);
      // A step never changes |VX| and |VY|: the tally can take them as they were.
      const __m128 speedX = _mm_andnot_ps(sse2::SignBits(), vx);
      const __m128 speedY = _mm_andnot_ps(sse2::SignBits(), vy);
      if (sse2::InProvenRange(x, y, speedX, speedY)) {
        const __m128 right = sse2::MoveFour(x, y, vx, vy, limits);
        _MM_TRANSPOSE4_PS(x, y, vx, vy);
        _mm_storeu_ps(&four[0].X, x);
        _mm_storeu_ps(&four[1].X, y);
        _mm_storeu_ps(&four[2].X, vx);
        _mm_storeu_ps(&four[3].X, vy);
        tally.minusRight = _mm_add_epi32(tally.minusRight, _mm_castps_si128(right));
        const sse2::FourShares shares = sse2::SharesOf(speedX, speedY, right);
        if (first < PlainAtoms) {
          tally::AddPlainly(tally.grid, shares);
          if (first == PlainAtoms - 4) tally.grid = tally::GridFor(tally.grid.sum);
        } else if (!tally::AddFour(tally.grid, shares)) {
          tally::AddByTheRule(tally.grid, shares);
        }
        continue;
      }
    }
    if (fast) {
      StoreSums(tally.grid.sum, leftSum, rightSum);
      fast = false;
    }
    for (int32_t i = 0; i < n; ++i) {
      TAtom& atom = four[i];
      if (rules::MoveAtom(atom, d)) {
        ++plainRight;
        rightSum = rules::AddToSpeedSum(rightSum, atom.VX, atom.VY);
      } else {
        leftSum = rules::AddToSpeedSum(leftSum, atom.VX, atom.VY);
      }
    }
  }
  if (fast) StoreSums(tally.grid.sum, leftSum, rightSum);

  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), tally.minusRight);
  RightAtoms = plainRight - (lanes[0] + lanes[1] + lanes[2] + lanes[3]);
  LeftAtoms = count - RightAtoms;
  LeftTemperature = rules::Mean(leftSum, LeftAtoms);
  RightTemperature = rules::Mean(rightSum, RightAtoms);
}

bool internal::EightAtomGroupsAvailable() {
#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
  return CpuHasAvx2();
#else
  return false;
#endif
}

void internal::UseEightAtomGroups([[maybe_unused]] bool use) {
#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
  EightAtomGroups = use && CpuHasAvx2() ? 1 : 0;
#endif
}
#endif  // KORDUN_HAVE_FOUR_ATOMS_SSE2

}  // namespace B_DEMON
