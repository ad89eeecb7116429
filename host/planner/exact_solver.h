// The exact half of the planning demon's search: the doors as a satisfiability
// problem. The door of a step is a threshold over that step's meetings (a
// wider door passes every narrower meeting too) and an atom's final side is
// its closed-door side switched by the XOR of its passes, so whether a given
// set of atoms can end on their target sides is a SAT instance with XOR
// clauses. Asking with fewer and fewer atoms allowed off target proves the
// best count, or tightens the bound, where annealing stalls.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "host/planner/model.h"
#include "host/planner/search.h"

namespace demon::planner {

struct ExactResult {
  std::vector<uint8_t> doors;  // the best plan the solver found (may be empty)
  double bound = 0.0;          // a proven upper bound of the objective
};

// Tries to prove a plan better than `reached` or a tighter bound, within the
// deadline. nullopt when the solver settled nothing in time.
std::optional<ExactResult> SolveExactly(const TStatusBlock& block, const EventModel& model,
                                        Objective objective, double reached,
                                        const SearchOptions& options,
                                        std::chrono::steady_clock::time_point deadline);

}  // namespace demon::planner
