// The planning demon as a door policy: at its first call it plans every
// remaining call of the run from the block (host/planner/search.h), checked with
// the chamber's exact step, then plays the plan. Like every policy it sees
// only what a host sees.
#pragma once

#include <optional>
#include <string_view>

#include "host/planner/search.h"
#include "host/policies/door_policy.h"

namespace demon {

// How a planner searches, and what it shows while it does.
struct PlannerSettings {
  planner::SearchOptions search;  // budget, threads, seed
  // A progress bar on standard error while planning.
  bool progressBar = false;
  // Ctrl-C ends the search early (the best plan found is played); the
  // default Ctrl-C comes back once the plan is made.
  bool catchInterrupt = false;
};

class PlannerPolicy : public DoorPolicy {
 public:
  // The plan made at the first call of the run, once it is made.
  virtual const std::optional<planner::Plan>& Planned() const = 0;
  // The call at which the plan was made.
  virtual int PlannedAt() const = 0;
};

// planner:pressure, planner:temperature or planner:report.
PolicyResult MakePlannerPolicy(std::string_view argument, const PlannerSettings& settings);

// A planner that plays a plan made elsewhere (by a BackgroundPlanner) from
// call `firstCall` on.
std::unique_ptr<PlannerPolicy> MakePlayedPlan(planner::Plan plan, int firstCall);

// The objective a planner's argument names; nullopt for another word.
std::optional<planner::Objective> ObjectiveNamed(std::string_view name);

// The objective's name as a planner's argument writes it.
std::string_view ObjectiveName(planner::Objective objective);

// MakePolicy (door_policy.h) with the planner's search options.
PolicyResult MakePolicy(std::string_view policyText, const PlannerSettings& planning);

// The policy `firstText`, handing over to `laterText` once it ends (an empty
// laterText: the first alone). A first policy that never ends is an error.
PolicyResult MakeHandOver(std::string_view firstText, std::string_view laterText,
                          const PlannerSettings& planning);

// The planner among a policy and those it hands over to, or null.
const PlannerPolicy* FindPlanner(const DoorPolicy& policy);

}  // namespace demon
