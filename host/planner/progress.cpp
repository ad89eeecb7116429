#include "host/planner/progress.h"

#include <cstdio>
#include <string>

#include "host/language/text.h"
#include "host/output/number_format.h"
#include "host/output/progress_bar.h"
#include "host/output/terminal.h"

namespace demon {
namespace {

constexpr int BarWidth = 30;

}  // namespace

PlanningProgress::PlanningProgress(planner::Objective objective, double budgetSeconds, bool enabled)
    : objective_(objective),
      budget_(budgetSeconds),
      enabled_(enabled && StandardErrorIsTerminal()) {}

void PlanningProgress::Update(double spent, double best) {
  if (!enabled_) return;
  const int filled = static_cast<int>(spent * BarWidth);
  if (filled == drawn_ && best == shown_) return;
  drawn_ = filled;
  shown_ = best;
  const std::string figure = best < -1e299 ? "-"
                             : objective_ == planner::Objective::Pressure
                                 ? std::to_string(static_cast<long>(best))
                                 : GeneralText(best, 6);
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.1f / %.0f", spent * budget_, budget_);
  const std::string line =
      "\r" +
      Format(Tr("planning [{bar}] {seconds} s, best {figure} (Ctrl-C: play it)"),
             {{"bar", BarCells(filled, BarWidth)},
              {"seconds", LocalNumber(seconds)},
              {"figure", LocalNumber(figure)}}) +
      "   ";
  WriteText(stderr, line);
  std::fflush(stderr);
}

void PlanningProgress::Finish() {
  if (!enabled_ || drawn_ < 0) return;
  ClearLine(stderr, BarWidth + 60);
  drawn_ = -1;
}

}  // namespace demon
