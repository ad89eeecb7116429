// A benchmark's own check of what it timed. Google Benchmark marks a failed
// run with SkipWithError but still exits with 0, so a smoke run would pass
// over it; the benchmarks' main (bench_main.cpp) exits with 1 after any
// run that failed through here.
#pragma once

#include <benchmark/benchmark.h>

namespace kordun_bench {

// Stops the run with message, and makes the program's exit status say so.
void Fail(benchmark::State& state, const char* message);

}  // namespace kordun_bench
