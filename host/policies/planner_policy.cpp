#include "host/policies/planner_policy.h"
#include "host/policies/policy_makers.h"

#include <array>

#include "host/language/text.h"
#include "host/planner/interrupt.h"
#include "host/planner/progress.h"
#include "host/policies/hand_over_policy.h"

namespace demon {
namespace {

using planner::PlanRun;

constexpr std::array<std::pair<std::string_view, planner::Objective>, 3> Objectives = {{
    {"pressure", planner::Objective::Pressure},
    {"temperature", planner::Objective::Temperature},
    {"report", planner::Objective::Report},
}};

class Planner final : public PlannerPolicy {
 public:
  Planner(planner::Objective objective, PlannerSettings settings)
      : objective_(objective), settings_(std::move(settings)) {}
  Planner(planner::Plan plan, int firstCall)
      : objective_(plan.objective), plan_(std::move(plan)), plannedAt_(firstCall), ready_(true) {}
  std::string Name() const override { return "planner:" + std::string(ObjectiveName(objective_)); }
  void Reset() override {
    // A plan made elsewhere belongs to the run it was made in.
    if (ready_) return;
    plan_.reset();
    plannedAt_ = 0;
  }
  uint8_t Decide(const TStatusBlock& block, int call) override {
    if (!plan_) {
      plan_ = settings_.progressBar || settings_.catchInterrupt
                  ? PlanAtTerminal(block)
                  : PlanRun(block, objective_, settings_.search);
      plannedAt_ = call;
    }
    const int index = call - plannedAt_;
    if (index < 0 || static_cast<std::size_t>(index) >= plan_->doors.size()) return 0;
    return plan_->doors[static_cast<std::size_t>(index)];
  }
  const std::optional<planner::Plan>& Planned() const override { return plan_; }
  int PlannedAt() const override { return plannedAt_; }

 private:
  planner::Plan PlanAtTerminal(const TStatusBlock& block) const {
    planner::SearchOptions options = settings_.search;
    PlanningProgress progress(objective_, options.budgetSeconds, settings_.progressBar);
    std::optional<InterruptStop> interrupt;
    if (settings_.catchInterrupt) options.stop = &interrupt.emplace().Flag();
    if (settings_.progressBar)
      options.progress = [&](double spent, double best) { progress.Update(spent, best); };
    planner::Plan plan = PlanRun(block, objective_, options);
    progress.Finish();
    return plan;
  }

  planner::Objective objective_;
  PlannerSettings settings_;
  std::optional<planner::Plan> plan_;
  int plannedAt_ = 0;
  bool ready_ = false;  // the plan came made
};

}  // namespace

std::optional<planner::Objective> ObjectiveNamed(std::string_view name) {
  for (const auto& [word, objective] : Objectives)
    if (word == name) return objective;
  return std::nullopt;
}

std::string_view ObjectiveName(planner::Objective objective) {
  for (const auto& [word, named] : Objectives)
    if (named == objective) return word;
  return "?";
}

PolicyResult MakePlannerPolicy(std::string_view argument, const PlannerSettings& settings) {
  const std::optional<planner::Objective> objective = ObjectiveNamed(argument);
  if (!objective)
    return {nullptr, PolicyProblem("planner:" + std::string(argument),
                                   Tr("the goal must be pressure, temperature or report"))};
  return {std::make_unique<Planner>(*objective, settings), {}};
}

std::unique_ptr<PlannerPolicy> MakePlayedPlan(planner::Plan plan, int firstCall) {
  return std::make_unique<Planner>(std::move(plan), firstCall);
}

const PlannerPolicy* FindPlanner(const DoorPolicy& policy) {
  if (const auto* planner = dynamic_cast<const PlannerPolicy*>(&policy)) return planner;
  if (const auto* chain = dynamic_cast<const HandOverPolicy*>(&policy)) {
    if (const PlannerPolicy* later = FindPlanner(chain->Later())) return later;
    return FindPlanner(chain->First());
  }
  return nullptr;
}

}  // namespace demon
