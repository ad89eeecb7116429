#include "simulation/B_DEMON.h"

#include "platform/random.h"
#include "simulation/atom_rules.h"
#include "simulation/four_atoms_sse2.h"

// The rules are stated in double precision with roundings to single where a
// value is stored (atom_rules.h). The step moves four atoms at a time in
// single precision where that is proven to give the same bits
// (four_atoms_sse2.h) and keeps the tally's sums in double. The build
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

namespace {

using rules::Stored;

// The atoms waiting to be added to their chamber's speed sum, in array
// order: the left chamber's from the front of one array, the right
// chamber's from its back. Together they never hold more than the atoms in
// play, so the two ends never meet. Each atom is written at both free ends
// (no branch on its chamber) and only the end it belongs to advances; the
// other copy is overwritten later or never read.
struct TallyQueue {
  TAtom slots[AtomCapacity];  // uninitialised: only queued slots are read
  int32_t left = 0;           // atoms queued for the left sum
  int32_t right = 0;          // atoms queued for the right sum

  void Push(const TAtom& atom, bool inRight) {
    slots[left] = atom;
    slots[AtomCapacity - 1 - right] = atom;
    left += !inRight;
    right += inRight;
  }
  const TAtom& Left(int32_t k) const { return slots[k]; }
  const TAtom& Right(int32_t k) const { return slots[AtomCapacity - 1 - k]; }
};

// One chamber's speed sum, added atom after atom. Each sum is a serial chain
// of roundings (AddToSpeedSum) and its cost is the chain's latency, so the
// left and the right chain run side by side, and both run while the next
// atoms are still being moved.
struct SpeedSum {
  float sum = 0.0f;
  int32_t added = 0;  // queued atoms already in the sum

  void Add(const TAtom& atom) {
    sum = rules::AddToSpeedSum(sum, atom.VX, atom.VY);
    ++added;
  }
  // Adds the next queued atom if there is one, and otherwise an atom at rest,
  // which leaves the sum as it is (s + 0 + 0 = s, rounded: s). The chain then
  // has no branch that depends on which chamber the atoms went to.
  void AddNextIfQueued(const TAtom& next, int32_t queued) {
    static constexpr TAtom AtRest{};
    const bool ready = added < queued;
    const TAtom& atom = ready ? next : AtRest;
    sum = rules::AddToSpeedSum(sum, atom.VX, atom.VY);
    added += ready;
  }
};

// Moves four atoms, stored at four, one at a time by the rules as stated,
// and returns bit i set when atom i ends in the right chamber.
inline int MoveFourAtoms(TAtom* four, int32_t d) {
  int inRight = 0;
  for (int i = 0; i < 4; ++i) inRight |= rules::MoveAtom(four[i], d) << i;
  return inRight;
}

}  // namespace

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

void StepChamber(uint8_t Door) {
  const int32_t d = rules::CappedDoor(Door);

  StepsLeft = StepsLeft - 1;
  // The call that counts the last step down moves nothing: a run of 1000
  // calls makes 999 movements and keeps the 999th movement's figures.
  if (StepsLeft <= 0) return;

  // AtomCount is 1 to 1000 unless a caller planted something else; the
  // array has no more slots than that.
  const int32_t count = AtomCount < 0 ? 0 : AtomCount > AtomCapacity ? AtomCapacity : AtomCount;
#if KORDUN_HAVE_FOUR_ATOMS_SSE2
  const sse2::DoorLimits limits = sse2::LimitsFor(d);
#endif
  TallyQueue queue;
  SpeedSum left;
  SpeedSum right;

  for (int32_t first = 0; first < count; first += 4) {
    const int32_t n = count - first < 4 ? count - first : 4;
    // The last group may be short: it is moved in a copy padded with atoms
    // at rest at the origin, which are moved too but neither stored nor
    // counted.
    TAtom padded[4] = {};
    TAtom* four = Atoms + first;
    if (n < 4) {
      for (int32_t i = 0; i < n; ++i) padded[i] = four[i];
      four = padded;
    }
    // The tally reads only |VX| and |VY|, which a step never changes, so
    // the atoms as they were are queued.
    const TAtom before[4] = {four[0], four[1], four[2], four[3]};

    int inRight;
#if KORDUN_HAVE_FOUR_ATOMS_SSE2
    __m128 a0 = _mm_loadu_ps(&four[0].X);
    __m128 a1 = _mm_loadu_ps(&four[1].X);
    __m128 a2 = _mm_loadu_ps(&four[2].X);
    __m128 a3 = _mm_loadu_ps(&four[3].X);
    // Rows (atoms) to columns (X, Y, VX, VY) and, after the step, back.
    _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
    if (sse2::InProvenRange(a0, a1, a2, a3)) {
      inRight = sse2::MoveFour(a0, a1, a2, a3, limits);
      _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
      _mm_storeu_ps(&four[0].X, a0);
      _mm_storeu_ps(&four[1].X, a1);
      _mm_storeu_ps(&four[2].X, a2);
      _mm_storeu_ps(&four[3].X, a3);
    } else {
      inRight = MoveFourAtoms(four, d);
    }
#else
    inRight = MoveFourAtoms(four, d);
#endif
    if (n < 4) {
      for (int32_t i = 0; i < n; ++i) Atoms[first + i] = padded[i];
    }

    for (int32_t i = 0; i < n; ++i) queue.Push(before[i], (inRight >> i) & 1);
    // Four atoms queue two for each side on average: the sums take two
    // each, and what is left over waits for the end.
    for (int k = 0; k < 2; ++k) {
      left.AddNextIfQueued(queue.Left(left.added), queue.left);
      right.AddNextIfQueued(queue.Right(right.added), queue.right);
    }
  }

  while (left.added < queue.left && right.added < queue.right) {
    left.Add(queue.Left(left.added));
    right.Add(queue.Right(right.added));
  }
  while (left.added < queue.left) left.Add(queue.Left(left.added));
  while (right.added < queue.right) right.Add(queue.Right(right.added));

  LeftAtoms = queue.left;
  RightAtoms = queue.right;
  LeftTemperature = rules::Mean(left.sum, queue.left);
  RightTemperature = rules::Mean(right.sum, queue.right);
}

}  // namespace B_DEMON
