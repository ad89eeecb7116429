// The automatic demons' decision for one frame: what a host adds to every
// M_RAB when a demon, not a person, plays. Each reads the block as it is
// before a call, in a state that a run passes through.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_checks.h"
#include "host/policies/door_policy.h"
#include "library/B_KORDUN.h"

namespace {

void DemonDecision(benchmark::State& state, const char* policyText) {
  demon::PolicyResult made = demon::MakePolicy(policyText);
  if (!made.policy) {
    kordun_bench::Fail(state, made.error.c_str());
    return;
  }
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  for (int call = 0; call < 20; ++call) M_RAB(25);
  const TStatusBlock frame = *block;
  made.policy->Reset();
  int call = 21;
  for (auto _ : state) {
    benchmark::DoNotOptimize(made.policy->Decide(frame, call));
    benchmark::ClobberMemory();
  }
  std::free(block);
}
BENCHMARK_CAPTURE(DemonDecision, temperature, "temperature");
BENCHMARK_CAPTURE(DemonDecision, pressure, "pressure");

}  // namespace
