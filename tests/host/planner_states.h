// States for the planner's tests: the seed layout from the real library,
// and the chamber after doors drawn from a fixed generator.
#pragma once

#include <random>
#include <vector>

#include "host/loader/kordun_library.h"
#include "host/planner/exact_replay.h"
#include "host/policies/door_policy.h"

namespace demon_test {

inline const demon::KordunLibrary& PlannerLibrary() {
  static const demon::LoadResult loaded = demon::LoadKordunLibrary(KORDUN_LIBRARY_PATH);
  return loaded.library;
}

// The block right after M_BEGIN: the seed layout.
inline TStatusBlock SeedBlock() {
  TStatusBlock* block = nullptr;
  PlannerLibrary().begin(&block);
  return *block;
}

// Any width (style 0); mostly shut with the odd full opening (1); half shut (2).
inline std::vector<uint8_t> RandomDoors(std::mt19937& generator, int count, int style) {
  std::vector<uint8_t> doors(static_cast<std::size_t>(count));
  for (uint8_t& door : doors) {
    const uint32_t draw = static_cast<uint32_t>(generator());
    door = style == 0   ? static_cast<uint8_t>(draw % 26)
           : style == 1 ? (draw % 4 == 0 ? 25 : 0)
                        : (draw % 2 == 0 ? static_cast<uint8_t>((draw >> 8) % 26) : 0);
  }
  return doors;
}

// The state after `calls` random doors of any width from generator seed `seed`.
inline TStatusBlock AfterRandomDoors(uint32_t seed, int calls) {
  std::mt19937 generator(seed);
  return demon::planner::ExactReplay(SeedBlock(), RandomDoors(generator, calls, 0));
}

// The state after `calls` calls of a policy (policyText as --policy takes it).
inline TStatusBlock AfterPolicy(const char* policyText, int calls) {
  demon::PolicyResult made = demon::MakePolicy(policyText);
  TStatusBlock* block = nullptr;
  PlannerLibrary().begin(&block);
  made.policy->Reset();
  for (int call = 1; call <= calls; ++call)
    PlannerLibrary().step(made.policy->Decide(*block, call));
  return *block;
}

}  // namespace demon_test
