// Builds without a SAT solver (neither CryptoMiniSat nor CaDiCaL): the planner
// anneals only, and proves an optimum only by reaching the bound.
#include "host/planner/exact_solver.h"

namespace demon::planner {

bool HaveExactSolver() { return false; }

TargetAnswer ReachTarget(const EventModel&, const std::array<bool, AtomCount>&, uint32_t,
                         const Budget&) {
  return {};
}

std::optional<ExactResult> SolveExactly(const EventModel&, Aim, double, uint32_t, const Budget&,
                                        const GroupedRelaxation*) {
  return std::nullopt;
}

void ImproveByWindows(const EventModel&, Aim, std::vector<uint8_t>&, uint32_t, Clock::duration,
                      const Budget&) {}

std::vector<std::size_t> LinkedWindow(const EventModel&, std::size_t, std::size_t, uint64_t) {
  return {};
}

}  // namespace demon::planner
