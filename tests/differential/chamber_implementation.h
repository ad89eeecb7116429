// The differential harness's view of an implementation of the chamber: any
// code with the layout and the step of B_DEMON, reached through four
// functions, so that the same cases check the library's own step, a faster
// one that replaces it, or both side by side.
//
// To check another implementation, give it an entry in Implementations()
// (b_demon_implementation.cpp) or build the harness with a source of its own
// that defines Implementations() (kordun_add_differential_test in
// CMakeLists.txt). Each entry is a test parameter named after it:
//   build/native/tests/differential/kordun_differential_tests --gtest_filter='*/B_DEMON'
#pragma once

#include <cstdint>
#include <vector>

#include "tests/reference/reference_chamber.h"

namespace kordun_differential {

// The chamber's whole state: the counters and every one of the 1000 atom
// slots (also those beyond atomCount, which no operation may touch).
struct State {
  reference::Snapshot snapshot;
  int32_t atomCount = 1000;
};

struct Implementation {
  const char* name;  // a test parameter name: letters, digits and '_'
  // Makes state the implementation's current state.
  void (*plant)(const State& state);
  // The implementation's current state.
  State (*read)();
  // Seeds the generator with seed, then lays out a new run.
  void (*layout)(uint32_t seed);
  // One step with the given door; called only while stepsLeft != 0.
  void (*step)(uint8_t door);
};

// The implementations under test, defined by the source the harness is
// built with.
const std::vector<Implementation>& Implementations();

}  // namespace kordun_differential
