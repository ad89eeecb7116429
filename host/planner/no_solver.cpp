// Builds without a SAT solver (neither CryptoMiniSat nor CaDiCaL): the planner
// anneals only, and proves an optimum only by reaching the bound.
#include "host/planner/exact_solver.h"

namespace demon::planner {

bool HaveExactSolver() { return false; }

std::optional<ExactResult> SolveExactly(const TStatusBlock&, const EventModel&, Objective, double,
                                        const SearchOptions&,
                                        std::chrono::steady_clock::time_point) {
  return std::nullopt;
}

}  // namespace demon::planner
