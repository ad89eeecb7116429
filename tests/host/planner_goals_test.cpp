// The planner's goals against one another and against their budget: the
// report's figure (either side hot) is never below the right-hot goal's on
// the same state, and a proof found in T seconds is found again with any
// budget a little over T, since the solver works from early on.
#include <gtest/gtest.h>

#include "host/planner/bounds.h"
#include "host/planner/search.h"
#include "tests/host/planner_states.h"

namespace {

using demon::planner::Objective;

struct State {
  const char* name;
  TStatusBlock block;
};

std::vector<State> ProvenStates() {
  std::vector<uint8_t> steps;
  for (int call = 0; call < 200; ++call) steps.push_back(static_cast<uint8_t>(call * 7 % 26));
  return {
      {"doors 0, 7, 14, ... for 200 calls",
       demon::planner::ExactReplay(demon_test::SeedBlock(), steps)},
      {"300 calls of the temperature demon", demon_test::AfterPolicy("temperature", 300)},
      {"400 calls of the pressure demon", demon_test::AfterPolicy("pressure", 400)},
  };
}

demon::planner::Plan Planned(const TStatusBlock& block, Objective objective, double budget) {
  demon::planner::SearchOptions options;
  options.threads = 1;
  options.budgetSeconds = budget;
  return demon::planner::PlanRun(block, objective, options);
}

class PlannerGoals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(demon_test::PlannerLibrary().begin, nullptr) << "cannot load the library";
    if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  }
};

TEST_F(PlannerGoals, TheReportIsNeverBelowTheRightHotGoalAndItsProofsComeAgainJustPastTheirTime) {
  for (const State& state : ProvenStates()) {
    SCOPED_TRACE(state.name);
    const demon::planner::Plan temperature = Planned(state.block, Objective::Temperature, 60);
    const demon::planner::Plan report = Planned(state.block, Objective::Report, 60);
    ASSERT_TRUE(temperature.proven);
    ASSERT_TRUE(report.proven);
    EXPECT_GE(report.value, temperature.value);
    EXPECT_GE(report.bound, temperature.bound);
    // Half as much again as the proof took, and half a second for a busy
    // machine: the solver has its time from the first annealing runs on,
    // not only a share of what is left at the end.
    for (const demon::planner::Plan* found : {&temperature, &report}) {
      const demon::planner::Plan again =
          Planned(state.block, found->objective, 1.5 * found->seconds + 0.5);
      EXPECT_TRUE(again.proven) << "proven in " << found->seconds << " s, not in " << again.seconds
                                << " s";
      EXPECT_EQ(again.value, found->value);
    }
  }
}

TEST_F(PlannerGoals, LateInARunNoPlanFoundBeatsTheBounds) {
  const std::vector<State> states = {
      {"700 calls of random doors", demon_test::AfterRandomDoors(7, 700)},
      {"800 calls of the pressure demon", demon_test::AfterPolicy("pressure", 800)},
      {"900 calls of random doors", demon_test::AfterRandomDoors(9, 900)},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    const demon::planner::EventModel model = demon::planner::BuildModel(state.block);
    for (const Objective objective :
         {Objective::Pressure, Objective::Temperature, Objective::Report}) {
      demon::planner::SearchOptions options;
      options.threads = 2;
      options.budgetSeconds = 0.5;
      const demon::planner::Plan plan = demon::planner::PlanRun(state.block, objective, options);
      EXPECT_LE(plan.value, demon::planner::UpperBound(model, objective));
      // The bound of a short planning (the solver's, late in a run) holds
      // for the plan of a longer one, and the other way round.
      options.budgetSeconds = 1.5;
      const demon::planner::Plan longer = demon::planner::PlanRun(state.block, objective, options);
      EXPECT_LE(longer.value, plan.bound);
      EXPECT_LE(plan.value, longer.bound);
      using demon::planner::Aim;
      const auto grouped = [&](Aim aim) { return demon::planner::GroupedBound(model, aim); };
      EXPECT_LE(plan.value, objective == Objective::Pressure ? grouped(Aim::Pressure)
                            : objective == Objective::Temperature
                                ? grouped(Aim::RightHot)
                                : std::max(grouped(Aim::RightHot), grouped(Aim::LeftHot)));
      // The coupled bound, tightened towards the plan found, holds for both
      // plans and is the tighter: the coupled relaxation's prices start where
      // the grouped bound is.
      const auto coupled = [&](Aim aim) {
        demon::planner::GroupedRelaxation relaxation(model, aim, true);
        demon::planner::Budget budget;
        budget.start = demon::planner::Clock::now();
        budget.deadline = budget.start + std::chrono::seconds(5);
        const double tightened =
            relaxation.Tighten(plan.value, budget, demon::planner::CoupledRounds);
        EXPECT_LT(tightened, grouped(aim));
        return tightened;
      };
      const double tightest = objective == Objective::Pressure ? coupled(Aim::Pressure)
                              : objective == Objective::Temperature
                                  ? coupled(Aim::RightHot)
                                  : std::max(coupled(Aim::RightHot), coupled(Aim::LeftHot));
      EXPECT_LE(plan.value, tightest);
      EXPECT_LE(longer.value, tightest);
    }
  }
}

TEST_F(PlannerGoals, WhereTheForecastPartsTheRestIsPlannedFromTheExactStateThere) {
  // A forecast blind to the meetings of movement 300: the exact step parts
  // from it there, and the plan's doors from there on are the repair's,
  // planned from the exact state at that movement.
  const TStatusBlock start = demon_test::SeedBlock();
  demon::planner::EventModel blind = demon::planner::BuildModel(start);
  constexpr int Parts = 300;
  ASSERT_FALSE(blind.steps[Parts].meetings.empty());
  blind.steps[Parts].meetings.clear();
  demon::planner::SearchOptions options;
  options.threads = 2;
  options.budgetSeconds = 20;
  const demon::planner::Plan plan =
      demon::planner::PlanWithModel(start, blind, Objective::Pressure, options);
  EXPECT_EQ(plan.repairs, 1);
  ASSERT_EQ(plan.doors.size(), static_cast<std::size_t>(start.StepsLeft));
  EXPECT_EQ(plan.value, demon::planner::Score(Objective::Pressure,
                                              demon::planner::FiguresOfBlock(
                                                  demon::planner::ExactReplay(start, plan.doors))));
  // The repair is the plan from the exact state after the first doors, as
  // the planner makes it from that state.
  const std::vector<uint8_t> head(plan.doors.begin(), plan.doors.begin() + Parts);
  const TStatusBlock there = demon::planner::ExactReplay(start, head);
  const demon::planner::Plan rest = demon::planner::PlanRun(there, Objective::Pressure, options);
  ASSERT_TRUE(rest.boundReached) << "the comparison holds only for a plan that reaches its bound";
  EXPECT_EQ(plan.value, rest.value);
  EXPECT_EQ(std::vector<uint8_t>(plan.doors.begin() + Parts, plan.doors.end()), rest.doors);
}

}  // namespace
