// The exact half of the planning demon's search: the doors as a satisfiability
// problem. The door of a step is a threshold over that step's meetings (a
// wider door passes every narrower meeting too) and an atom's final side is
// its closed-door side switched by the XOR of its passes, so whether a given
// set of atoms can end on their target sides is a SAT instance with XOR
// clauses. Asking with fewer and fewer atoms allowed off target proves the
// best count, or tightens the bound, where annealing stalls.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/planner/budget.h"
#include "host/planner/model.h"

namespace demon::planner {

struct ExactResult {
  std::vector<uint8_t> doors;  // the best plan the solver found (may be empty)
  double bound = 0.0;          // a proven upper bound of the aim's value
};

// Tries to prove a plan better than `reached` (the aim's value of the best
// plan so far) or a tighter bound, within the budget. nullopt when the
// solver settled nothing.
std::optional<ExactResult> SolveExactly(const EventModel& model, Aim aim, double reached,
                                        uint32_t seed, const Budget& budget);

// Whether doors exist that put every atom a door can move on its side in
// `target` (with such doors), or whether the budget ended the question.
enum class Reach : uint8_t { Unknown, Yes, No };
struct TargetAnswer {
  Reach reach = Reach::Unknown;
  std::vector<uint8_t> doors;  // with Yes
};
TargetAnswer ReachTarget(const EventModel& model, const std::array<bool, AtomCount>& target,
                         uint32_t seed, const Budget& budget);

// Whether the solver that proves optima was built in.
bool HaveExactSolver();

}  // namespace demon::planner
