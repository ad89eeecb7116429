// The planner's progress on standard error while it searches: how much of
// the budget is spent and the best figure so far, redrawn in place.
#pragma once

#include "host/planner/search.h"

namespace demon {

class PlanningProgress {
 public:
  // Draws only when enabled and standard error is a terminal.
  PlanningProgress(planner::Objective objective, double budgetSeconds, bool enabled = true);
  void Update(double spent, double best);
  // Clears the line.
  void Finish();

 private:
  planner::Objective objective_;
  double budget_;
  bool enabled_;
  int drawn_ = -1;         // the filled width last drawn
  double shown_ = -1e300;  // the best figure last drawn
};

}  // namespace demon
