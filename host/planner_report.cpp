#include "host/planner_report.h"

#include <cstdio>

#include "host/language/localized.h"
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
  return GeneralText(value, 15);
}

std::string PlanText(const planner::Plan& plan, int plannedAt) {
  const std::string goal(ObjectiveName(plan.objective));
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", plan.seconds);
  std::string text = "planner:" + goal + Localized(" planned calls ", " спланировал вызовы ") +
                     std::to_string(plannedAt) + Localized(" to ", " - ") +
                     std::to_string(plannedAt + static_cast<int>(plan.doors.size()) - 1) +
                     Localized(" in ", " за ") + seconds + Localized(" s: ", " с: ") +
                     FigureText(plan.objective, plan.value) + Localized(", bound ", ", граница ") +
                     FigureText(plan.objective, plan.bound);
  if (plan.boundReached)
    text += Localized(" (the bound is reached: no doors do better)\n",
                      " (граница достигнута: никакие дверцы не дадут больше)\n");
  else if (plan.proven)
    text += Localized(" (proven best by the exact solver; the per-atom bound is ",
                      " (точный решатель доказал, что лучше нельзя; граница по атомам ") +
            FigureText(plan.objective, plan.atomBound) + ")\n";
  else
    text += Localized(" (optimum not proven; gap ", " (оптимум не доказан; разрыв ") +
            FigureText(plan.objective, plan.bound - plan.value) + ")\n";
  return text;
}

}  // namespace demon
