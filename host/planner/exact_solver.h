// The exact half of the planning demon's search: the doors as a satisfiability
// problem. The door of a step is a threshold over that step's meetings (a
// wider door passes every narrower meeting too) and an atom's final side is
// its closed-door side switched by the XOR of its passes, so whether a given
// set of atoms can end on their target sides is a SAT instance with XOR
// clauses. Branch and bound over the grouped relaxation (bounds.h; late in
// a run also the coupled one, its prices tightened first), asking
// for the sides of the best branch and branching on the conflicts the
// solver reports, proves the optimum, or tightens the bound, where
// annealing stalls.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/planner/budget.h"
#include "host/planner/model.h"

namespace demon::planner {

class GroupedRelaxation;  // bounds.h

struct ExactResult {
  std::vector<uint8_t> doors;  // the best plan the solver found (may be empty)
  double bound = 0.0;          // a proven upper bound of the aim's value
  bool coupled = false;        // that bound is the coupled relaxation's (bounds.h)
};

// Tries to prove a plan better than `reached` (the aim's value of the best
// plan so far) or a tighter bound, within the budget. nullopt when the
// solver settled nothing. Late in a run, `tightened`, where given, is the
// aim's coupled relaxation with its prices already tightened (Tighten) on
// this model: the solver values its branches at those prices instead of
// tightening its own.
std::optional<ExactResult> SolveExactly(const EventModel& model, Aim aim, double reached,
                                        uint32_t seed, const Budget& budget,
                                        const GroupedRelaxation* tightened = nullptr);

// Large-neighbourhood search: the doors of every step but a window of
// steps kept, and the window's doors solved exactly (as SolveExactly, on
// the model with the kept doors' passes folded into the closed sides),
// window after window, each for `windowTime` at most. A window follows the
// atoms: from a seed step, the other steps at which its atoms meet the
// partition, then those of the atoms met there, breadth first, up to a few
// dozen steps (fewer where windows keep running out of their time). Every
// step seeds a window in turn, in an order drawn from `seed`; once every
// step has seeded one since the plan last improved, wider windows, up to
// the whole run, while every window is decided in its time. `doors` is the
// plan to start from and receives a plan at least as good in the model.
// The windows come in a fixed order, so the same start gives the same plan
// as far as the budget and the windows' time let it go.
void ImproveByWindows(const EventModel& model, Aim aim, std::vector<uint8_t>& doors, uint32_t seed,
                      Clock::duration windowTime, const Budget& budget);

// The steps of the window that `seedStep` seeds (ImproveByWindows): the
// seed, then breadth first the other steps at which the atoms met at the
// steps taken meet the partition, in an order drawn from `draw`, then where
// those run out the next steps with meetings after the seed, until `width`
// steps with meetings (or every one) are taken; in step order. Empty where
// the seed has no meetings.
std::vector<std::size_t> LinkedWindow(const EventModel& model, std::size_t seedStep,
                                      std::size_t width, uint64_t draw);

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
