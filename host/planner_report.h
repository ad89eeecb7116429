// What demon prints about the planning demon: its settings from the command
// line, and the figure of a plan beside the bound.
#pragma once

#include <string>

#include "host/command_line.h"
#include "host/policies/planner_policy.h"

namespace demon {

// The planner's settings from the command line: Ctrl-C ends the search,
// and `progressBar` draws its progress.
PlannerSettings SettingsFor(const PlanningOptions& options, bool progressBar);

// A figure of the objective as demon prints it: whole for atoms, the
// report's 15 digits for temperatures, with the language's decimal separator.
std::string FigureText(planner::Objective objective, double value);

// One paragraph on a plan: its figure, the bound, and whether it is proven best.
std::string PlanText(const planner::Plan& plan, int plannedAt);

}  // namespace demon
