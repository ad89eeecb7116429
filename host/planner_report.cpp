#include "host/planner_report.h"

#include <cstdio>

#include "host/language/text.h"
#include "host/output/number_format.h"

namespace demon {

PlannerSettings SettingsFor(const PlanningOptions& options, bool progressBar) {
  PlannerSettings settings;
  settings.search.budgetSeconds = options.budget;
  settings.search.threads = options.threads;
  settings.search.seed = options.seed;
  settings.progressBar = progressBar;
  settings.catchInterrupt = true;
  return settings;
}

std::string FigureText(planner::Objective objective, double value) {
  if (objective == planner::Objective::Pressure) return std::to_string(static_cast<long>(value));
  return LocalNumber(GeneralText(value, 15));
}

std::string PlanText(const planner::Plan& plan, int plannedAt) {
  const std::string goal(ObjectiveName(plan.objective));
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", plan.seconds);
  std::string text = Format(
      Tr("planner:{goal} planned calls {first} to {last} in {seconds} s: {value}, bound {bound}"),
      {{"goal", goal},
       {"first", std::to_string(plannedAt)},
       {"last", std::to_string(plannedAt + static_cast<int>(plan.doors.size()) - 1)},
       {"seconds", LocalNumber(seconds)},
       {"value", FigureText(plan.objective, plan.value)},
       {"bound", FigureText(plan.objective, plan.bound)}});
  if (plan.boundReached)
    text += Tr(" (the bound is reached: no doors do better)\n");
  else if (plan.proven)
    text += Format(Tr(" (proven best by the exact solver; the per-atom bound is {bound})\n"),
                   {{"bound", FigureText(plan.objective, plan.atomBound)}});
  else
    text += Format(Tr(" (optimum not proven; gap {gap})\n"),
                   {{"gap", FigureText(plan.objective, plan.bound - plan.value)}});
  return text;
}

}  // namespace demon
