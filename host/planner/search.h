// The planning demon's search: the doors of every remaining call from one
// block, towards the best value of one objective, with the upper bound that
// says how far any plan could go. It runs the stages below it in turn: the
// event model, the bounds, annealing and the exact solver, and the exact
// replay that every plan passes before it is played.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/planner/exact_solver.h"
#include "host/planner/model.h"
#include "library/B_KORDUN.h"

namespace demon::planner {

struct SearchOptions {
  double budgetSeconds = 10.0;  // a cap: the search ends as soon as it reaches the bound
  int threads = 0;              // 0: every core
  uint64_t seed = 1;
  // Set from elsewhere (a Ctrl-C) to end the search early with the best plan so far.
  const std::atomic<bool>* stop = nullptr;
  // Called now and then from the planning thread with the share of the
  // budget spent (0..1) and the best value so far.
  std::function<void(double spent, double best)> progress;
};

// What says that no plan does better than the bound.
enum class BoundSource : uint8_t {
  PerAtom,      // every free atom on its best side (bounds.h)
  Grouped,      // the atoms that meet the partition once more, a step's at a time (bounds.h)
  Coupled,      // each atom's meetings and each step's door priced together (bounds.h)
  ExactSolver,  // the solver's proof over the event model (exact_solver.h)
};

struct Plan {
  Objective objective = Objective::Pressure;
  std::vector<uint8_t> doors;  // one per remaining call
  Figures figures;             // the exact replay's final figures
  double value = 0.0;          // the objective of those figures
  double bound = 0.0;          // no plan from this block can do better
  double atomBound = 0.0;      // the per-atom bound (bound is lower where another is tighter)
  BoundSource boundSource = BoundSource::PerAtom;  // the tightest bound's
  bool boundReached = false;                       // value reaches the per-atom bound
  bool proven = false;   // no plan does better than this one (the bound, or the solver)
  bool stopped = false;  // a stop (Ctrl-C, a cancel) ended the search
  int attempts = 0;      // annealing runs made
  int repairs = 0;       // times the forecast was corrected by the exact step
  double seconds = 0.0;
  double foundSeconds = 0.0;  // when the plan's doors were found, in seconds of the planning
};

// Plans every remaining call of the block's run. The same block and options
// give the same plan whenever the search reaches the bound; when the budget
// or a stop ends it first, the plan is the best found by then.
Plan PlanRun(const TStatusBlock& block, Objective objective, const SearchOptions& options);

// PlanRun with the event model given rather than built from the block: a
// forecast that the exact step may part from, as the tests of the repair
// plant one.
Plan PlanWithModel(const TStatusBlock& block, const EventModel& model, Objective objective,
                   const SearchOptions& options);

}  // namespace demon::planner
