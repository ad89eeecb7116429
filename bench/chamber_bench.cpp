// What one frame costs: the step, the publishing, the host's call and a
// whole run, measured beside references. The floors: one copy of the atom
// array into the block with the tally's serial sums as stated (the first
// round's), and with the movement alone, as fast as this code can move
// the atoms (MovementFloor). The straightforward step is the step as one
// writes it first. Timings are medians over repetitions; see
// docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_checks.h"
#include "bench/movement_floor.h"
#include "library/B_KORDUN.h"
#include "library/publish_state.h"
#include "platform/random.h"
#include "simulation/B_DEMON.h"
#include "simulation/atom_rules.h"
#include "simulation/eight_atoms_avx2.h"
#include "simulation/four_atoms_sse2.h"
#include "simulation/group_width.h"
#include "simulation/scalar_step.h"
#include "simulation/speed_sums_sse2.h"

namespace {

using B_DEMON::TAtom;

// A state that a run passes through: the seed layout after a few steps
// with the door open.
void StateOfARun() {
  platform::RandSeed(B_DEMON::RunSeed);
  B_DEMON::InitChamber();
  for (int step = 0; step < 20; ++step) B_DEMON::StepChamber(25);
}

// Keeps the countdown away from its end, so that every call moves atoms
// and no call shows the report.
void KeepTheRunGoing() { B_DEMON::StepsLeft = B_DEMON::StepsPerRun; }

uint8_t DoorOf(const benchmark::State& state) { return static_cast<uint8_t>(state.range(0)); }

// Times one step function on a state a run passes through, the countdown
// held up so that every timed call moves the atoms.
void TimeSteps(benchmark::State& state, void (*step)(uint8_t)) {
  const uint8_t door = DoorOf(state);
  StateOfARun();
  for (auto _ : state) {
    KeepTheRunGoing();
    step(door);
    benchmark::ClobberMemory();
  }
}

void StepChamber(benchmark::State& state) { TimeSteps(state, B_DEMON::StepChamber); }
BENCHMARK(StepChamber)->ArgName("door")->Arg(0)->Arg(25);

// The same step with the four-atom SSE2 groups forced, as a CPU without
// AVX2 (and the 32-bit DLL) runs it. Where the CPU has no AVX2 it is the
// same as StepChamber.
void StepChamberFourAtoms(benchmark::State& state) {
  B_DEMON::internal::UseEightAtomGroups(false);
  TimeSteps(state, B_DEMON::StepChamber);
  B_DEMON::internal::UseEightAtomGroups(true);
}
BENCHMARK(StepChamberFourAtoms)->ArgName("door")->Arg(0)->Arg(25);

void StraightforwardStep(benchmark::State& state) { TimeSteps(state, B_DEMON::StepChamberScalar); }
BENCHMARK(StraightforwardStep)->ArgName("door")->Arg(0)->Arg(25);

// Starts a run in a fresh block and returns it; the caller frees it, which
// the library itself never does (a host may keep reading old blocks).
TStatusBlock* BeginRun() {
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  return block;
}

void PublishState(benchmark::State& state) {
  TStatusBlock* block = BeginRun();
  for (auto _ : state) {
    kordun::PublishState();
    benchmark::ClobberMemory();
  }
  std::free(block);
}
BENCHMARK(PublishState);

void M_RAB(benchmark::State& state) {
  const uint8_t door = DoorOf(state);
  TStatusBlock* block = BeginRun();
  for (int step = 0; step < 20; ++step) ::M_RAB(25);
  for (auto _ : state) {
    KeepTheRunGoing();
    ::M_RAB(door);
    benchmark::ClobberMemory();
  }
  std::free(block);
}
BENCHMARK(M_RAB)->ArgName("door")->Arg(0)->Arg(25);

// M_BEGIN and the run's 1000 calls (the last only counts down).
void WholeRun(benchmark::State& state) {
  const uint8_t door = DoorOf(state);
  for (auto _ : state) {
    TStatusBlock* block = BeginRun();
    for (int call = 0; call < B_DEMON::StepsPerRun; ++call) ::M_RAB(door);
    benchmark::DoNotOptimize(block->RightTemperature);
    std::free(block);
  }
}
BENCHMARK(WholeRun)->ArgName("door")->Arg(0)->Arg(25)->Unit(benchmark::kMicrosecond);

// The atoms in play, sorted into their chambers in array order, so that a
// floor benchmark times the sums and not the sorting.
void SplitByChamber(std::vector<TAtom>& left, std::vector<TAtom>& right) {
  for (int32_t i = 0; i < B_DEMON::AtomCount; ++i) {
    const TAtom& atom = B_DEMON::Atoms[i];
    (atom.X > B_DEMON::PartitionX ? right : left).push_back(atom);
  }
}

// The floor: the 16,000-byte copy that every publishing makes, plus the two
// chambers' speed sums, each atom's share rounded to single before the next
// is added (so neither sum can be split or reordered), the two chains side
// by side. Which atom goes to which chamber is sorted out beforehand, for
// free: nothing else of the step is left in.
void Floor(benchmark::State& state) {
  StateOfARun();
  std::vector<TAtom> left;
  std::vector<TAtom> right;
  SplitByChamber(left, right);
  static TStatusBlock block;
  for (auto _ : state) {
    std::memcpy(block.Atoms, B_DEMON::Atoms, sizeof block.Atoms);
    float leftSum = 0.0f;
    float rightSum = 0.0f;
    const std::size_t both = left.size() < right.size() ? left.size() : right.size();
    std::size_t k = 0;
    for (; k < both; ++k) {
      leftSum = B_DEMON::rules::AddToSpeedSum(leftSum, left[k].VX, left[k].VY);
      rightSum = B_DEMON::rules::AddToSpeedSum(rightSum, right[k].VX, right[k].VY);
    }
    for (std::size_t i = k; i < left.size(); ++i)
      leftSum = B_DEMON::rules::AddToSpeedSum(leftSum, left[i].VX, left[i].VY);
    for (std::size_t i = k; i < right.size(); ++i)
      rightSum = B_DEMON::rules::AddToSpeedSum(rightSum, right[i].VX, right[i].VY);
    benchmark::DoNotOptimize(leftSum);
    benchmark::DoNotOptimize(rightSum);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Floor);

#if KORDUN_HAVE_FOUR_ATOMS_SSE2
// The floor again, with the two chains the fast step uses instead of the
// stated one: the same sums, bit for bit, with one double addition per atom
// on biased sums (simulation/speed_sums_sse2.h). The k-th left and the k-th
// right atom share one vector addition; the shorter chamber is padded with
// shares of 0.0. Given for comparison only: the floor above is the one the
// targets are measured against.
void FloorWithBiasedSums(benchmark::State& state) {
  StateOfARun();
  std::vector<TAtom> left;
  std::vector<TAtom> right;
  SplitByChamber(left, right);
  const std::size_t longer = (std::max(left.size(), right.size()) + 3) / 4 * 4;
  const TAtom atRest{};
  left.resize(longer, atRest);
  right.resize(longer, atRest);
  static TStatusBlock block;
  float leftSum = 0.0f;
  float rightSum = 0.0f;
  for (auto _ : state) {
    std::memcpy(block.Atoms, B_DEMON::Atoms, sizeof block.Atoms);
    using namespace B_DEMON::sse2;
    SpeedSums sums = Biased(_mm_setzero_pd());
    for (std::size_t k = 0; k < longer; k += 4) {
      FourShares shares;
      for (int i = 0; i < 4; ++i) {
        const TAtom& l = left[k + i];
        const TAtom& r = right[k + i];
        shares.atom[i] =
            _mm_add_pd(_mm_cvtps_pd(_mm_andnot_ps(SignBits(), _mm_setr_ps(l.VX, r.VX, 0, 0))),
                       _mm_cvtps_pd(_mm_andnot_ps(SignBits(), _mm_setr_ps(l.VY, r.VY, 0, 0))));
      }
      AddFour(sums, shares);
    }
    alignas(16) double d[2];
    _mm_store_pd(d, Unbiased(sums));
    leftSum = static_cast<float>(d[0]);
    rightSum = static_cast<float>(d[1]);
    benchmark::DoNotOptimize(leftSum);
    benchmark::DoNotOptimize(rightSum);
    benchmark::ClobberMemory();
  }
  // The same sums as the stated chain gives.
  float plainLeft = 0.0f;
  float plainRight = 0.0f;
  for (const TAtom& atom : left)
    plainLeft = B_DEMON::rules::AddToSpeedSum(plainLeft, atom.VX, atom.VY);
  for (const TAtom& atom : right)
    plainRight = B_DEMON::rules::AddToSpeedSum(plainRight, atom.VX, atom.VY);
  if (std::memcmp(&plainLeft, &leftSum, 4) != 0 || std::memcmp(&plainRight, &rightSum, 4) != 0)
    kordun_bench::Fail(state, "the biased sums differ from the stated ones");
}
BENCHMARK(FloorWithBiasedSums);

using kordun_bench::MoveFourAtATime;
using kordun_bench::Movement;
using kordun_bench::WidestMovement;

// The new floor: the 16,000-byte copy that every publishing makes plus the
// movement alone. Checks afterwards that the movement gives the stated
// rules' atoms.
void TimeMovementFloor(benchmark::State& state, Movement move) {
  const int32_t d = B_DEMON::rules::CappedDoor(DoorOf(state));
  StateOfARun();
  static TStatusBlock block;
  for (auto _ : state) {
    std::memcpy(block.Atoms, B_DEMON::Atoms, sizeof block.Atoms);
    move(d);
    benchmark::ClobberMemory();
  }
  std::vector<TAtom> stated(B_DEMON::Atoms, B_DEMON::Atoms + B_DEMON::AtomCount);
  for (TAtom& atom : stated) B_DEMON::rules::MoveAtom(atom, d);
  move(d);
  if (std::memcmp(stated.data(), B_DEMON::Atoms, stated.size() * sizeof(TAtom)) != 0)
    kordun_bench::Fail(state, "the floor's movement differs from the stated rules");
}

void MovementFloor(benchmark::State& state) { TimeMovementFloor(state, WidestMovement()); }
BENCHMARK(MovementFloor)->ArgName("door")->Arg(0)->Arg(25);

void MovementFloorFourAtoms(benchmark::State& state) { TimeMovementFloor(state, MoveFourAtATime); }
BENCHMARK(MovementFloorFourAtoms)->ArgName("door")->Arg(0)->Arg(25);
#endif

}  // namespace
