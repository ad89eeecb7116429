#include "simulation/B_DEMON.h"

#include <cstring>

#include "platform/random.h"
#include "simulation/atom_rules.h"
#include "simulation/eight_atoms_avx2.h"
#include "simulation/four_atoms_sse2.h"
#include "simulation/group_width.h"
#include "simulation/scalar_step.h"
#include "simulation/speed_sums_sse2.h"
#include "simulation/step_and_copy.h"

// The rules are stated in double precision with roundings to single where a
// value is stored (atom_rules.h). The step moves four atoms at a time in
// single precision where that is proven to give the same bits
// (four_atoms_sse2.h), and adds to the tally's sums with one double
// addition per atom where that is proven exact (speed_sums_sse2.h). Where the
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
// Without SSE2 (the WebAssembly module for browsers without its vectors) the
// step is the straightforward one.
void StepChamber(uint8_t Door) { StepChamberScalar(Door); }
void internal::StepChamberAndCopy(uint8_t Door, void* copy) {
  StepChamberScalar(Door);
  if (copy != nullptr) std::memcpy(copy, Atoms, sizeof Atoms);
}
bool internal::EightAtomGroupsAvailable() { return false; }
void internal::UseEightAtomGroups(bool) {}
#else
namespace {

// The first PlainGroups groups of four add to plain sums (a rounding to
// single on the chain after each addition, about three times as slow):
// their sums are small and leave their binades every few atoms, where the
// biased sums would go the slow way anyway, after a branch the predictor
// loses. 64 atoms bring each sum to about 170, past six of its dozen
// binades. Measured: a few per cent faster than biased sums throughout.
constexpr int32_t PlainGroups = 16;
constexpr int32_t PlainAtoms = 4 * PlainGroups;

// The fast step's running figures: the sums of speed_sums_sse2.h (plain for
// the first PlainAtoms atoms, then biased) and a count of right atoms per
// lane (minus the all-ones masks).
struct Tally {
  __m128d plainSums;
  sse2::SpeedSums sums;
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

static_assert(PlainAtoms % 8 == 0, "the plain sums end with a group of eight");

// Moves whole groups of eight in the proven range from the first atom on,
// as the four-atom loop of StepChamber does (the shares go onto the chains
// four by four, in array order, through the same functions). Returns the
// first atom it did not move: the end of the last whole group of eight, or
// the start of the first group outside the range. Where copy is not null,
// every atom it moves is written there too (the status block's records).
template <bool DoorOpen>
KORDUN_AVX2 int32_t MoveEights(int32_t count, int32_t d, Tally& tally, unsigned char* copy) {
  const avx2::DoorLimits limits = avx2::LimitsFor(d);
  __m256i minusRight = _mm256_setzero_si256();
  int32_t first = 0;
  for (; count - first >= 8; first += 8) {
    TAtom* const eight = Atoms + first;
    avx2::EightColumns c = avx2::ToColumns(eight);
    const __m256 speedX = _mm256_andnot_ps(avx2::SignBits(), c.vx);
    const __m256 speedY = _mm256_andnot_ps(avx2::SignBits(), c.vy);
    if (!avx2::InProvenRange(c.x, c.y, speedX, speedY)) break;
    const __m256 right = avx2::MoveEight<DoorOpen>(c, limits);
    if (copy == nullptr)
      avx2::ToRows(c, eight);
    else
      avx2::ToRowsAndCopy(c, eight, copy + first * sizeof(TAtom));
    minusRight = _mm256_add_epi32(minusRight, _mm256_castps_si256(right));
    const avx2::EightShares shares = avx2::SharesOf(speedX, speedY, right);
    if (first < PlainAtoms) {
      sse2::AddFourPlainly(tally.plainSums, shares.first);
      sse2::AddFourPlainly(tally.plainSums, shares.second);
      if (first == PlainAtoms - 8) tally.sums = sse2::Biased(tally.plainSums);
    } else {
      sse2::AddFour(tally.sums, shares.first);
      sse2::AddFour(tally.sums, shares.second);
    }
  }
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

// Copies the n records of Atoms from first on to the same places in copy.
void CopyAtoms(unsigned char* copy, int32_t first, int32_t n) {
  if (copy != nullptr && n > 0)
    std::memcpy(copy + first * sizeof(TAtom), Atoms + first, n * sizeof(TAtom));
}

// StepChamber, and where copy is not null every slot of Atoms written to
// copy afterwards. The atoms the fast paths move are written there as they
// are stored, which saves the publishing a second pass over them.
void Step(uint8_t Door, unsigned char* copy) {
  const int32_t d = rules::CappedDoor(Door);

  StepsLeft = StepsLeft - 1;
  // The call that counts the last step down moves nothing: a run of 1000
  // calls makes 999 movements and keeps the 999th movement's figures.
  if (StepsLeft <= 0) {
    CopyAtoms(copy, 0, AtomCapacity);
    return;
  }

  // AtomCount is 1 to 1000 unless a caller planted something else; the
  // array has no more slots than that.
  const int32_t count = AtomCount < 0 ? 0 : AtomCount > AtomCapacity ? AtomCapacity : AtomCount;
  const sse2::DoorLimits limits = sse2::LimitsFor(d);
  // Whole groups in the proven range go the fast way, eight at a time
  // first where the CPU has AVX2 and then four at a time, with the sums of
  // speed_sums_sse2.h. From the first group that is not in the range (only
  // tests plant one), the step goes on by the stated rules with plain
  // single-precision sums.
  Tally tally{_mm_setzero_pd(), sse2::Biased(_mm_setzero_pd()), _mm_setzero_si128()};
  bool fast = true;
  float leftSum = 0.0f;
  float rightSum = 0.0f;
  int32_t plainRight = 0;
  // The atoms before this one are in copy already.
  int32_t copied = count;

  int32_t start = 0;
#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
  if (EightAtomGroups < 0) EightAtomGroups = CpuHasAvx2() ? 1 : 0;
  // A closed door turns every crossing atom back, without the door's test.
  if (EightAtomGroups != 0)
    start =
        d > 0 ? MoveEights<true>(count, d, tally, copy) : MoveEights<false>(count, d, tally, copy);
#endif
  for (int32_t first = start; first < count; first += 4) {
    TAtom* const four = Atoms + first;
    const int32_t n = count - first < 4 ? count - first : 4;
    if (n == 4 && fast) {
      sse2::FourColumns c = sse2::ToColumns(four);
      // A step never changes |VX| and |VY|: the tally can take them as they were.
      const __m128 speedX = _mm_andnot_ps(sse2::SignBits(), c.vx);
      const __m128 speedY = _mm_andnot_ps(sse2::SignBits(), c.vy);
      if (sse2::InProvenRange(c.x, c.y, speedX, speedY)) {
        const __m128 right = sse2::MoveFour(c.x, c.y, c.vx, c.vy, limits);
        if (copy == nullptr)
          sse2::ToRows(c, four);
        else
          sse2::ToRowsAndCopy(c, four, copy + first * sizeof(TAtom));
        tally.minusRight = _mm_add_epi32(tally.minusRight, _mm_castps_si128(right));
        const sse2::FourShares shares = sse2::SharesOf(speedX, speedY, right);
        if (first < PlainAtoms) {
          sse2::AddFourPlainly(tally.plainSums, shares);
          if (first == PlainAtoms - 4) tally.sums = sse2::Biased(tally.plainSums);
        } else {
          sse2::AddFour(tally.sums, shares);
        }
        continue;
      }
    }
    if (fast) {
      StoreSums(first < PlainAtoms ? tally.plainSums : sse2::Unbiased(tally.sums), leftSum,
                rightSum);
      fast = false;
      copied = first;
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
  if (fast)
    StoreSums(count <= PlainAtoms ? tally.plainSums : sse2::Unbiased(tally.sums), leftSum,
              rightSum);

  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), tally.minusRight);
  RightAtoms = plainRight - (lanes[0] + lanes[1] + lanes[2] + lanes[3]);
  LeftAtoms = count - RightAtoms;
  LeftTemperature = rules::Mean(leftSum, LeftAtoms);
  RightTemperature = rules::Mean(rightSum, RightAtoms);
  // The slots past count too: the copy is always written whole.
  CopyAtoms(copy, copied, AtomCapacity - copied);
}

}  // namespace

void StepChamber(uint8_t Door) { Step(Door, nullptr); }

void internal::StepChamberAndCopy(uint8_t Door, void* copy) {
  Step(Door, static_cast<unsigned char*>(copy));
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
