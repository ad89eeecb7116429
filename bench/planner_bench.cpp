// The planning demon: the time from a block to a plan that reaches the
// bound, against the number of search threads. From the seed layout one
// annealing run suffices; after 150 calls of mostly shut doors with the odd
// full opening, the search takes several; after a prefix that puts the
// bound out of reach, the solver proves the best plan. Then, over a table
// of prefixes from several policies and random doors: how far past its
// budget a planning runs, and what it reaches in the default budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "bench/bench_checks.h"
#include "host/planner/search.h"
#include "host/policies/door_policy.h"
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

namespace {

// States a person might hand over at: after `calls` calls of a policy.
struct Prefix {
  const char* name;
  const char* policy;
  int calls;
};
constexpr Prefix Prefixes[] = {
    {"temperature_100", "temperature", 100},  {"random3_300", "random:3", 300},
    {"pressure_500", "pressure", 500},        {"temperature_600", "temperature", 600},
    {"alternate_600", "alternate:2,19", 600}, {"random7_700", "random:7", 700},
    {"pressure_800", "pressure", 800},        {"random8_800", "random:8", 800},
    {"random9_900", "random:9", 900},
};

TStatusBlock PrefixBlock(const Prefix& prefix) {
  demon::PolicyResult made = demon::MakePolicy(prefix.policy);
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  made.policy->Reset();
  for (int call = 1; call <= prefix.calls; ++call) M_RAB(made.policy->Decide(*block, call));
  const TStatusBlock start = *block;
  std::free(block);
  return start;
}

constexpr std::pair<const char*, Objective> Goals[] = {
    {"pressure", Objective::Pressure},
    {"temperature", Objective::Temperature},
    {"report", Objective::Report},
};

// The wall time a planning takes past its budget, in milliseconds: the
// highest over the iterations. Every loop of the planner looks at the
// deadline, so this stays below a tenth of a second whatever the state.
void BudgetOverrun(benchmark::State& state, const Prefix& prefix, Objective objective,
                   double budget) {
  const TStatusBlock start = PrefixBlock(prefix);
  demon::planner::SearchOptions options;
  options.threads = 4;
  options.budgetSeconds = budget;
  double worst = 0.0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    const demon::planner::Plan plan = demon::planner::PlanRun(start, objective, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (plan.doors.size() != static_cast<std::size_t>(start.StepsLeft))
      return kordun_bench::Fail(state, "the plan does not cover the calls left");
    worst = std::max(worst, seconds - budget);
    benchmark::DoNotOptimize(plan.doors.data());
  }
  state.counters["overrun_ms"] = worst * 1000.0;
}

// The default budget of 10 s on 1 and 4 threads: the figure reached, the
// bound, the gap between them, whether it is proven, and the time used
// (which is the time to the proof where it is proven). Minutes in all, so
// these run only where KORDUN_PLANNER_TABLE is set (docs/performance.md).
void DefaultBudget(benchmark::State& state, const Prefix& prefix, Objective objective) {
  const TStatusBlock start = PrefixBlock(prefix);
  demon::planner::SearchOptions options;
  options.threads = static_cast<int>(state.range(0));
  demon::planner::Plan plan;
  for (auto _ : state) {
    plan = demon::planner::PlanRun(start, objective, options);
    benchmark::DoNotOptimize(plan.doors.data());
  }
  state.counters["value"] = plan.value;
  state.counters["bound"] = plan.bound;
  state.counters["gap"] = plan.bound - plan.value;
  state.counters["proven"] = plan.proven ? 1 : 0;
  state.counters["seconds"] = plan.seconds;
}

const bool registered = [] {
  for (const Prefix& prefix : Prefixes) {
    for (const auto& [goal, objective] : Goals) {
      if (objective == Objective::Temperature) continue;  // the report plans it too
      for (const double budget : {0.05, 0.5}) {
        const std::string name = std::string("BudgetOverrun/") + prefix.name + "/" + goal +
                                 "/budget_ms:" + std::to_string(static_cast<int>(budget * 1000));
        benchmark::RegisterBenchmark(name.c_str(), BudgetOverrun, prefix, objective, budget)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
      }
    }
  }
  if (std::getenv("KORDUN_PLANNER_TABLE")) {
    for (const Prefix& prefix : Prefixes)
      for (const auto& [goal, objective] : Goals) {
        const std::string name = std::string("DefaultBudget/") + prefix.name + "/" + goal;
        benchmark::RegisterBenchmark(name.c_str(), DefaultBudget, prefix, objective)
            ->Arg(1)
            ->Arg(4)
            ->ArgName("threads")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
      }
  }
  return true;
}();

}  // namespace
