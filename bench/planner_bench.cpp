// The planning demon: the time from a block to a plan that reaches the
// bound, against the number of search threads. From the seed layout one
// annealing run suffices; after 150 calls of mostly shut doors with the odd
// full opening, the search takes several; after a prefix that puts the
// bound out of reach, the solver proves the best plan.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "host/planner/search.h"
#include "library/B_KORDUN.h"

namespace {

using demon::planner::Objective;

TStatusBlock StartBlock(int prefixCalls) {
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  std::mt19937 generator(3);
  for (int call = 0; call < prefixCalls; ++call)
    M_RAB(static_cast<uint8_t>(generator() % 4 == 0 ? 25 : 0));
  const TStatusBlock start = *block;
  std::free(block);
  return start;
}

// Wall time, in milliseconds, against the number of search threads.
void OnOneAndFourThreads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
}
void OnOneToEightThreads(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void TimeToOptimum(benchmark::State& state, Objective objective, int prefixCalls) {
  const TStatusBlock start = StartBlock(prefixCalls);
  demon::planner::SearchOptions options;
  options.threads = static_cast<int>(state.range(0));
  options.budgetSeconds = 60;
  int attempts = 0;
  for (auto _ : state) {
    const demon::planner::Plan plan = demon::planner::PlanRun(start, objective, options);
    if (!plan.boundReached) {
      state.SkipWithError("the search did not reach the bound");
      return;
    }
    attempts = plan.attempts;
    benchmark::DoNotOptimize(plan.doors.data());
  }
  state.counters["attempts"] = attempts;
}
BENCHMARK_CAPTURE(TimeToOptimum, seed_pressure, Objective::Pressure, 0)->Apply(OnOneAndFourThreads);
BENCHMARK_CAPTURE(TimeToOptimum, seed_temperature, Objective::Temperature, 0)
    ->Apply(OnOneAndFourThreads);
BENCHMARK_CAPTURE(TimeToOptimum, seed_report, Objective::Report, 0)->Apply(OnOneAndFourThreads);
BENCHMARK_CAPTURE(TimeToOptimum, prefix150_temperature, Objective::Temperature, 150)
    ->Apply(OnOneToEightThreads);

// After 200 calls of doors 0, 7, 14, 21, 2, ... the bound cannot be
// reached: the time until the exact solver has proven the best plan.
void TimeToProof(benchmark::State& state) {
  if (!demon::planner::HaveExactSolver()) {
    state.SkipWithError("built without CryptoMiniSat");
    return;
  }
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  for (int call = 0; call < 200; ++call) M_RAB(static_cast<uint8_t>(call * 7 % 26));
  const TStatusBlock start = *block;
  std::free(block);
  demon::planner::SearchOptions options;
  options.threads = static_cast<int>(state.range(0));
  options.budgetSeconds = 60;
  for (auto _ : state) {
    const demon::planner::Plan plan =
        demon::planner::PlanRun(start, Objective::Temperature, options);
    if (!plan.proven) {
      state.SkipWithError("the search proved nothing");
      return;
    }
    benchmark::DoNotOptimize(plan.doors.data());
  }
}
BENCHMARK(TimeToProof)->Apply(OnOneToEightThreads);

}  // namespace
