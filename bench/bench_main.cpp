// The benchmarks' main: Google Benchmark's own, but the exit status tells
// whether every benchmark's check held (bench_checks.h).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_checks.h"

namespace {
int failures = 0;
}

void kordun_bench::Fail(benchmark::State& state, const char* message) {
  ++failures;
  state.SkipWithError(message);
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (failures != 0) {
    std::fprintf(stderr, "kordun_bench: %d benchmark(s) failed their own checks\n", failures);
    return 1;
  }
  return 0;
}
