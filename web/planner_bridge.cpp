// The planning demon's C side in the planner module (demon_planner.mjs):
// one planning at a time from a status block the page copies in, its result
// kept here for planner.mjs to read, with the gas's entropy at the plan's
// end (the ledger's measure, which the page's scoreboard ranks by).
// Progress goes to planner.mjs's callback, whose answer can stop the
// planning.
#include <emscripten.h>

#include <atomic>
#include <cstring>

#include "host/ledger/entropy_ledger.h"
#include "host/planner/exact_replay.h"
#include "host/planner/search.h"
#include "host/session/block_figures.h"

namespace {

using demon::planner::Objective;
using demon::planner::Plan;

Plan lastPlan;
double lastEndEntropy = 0.0;
double lastReportFigure = 0.0;
TStatusBlock startBlock;
std::atomic<bool> stopRequested{false};

}  // namespace

// Asks planner.mjs's progress callback; nonzero when it wants the planning
// stopped.
EM_JS(int, kordun_planner_progress, (double spent, double best),
      { return Module.onPlannerProgress ? (Module.onPlannerProgress(spent, best) ? 1 : 0) : 0; });

extern "C" {

// Where the page writes the block to plan from.
EMSCRIPTEN_KEEPALIVE TStatusBlock* kordun_planner_block() { return &startBlock; }

// Plans every remaining call from the block, towards goal 0 (pressure),
// 1 (temperature) or 2 (report); 0 when the block cannot be planned from.
EMSCRIPTEN_KEEPALIVE int kordun_planner_plan(int goal, double budgetSeconds, double seed) {
  if (goal < 0 || goal > 2 || startBlock.StepsLeft <= 0 || startBlock.StepsLeft > 1000) return 0;
  stopRequested = false;
  demon::planner::SearchOptions options;
  options.budgetSeconds = budgetSeconds;
  options.threads = 1;  // the module has no threads: the Worker's is the one
  options.seed = static_cast<uint64_t>(seed);
  options.stop = &stopRequested;
  options.progress = [](double spent, double best) {
    if (kordun_planner_progress(spent, best)) stopRequested = true;
  };
  lastPlan = demon::planner::PlanRun(startBlock, static_cast<Objective>(goal), options);
  const TStatusBlock end = demon::planner::ExactReplay(startBlock, lastPlan.doors);
  lastEndEntropy = demon::GasEntropy(end);
  lastReportFigure = demon::ReportTemperatureDifference(end);
  return 1;
}

EMSCRIPTEN_KEEPALIVE double kordun_planner_value() { return lastPlan.value; }
EMSCRIPTEN_KEEPALIVE double kordun_planner_bound() { return lastPlan.bound; }
EMSCRIPTEN_KEEPALIVE double kordun_planner_atom_bound() { return lastPlan.atomBound; }
EMSCRIPTEN_KEEPALIVE double kordun_planner_seconds() { return lastPlan.seconds; }
// S/k of the gas after the plan's exact replay (host/ledger's GasEntropy).
EMSCRIPTEN_KEEPALIVE double kordun_planner_end_entropy() { return lastEndEntropy; }
// The report's temperature figure after that replay (host/session/block_figures).
EMSCRIPTEN_KEEPALIVE double kordun_planner_report_figure() { return lastReportFigure; }
// The exact replay's final figures: left and right atoms (int32), then the
// left and right temperatures (float32), as the block holds them.
EMSCRIPTEN_KEEPALIVE const demon::planner::Figures* kordun_planner_figures() {
  static_assert(sizeof(demon::planner::Figures) == 16);
  return &lastPlan.figures;
}
// 1: the bound is reached; 2: proven best; 4: stopped before the end.
EMSCRIPTEN_KEEPALIVE int kordun_planner_flags() {
  return (lastPlan.boundReached ? 1 : 0) | (lastPlan.proven ? 2 : 0) |
         (stopRequested.load() ? 4 : 0);
}
EMSCRIPTEN_KEEPALIVE int kordun_planner_door_count() {
  return static_cast<int>(lastPlan.doors.size());
}
EMSCRIPTEN_KEEPALIVE const uint8_t* kordun_planner_doors() { return lastPlan.doors.data(); }
EMSCRIPTEN_KEEPALIVE int kordun_planner_have_solver() {
  return demon::planner::HaveExactSolver() ? 1 : 0;
}

}  // extern "C"
