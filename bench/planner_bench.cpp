// The planning demon: the time from a block to a plan that reaches the
// bound, against the number of search threads. From the seed layout one
// annealing run suffices; after 150 calls of mostly shut doors with the odd
// full opening, the search takes several; after a prefix that puts the
// bound out of reach, the solver proves the best plan. Then, over a table
// of prefixes from several policies and random doors: how far past its
// budget a planning runs, and what it reaches in the default budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "bench/bench_checks.h"
#include "host/planner/exact_replay.h"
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
    {"alternate_600", "alternate:2,19", 600}, {"pressure_600", "pressure", 600},
    {"random4242_600", "random:4242", 600},   {"random7_700", "random:7", 700},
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

// The figure of a plan as the library's own step plays it.
double ReplayedValue(const TStatusBlock& start, Objective objective,
                     const std::vector<uint8_t>& doors) {
  return demon::planner::Score(
      objective, demon::planner::FiguresOfBlock(demon::planner::ExactReplay(start, doors)));
}

// The default budget of 10 s on 1 to 8 threads: the figure reached, the
// bound, the gap between them, whether it is proven, the time used (which
// is the time to the proof where it is proven) and the time at which the
// plan's doors were found. Minutes in all, so these run only where
// KORDUN_PLANNER_TABLE is set (docs/performance.md).
void DefaultBudget(benchmark::State& state, const Prefix& prefix, Objective objective) {
  const TStatusBlock start = PrefixBlock(prefix);
  demon::planner::SearchOptions options;
  options.threads = static_cast<int>(state.range(0));
  demon::planner::Plan plan;
  for (auto _ : state) {
    plan = demon::planner::PlanRun(start, objective, options);
    benchmark::DoNotOptimize(plan.doors.data());
  }
  if (plan.value != ReplayedValue(start, objective, plan.doors))
    return kordun_bench::Fail(state, "the plan's figure is not the exact replay's");
  state.counters["value"] = plan.value;
  state.counters["bound"] = plan.bound;
  state.counters["gap"] = plan.bound - plan.value;
  state.counters["proven"] = plan.proven ? 1 : 0;
  state.counters["seconds"] = plan.seconds;
  state.counters["found_s"] = plan.foundSeconds;
}

// Prefixes whose optima the exact solver proved with a budget of a minute,
// kept as fixtures (the figures as the host prints them): the planner
// proves each within 2 s on one thread, and its figure is the exact
// replay's.
struct KnownOptimum {
  const Prefix* prefix;
  Objective objective;
  double optimum;
};
constexpr KnownOptimum KnownOptima[] = {
    {&Prefixes[0], Objective::Pressure, 956},
    {&Prefixes[0], Objective::Temperature, 3502.12},
    {&Prefixes[0], Objective::Report, 3565.57},
    {&Prefixes[1], Objective::Pressure, 938},
    {&Prefixes[1], Objective::Temperature, 3362.57},
    {&Prefixes[1], Objective::Report, 3440.84},
    {&Prefixes[2], Objective::Pressure, 928},
    {&Prefixes[2], Objective::Temperature, 3221.14},
    {&Prefixes[2], Objective::Report, 3221.14},
    {&Prefixes[3], Objective::Pressure, 852},
    {&Prefixes[3], Objective::Temperature, 3238.70},
    {&Prefixes[3], Objective::Report, 3238.70},
    {&Prefixes[4], Objective::Pressure, 872},
    {&Prefixes[4], Objective::Temperature, 2979.89},
    {&Prefixes[4], Objective::Report, 3101.04},
    // Two that the planner had not seen while it was tuned, where pressure's
    // proof needs the coupled bound.
    {&Prefixes[5], Objective::Pressure, 888},
    {&Prefixes[5], Objective::Temperature, 3086.48},
    {&Prefixes[5], Objective::Report, 3086.48},
    {&Prefixes[6], Objective::Pressure, 872},
    {&Prefixes[6], Objective::Temperature, 2979.33},
    {&Prefixes[6], Objective::Report, 3092.41},
};

void TimeToKnownOptimum(benchmark::State& state, const KnownOptimum& known) {
  const TStatusBlock start = PrefixBlock(*known.prefix);
  demon::planner::SearchOptions options;
  options.threads = static_cast<int>(state.range(0));
  options.budgetSeconds = 2.0;
  demon::planner::Plan plan;
  for (auto _ : state) {
    plan = demon::planner::PlanRun(start, known.objective, options);
    benchmark::DoNotOptimize(plan.doors.data());
  }
  state.counters["value"] = plan.value;
  state.counters["seconds"] = plan.seconds;
  state.counters["found_s"] = plan.foundSeconds;
  if (!plan.proven) return kordun_bench::Fail(state, "not proven within 2 s");
  if (std::fabs(plan.value - known.optimum) >= 0.005)
    return kordun_bench::Fail(state, "the proven figure is not the known optimum");
  if (plan.value != ReplayedValue(start, known.objective, plan.doors))
    return kordun_bench::Fail(state, "the plan's figure is not the exact replay's");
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
            ->Arg(2)
            ->Arg(4)
            ->Arg(8)
            ->ArgName("threads")
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
      }
    for (const KnownOptimum& known : KnownOptima) {
      const char* goal = known.objective == Objective::Pressure      ? "pressure"
                         : known.objective == Objective::Temperature ? "temperature"
                                                                     : "report";
      const std::string name = std::string("TimeToKnownOptimum/") + known.prefix->name + "/" + goal;
      benchmark::RegisterBenchmark(name.c_str(), TimeToKnownOptimum, known)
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
