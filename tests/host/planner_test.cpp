// The planning demon: its event model against the exact step, its bound,
// the figures it reaches through the real library from the seed layout and
// after a prefix, and its determinism.
#include <gtest/gtest.h>

#include "host/loader/kordun_library.h"
#include "host/output/number_format.h"
#include "host/output/run_files.h"
#include "host/planner/bounds.h"
#include "host/planner/exact_replay.h"
#include "host/policies/planner_policy.h"
#include "host/session/run_summary.h"
#include "host/session/whole_run.h"
#include "tests/host/demon_process.h"
#include "tests/host/planner_states.h"

namespace {

using demon::planner::Objective;

using demon_test::RandomDoors;
using demon_test::SeedBlock;

const demon::KordunLibrary& Library() { return demon_test::PlannerLibrary(); }

demon::PlannerSettings Settings(int threads, double budget) {
  demon::PlannerSettings settings;
  settings.search.threads = threads;
  settings.search.budgetSeconds = budget;
  return settings;
}

class PlannerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(Library().begin, nullptr) << "cannot load the library"; }
};

TEST_F(PlannerTest, TheModelForetellsEveryAtomsSideUnderRandomDoors) {
  std::mt19937 generator(2026);
  const TStatusBlock seed = SeedBlock();
  for (int trial = 0; trial < 24; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // From the seed layout and from states after a random prefix.
    const int prefix = (trial % 4) * 150;
    const TStatusBlock start =
        demon::planner::ExactReplay(seed, RandomDoors(generator, prefix, trial % 3));
    const demon::planner::EventModel model = demon::planner::BuildModel(start);
    ASSERT_EQ(model.calls, 1000 - prefix);
    const std::vector<uint8_t> doors = RandomDoors(generator, model.calls, (trial / 3) % 3);
    const auto sides = demon::planner::ModelSides(model, doors);
    const TStatusBlock end = demon::planner::ExactReplay(start, doors);
    for (int i = 0; i < demon::planner::AtomCount; ++i)
      ASSERT_EQ(sides[static_cast<std::size_t>(i)], end.Atoms[i].X > 100.0f) << "atom " << i;
    // The figures of the sides alone are the exact step's.
    const demon::planner::Figures figures = demon::planner::FiguresOfSides(model, sides);
    EXPECT_EQ(figures.leftAtoms, end.LeftAtoms);
    EXPECT_EQ(figures.rightAtoms, end.RightAtoms);
    EXPECT_EQ(figures.leftTemperature, end.LeftTemperature);
    EXPECT_EQ(figures.rightTemperature, end.RightTemperature);
  }
}

TEST_F(PlannerTest, TheExactReplayIsTheLibrarysRun) {
  std::mt19937 generator(7);
  const std::vector<uint8_t> doors = RandomDoors(generator, 1000, 0);
  TStatusBlock* block = nullptr;
  Library().begin(&block);
  const TStatusBlock replayed = demon::planner::ExactReplay(*block, doors);
  for (uint8_t door : doors) Library().step(door);
  EXPECT_EQ(demon::BlockFingerprint(replayed), demon::BlockFingerprint(*block));
}

TEST_F(PlannerTest, TheSeedLayoutsBoundsAreTheKnownOnes) {
  const demon::planner::EventModel model = demon::planner::BuildModel(SeedBlock());
  int stuckLeft = 0;
  int stuckRight = 0;
  for (int i = 0; i < demon::planner::AtomCount; ++i) {
    if (model.free[static_cast<std::size_t>(i)]) continue;
    (model.endsRightClosed[static_cast<std::size_t>(i)] ? stuckRight : stuckLeft) += 1;
  }
  EXPECT_EQ(stuckLeft, 19);
  EXPECT_EQ(stuckRight, 30);
  EXPECT_EQ(demon::planner::UpperBound(model, Objective::Pressure), 962.0);
  EXPECT_EQ(demon::GeneralText(demon::planner::UpperBound(model, Objective::Temperature), 6),
            "3524.36");
  EXPECT_EQ(demon::GeneralText(demon::planner::UpperBound(model, Objective::Report), 6), "3575.84");
}

TEST_F(PlannerTest, NoRandomRunBeatsTheBound) {
  std::mt19937 generator(99);
  const TStatusBlock seed = SeedBlock();
  const demon::planner::EventModel model = demon::planner::BuildModel(seed);
  for (const Objective objective :
       {Objective::Pressure, Objective::Temperature, Objective::Report}) {
    const double bound = demon::planner::UpperBound(model, objective);
    for (int trial = 0; trial < 6; ++trial) {
      const TStatusBlock end =
          demon::planner::ExactReplay(seed, RandomDoors(generator, 1000, trial % 3));
      EXPECT_LE(demon::planner::Score(objective, demon::planner::FiguresOfBlock(end)), bound);
    }
  }
}

struct Goal {
  std::string policy;
  int32_t atomDifference;
  std::string temperatureDifference;  // as the report writes it
};

TEST_F(PlannerTest, FromTheSeedLayoutEachPlannerReachesItsBoundThroughTheLibrary) {
  const std::vector<Goal> goals = {
      {"planner:pressure", 962, ""},
      {"planner:temperature", 782, "3524.36017990112"},
      {"planner:report", -750, "3575.83856582642"},
  };
  for (const Goal& goal : goals) {
    SCOPED_TRACE(goal.policy);
    demon::PolicyResult made = demon::MakePolicy(goal.policy, Settings(1, 20));
    ASSERT_TRUE(made.policy) << made.error;
    demon::RunSession session(Library());
    ASSERT_TRUE(demon::PlayWholeRun(session, *made.policy));
    const demon::RunSummary summary = demon::Summarize(session, goal.policy);
    const demon::PlannerPolicy* planner = demon::FindPlanner(*made.policy);
    ASSERT_NE(planner, nullptr);
    ASSERT_TRUE(planner->Planned());
    const demon::planner::Plan& plan = *planner->Planned();
    EXPECT_EQ(summary.atomDifference, goal.atomDifference);
    if (!goal.temperatureDifference.empty()) {
      EXPECT_EQ(demon::GeneralText(summary.temperatureDifference, 15), goal.temperatureDifference);
    }
    EXPECT_TRUE(plan.boundReached);
    EXPECT_TRUE(plan.proven);
    EXPECT_EQ(plan.value, plan.bound);
    // The planned figure is the library's.
    EXPECT_EQ(plan.figures.rightAtoms, summary.rightAtoms);
    EXPECT_EQ(plan.figures.leftTemperature, summary.leftTemperature);
    EXPECT_EQ(plan.figures.rightTemperature, summary.rightTemperature);
  }
}

TEST_F(PlannerTest, AfterAPrefixThePlanStaysWithinTheBoundAndReplaysBitForBit) {
  struct Case {
    std::string prefixPolicy;
    int prefixCalls;
    std::string goal;
  };
  const std::vector<Case> cases = {
      {"random:5", 150, "planner:pressure"},
      {"random:8", 500, "planner:temperature"},
      {"temperature", 300, "planner:report"},
  };
  demon_test::ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefixPolicy + " then " + c.goal);
    // The prefix's calls, recorded as a script.
    demon::PolicyResult prefix = demon::MakePolicy(c.prefixPolicy);
    ASSERT_TRUE(prefix.policy);
    demon::RunSession first(Library());
    ASSERT_TRUE(demon::PlayWholeRun(first, *prefix.policy));
    std::vector<demon::CallRecord> head(first.Trace().begin(),
                                        first.Trace().begin() + c.prefixCalls);
    const std::string script = folder.File("prefix.txt");
    demon_test::WriteFile(script, demon::DoorRecord(head, c.prefixPolicy));

    demon::PolicyResult made = demon::MakeHandOver("script:" + script, c.goal, Settings(2, 1.0));
    ASSERT_TRUE(made.policy) << made.error;
    demon::RunSession session(Library());
    ASSERT_TRUE(demon::PlayWholeRun(session, *made.policy));
    const demon::PlannerPolicy* planner = demon::FindPlanner(*made.policy);
    ASSERT_NE(planner, nullptr);
    ASSERT_TRUE(planner->Planned());
    const demon::planner::Plan& plan = *planner->Planned();
    EXPECT_EQ(planner->PlannedAt(), c.prefixCalls + 1);
    EXPECT_LE(plan.value, plan.bound);
    EXPECT_LE(plan.bound, plan.atomBound);
    const demon::RunSummary summary = demon::Summarize(session, made.policy->Name());
    const demon::planner::Figures library{summary.leftAtoms, summary.rightAtoms,
                                          summary.leftTemperature, summary.rightTemperature};
    EXPECT_EQ(plan.value, demon::planner::Score(plan.objective, library));
    // Never worse than shutting the door for the rest of the run, where the
    // search starts (however little time it had).
    std::vector<uint8_t> doors;
    for (const demon::CallRecord& row : head) doors.push_back(row.door);
    const TStatusBlock handedOver = demon::planner::ExactReplay(SeedBlock(), doors);
    const std::vector<uint8_t> shut(static_cast<std::size_t>(handedOver.StepsLeft), 0);
    EXPECT_GE(plan.value, demon::planner::Score(
                              plan.objective, demon::planner::FiguresOfBlock(
                                                  demon::planner::ExactReplay(handedOver, shut))));

    // The record of the whole run plays back to the same block.
    const std::string record = folder.File("whole.txt");
    demon_test::WriteFile(record, demon::DoorRecord(session.Trace(), made.policy->Name()));
    demon::PolicyResult replay = demon::MakePolicy("script:" + record);
    ASSERT_TRUE(replay.policy) << replay.error;
    demon::RunSession again(Library());
    ASSERT_TRUE(demon::PlayWholeRun(again, *replay.policy));
    EXPECT_EQ(demon::Summarize(again, "").blockHash, summary.blockHash);
  }
}

TEST_F(PlannerTest, AfterAPrefixTheSolverProvesTheBestPlanBelowThePerAtomBound) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  // 200 calls of doors 0, 7, 14, 21, 2, ...: the bound's sides are out of
  // reach, and the solver finds the best there is and proves it.
  std::vector<uint8_t> prefix;
  for (int call = 0; call < 200; ++call) prefix.push_back(static_cast<uint8_t>(call * 7 % 26));
  const TStatusBlock start = demon::planner::ExactReplay(SeedBlock(), prefix);
  struct Case {
    Objective objective;
    std::string best;
    std::string perAtomBound;
  };
  const std::vector<Case> cases = {
      {Objective::Pressure, "942", "944"},
      {Objective::Temperature, "3458.38570594788", "3464.47610855103"},
  };
  for (const Case& c : cases) {
    demon::planner::SearchOptions options;
    options.threads = 4;
    options.budgetSeconds = 60;
    const demon::planner::Plan plan = demon::planner::PlanRun(start, c.objective, options);
    EXPECT_EQ(demon::GeneralText(plan.atomBound, 15), c.perAtomBound);
    EXPECT_EQ(demon::GeneralText(plan.value, 15), c.best);
    EXPECT_TRUE(plan.proven);
    EXPECT_FALSE(plan.boundReached);
    EXPECT_EQ(plan.bound, plan.value);
    // The plan's figure is its exact replay's.
    EXPECT_EQ(plan.value, demon::planner::Score(
                              c.objective, demon::planner::FiguresOfBlock(
                                               demon::planner::ExactReplay(start, plan.doors))));
  }
}

TEST_F(PlannerTest, TheSameStateAndOptionsGiveTheSameDoorsWhateverTheThreads) {
  // After a prefix, so that the search takes more than one attempt.
  std::mt19937 generator(3);
  const TStatusBlock start =
      demon::planner::ExactReplay(SeedBlock(), RandomDoors(generator, 60, 1));
  std::vector<std::vector<uint8_t>> plans;
  for (const int threads : {1, 3, 1}) {
    demon::planner::SearchOptions options;
    options.threads = threads;
    options.budgetSeconds = 20;
    const demon::planner::Plan plan =
        demon::planner::PlanRun(start, Objective::Temperature, options);
    ASSERT_TRUE(plan.boundReached) << "the comparison holds only for a plan that reaches the bound";
    plans.push_back(plan.doors);
  }
  EXPECT_EQ(plans[0], plans[1]);
  EXPECT_EQ(plans[0], plans[2]);
  demon::planner::SearchOptions other;
  other.threads = 1;
  other.seed = 2;
  EXPECT_NE(demon::planner::PlanRun(start, Objective::Temperature, other).doors, plans[0]);
}

TEST(PlannerCommand, RunPrintsTheFigureAndTheBoundAndBoundPrintsTheTable) {
  const demon_test::ProcessResult run =
      demon_test::RunDemon({"run", "--policy", "planner:pressure", "--threads", "1", "--quiet"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("atom difference (right - left): 962\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(": 962, bound 962 (the bound is reached"), std::string::npos) << run.out;

  const demon_test::ProcessResult bound =
      demon_test::RunDemon({"bound", "--threads", "2", "--quiet"});
  ASSERT_EQ(bound.exitCode, 0) << bound.err;
  EXPECT_NE(bound.out.find("after 0 calls (1000 left)"), std::string::npos) << bound.out;
  for (const std::string row :
       {"pressure     962               962", "temperature  3524.36017990112  3524.36017990112",
        "report       3575.83856582642  3575.83856582642"})
    EXPECT_NE(bound.out.find(row), std::string::npos) << row << "\n" << bound.out;
}

TEST(PlannerCommand, AHandedOverRunsRecordReplaysItWithTheSameFigures) {
  demon_test::ScratchFolder folder;
  std::string prefix;
  for (int call = 1; call <= 250; ++call) prefix += std::to_string(call % 5 == 0 ? 25 : 0) + "\n";
  demon_test::WriteFile(folder.File("prefix.txt"), prefix);
  const demon_test::ProcessResult planned = demon_test::RunDemon(
      {"run", "--policy", "script:" + folder.File("prefix.txt"), "--then", "planner:report",
       "--threads", "2", "--budget", "1", "--quiet", "--record", folder.File("whole.txt")});
  ASSERT_EQ(planned.exitCode, 0) << planned.err;
  EXPECT_NE(planned.out.find("planner:report planned calls 251 to 1000"), std::string::npos)
      << planned.out;
  const demon_test::ProcessResult replayed =
      demon_test::RunDemon({"run", "--policy", "script:" + folder.File("whole.txt"), "--quiet"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  // Everything from the chambers' line on is the same run's figures.
  const auto figures = [](const std::string& out) {
    const std::size_t from = out.find("left chamber:");
    return out.substr(from, out.find("least information") - from);
  };
  EXPECT_EQ(figures(planned.out), figures(replayed.out));
  // The plan's figure is the one the library reported.
  const std::size_t report = planned.out.find("x 1000: ");
  const std::string figure =
      planned.out.substr(report + 8, planned.out.find('\n', report) - report - 8);
  EXPECT_NE(planned.out.find(" s: " + figure + ", bound "), std::string::npos) << planned.out;
}

TEST(PlannerCommand, RefusesAHandOverFromAPolicyThatNeverEndsAndAnUnknownGoal) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"run", "--policy", "temperature", "--then", "planner:pressure"}, "never ends"},
      {{"run", "--policy", "planner:speed"}, "pressure, temperature or report"},
      {{"bound", "--policy", "random:1"}, "never ends"},
      {{"bound", "--then", "planner:pressure"}, "needs a --policy"},
      {{"run", "--policy", "planner:pressure", "--threads", "0"}, "--threads"},
  };
  for (const Case& c : cases) {
    const demon_test::ProcessResult result = demon_test::RunDemon(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace
