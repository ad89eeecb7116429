#include "simulation/B_DEMON.h"

#include "platform/random.h"
#include "simulation/atom_rules.h"
#include "simulation/four_atoms_sse2.h"
#include "simulation/scalar_step.h"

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

using rules::Stored;

#if KORDUN_HAVE_FOUR_ATOMS_SSE2
namespace {

// One atom's |VX| and |VY|, widened to double as its chamber's sum adds them.
struct Speeds {
  double vx;
  double vy;
};

// The atoms waiting to be added to their chamber's speed sum, in array
// order: the left chamber's from the front of one array, the right
// chamber's from its back. Together they never hold more than the atoms in
// play, so the two ends never meet. Each atom is written at both free ends
// (no branch on its chamber) and only the end it belongs to advances; the
// other copy is overwritten later or never read. The slot past the end holds
// an atom at rest and is never written.
struct TallyQueue {
  static constexpr int32_t AtRest = AtomCapacity;
  alignas(16) Speeds slots[AtomCapacity + 1];  // uninitialised but AtRest
  int32_t left = 0;                            // atoms queued for the left sum
  int32_t right = 0;                           // atoms queued for the right sum

  TallyQueue() { slots[AtRest] = Speeds{0.0, 0.0}; }
  void Push(__m128d speeds, bool inRight) {
    _mm_store_pd(&slots[left].vx, speeds);
    _mm_store_pd(&slots[AtomCapacity - 1 - right].vx, speeds);
    left += !inRight;
    right += inRight;
  }
  static int32_t LeftSlot(int32_t k) { return k; }
  static int32_t RightSlot(int32_t k) { return AtomCapacity - 1 - k; }
};

// One chamber's speed sum, added atom after atom. Each atom's share is
// rounded to single before the next is added, so the sum is a serial chain
// whose cost is its latency: the left and the right chain run side by side,
// and both run while later atoms are still being moved.
struct SpeedSum {
  double sum = 0.0;   // always a single-precision value
  int32_t added = 0;  // queued atoms already in the sum

  void Add(const Speeds& speeds) {
    sum = Stored((sum + speeds.vx) + speeds.vy);
    ++added;
  }
  // Adds the queued atom in slot if there is one (the sum has added fewer
  // than queued), and otherwise the atom at rest, which leaves the sum as it
  // is (s + 0 + 0 rounds to s). Only a slot number is chosen, so nothing
  // branches on which chamber the atoms went to.
  void AddIfQueued(const TallyQueue& queue, int32_t slot, int32_t queued) {
    const bool ready = added < queued;
    const Speeds& speeds = queue.slots[ready ? slot : TallyQueue::AtRest];
    sum = Stored((sum + speeds.vx) + speeds.vy);
    added += ready;
  }
};

// Four atoms' speeds for the tally, atom i's (|VX|, |VY|) in speeds[i].
struct FourSpeeds {
  __m128d atom[4];
};

// Moves the four atoms at four by one step with a door of half-width d and
// the limits for it; returns bit i set when atom i ends in the right chamber
// and puts the four atoms' speeds into speeds.
inline int MoveFourAtoms(TAtom* four, int32_t d, const sse2::DoorLimits& limits,
                         FourSpeeds& speeds) {
  __m128 x = _mm_loadu_ps(&four[0].X);
  __m128 y = _mm_loadu_ps(&four[1].X);
  __m128 vx = _mm_loadu_ps(&four[2].X);
  __m128 vy = _mm_loadu_ps(&four[3].X);
  // Rows (atoms) to columns (X, Y, VX, VY) and, after the step, back.
  _MM_TRANSPOSE4_PS(x, y, vx, vy);
  // A step never changes |VX| and |VY|: the tally can take them as they were.
  const __m128 speedX = _mm_andnot_ps(sse2::SignBits(), vx);
  const __m128 speedY = _mm_andnot_ps(sse2::SignBits(), vy);
  const __m128 low = _mm_unpacklo_ps(speedX, speedY);
  const __m128 high = _mm_unpackhi_ps(speedX, speedY);
  speeds.atom[0] = _mm_cvtps_pd(low);
  speeds.atom[1] = _mm_cvtps_pd(_mm_movehl_ps(low, low));
  speeds.atom[2] = _mm_cvtps_pd(high);
  speeds.atom[3] = _mm_cvtps_pd(_mm_movehl_ps(high, high));

  if (!sse2::InProvenRange(x, y, speedX, speedY)) {
    int inRight = 0;
    for (int i = 0; i < 4; ++i) inRight |= rules::MoveAtom(four[i], d) << i;
    return inRight;
  }
  const int inRight = sse2::MoveFour(x, y, vx, vy, limits);
  _MM_TRANSPOSE4_PS(x, y, vx, vy);
  _mm_storeu_ps(&four[0].X, x);
  _mm_storeu_ps(&four[1].X, y);
  _mm_storeu_ps(&four[2].X, vx);
  _mm_storeu_ps(&four[3].X, vy);
  return inRight;
}

}  // namespace
#endif  // KORDUN_HAVE_FOUR_ATOMS_SSE2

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
#else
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
  TallyQueue queue;
  SpeedSum left;
  SpeedSum right;
  // The group moved before the current one, queued one group late: by then
  // its chambers are known, so the queue's stores do not wait for them and
  // hold up the loads behind them.
  FourSpeeds waiting{};
  int waitingInRight = 0;
  int32_t waitingCount = 0;

  // A short last group is moved in a copy padded with atoms at rest at the
  // origin, which are moved too but neither stored nor counted.
  const int32_t whole = count / 4 * 4;
  TAtom padded[4] = {};
  for (int32_t i = whole; i < count; ++i) padded[i - whole] = Atoms[i];

  for (int32_t first = 0; first < count; first += 4) {
    const int32_t n = count - first < 4 ? count - first : 4;
    FourSpeeds speeds;
    const int inRight = MoveFourAtoms(n == 4 ? Atoms + first : padded, d, limits, speeds);

    // The sums take only atoms queued before this group: two for each side,
    // what four atoms queue on average; what is left over waits for the end.
    const int32_t queuedLeft = queue.left;
    const int32_t queuedRight = queue.right;
    for (int32_t i = 0; i < waitingCount; ++i)
      queue.Push(waiting.atom[i], (waitingInRight >> i) & 1);
    for (int k = 0; k < 2; ++k) {
      left.AddIfQueued(queue, TallyQueue::LeftSlot(left.added), queuedLeft);
      right.AddIfQueued(queue, TallyQueue::RightSlot(right.added), queuedRight);
    }
    waiting = speeds;
    waitingInRight = inRight;
    waitingCount = n;
  }
  for (int32_t i = whole; i < count; ++i) Atoms[i] = padded[i - whole];
  for (int32_t i = 0; i < waitingCount; ++i) queue.Push(waiting.atom[i], (waitingInRight >> i) & 1);

  while (left.added < queue.left && right.added < queue.right) {
    left.Add(queue.slots[TallyQueue::LeftSlot(left.added)]);
    right.Add(queue.slots[TallyQueue::RightSlot(right.added)]);
  }
  while (left.added < queue.left) left.Add(queue.slots[TallyQueue::LeftSlot(left.added)]);
  while (right.added < queue.right) right.Add(queue.slots[TallyQueue::RightSlot(right.added)]);

  LeftAtoms = queue.left;
  RightAtoms = queue.right;
  LeftTemperature = rules::Mean(Stored(left.sum), queue.left);
  RightTemperature = rules::Mean(Stored(right.sum), queue.right);
}
#endif  // KORDUN_HAVE_FOUR_ATOMS_SSE2

}  // namespace B_DEMON
