// The window's planning demon without the window: the best possible runs
// planned beside a played run, and the planner taking over from the person
// in mid-run (the B key).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "host/loader/kordun_library.h"
#include "host/planner/background.h"
#include "host/play/play_game.h"
#include "host/policies/planner_policy.h"
#include "host/session/run_summary.h"

namespace {

using demon::BackgroundPlanner;
using demon::planner::Objective;

const demon::KordunLibrary& Library() {
  static const demon::LoadResult loaded = demon::LoadKordunLibrary(KORDUN_LIBRARY_PATH);
  return loaded.library;
}

demon::planner::SearchOptions Options(double budgetSeconds = 2) {
  demon::planner::SearchOptions options;
  options.threads = 2;
  options.budgetSeconds = budgetSeconds;
  return options;
}

void WaitFor(const BackgroundPlanner& planner) {
  while (planner.Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(BackgroundPlanner, PlansEveryGoalFromTheStartWhileTheCallerGoesOn) {
  ASSERT_NE(Library().begin, nullptr);
  demon::play::PlayGame game(Library(), demon::play::MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  BackgroundPlanner planner;
  planner.Start(game.Session().Block(), 1, Options());
  // The played run goes on meanwhile: the planner works on its own copy.
  for (int call = 0; call < 50; ++call) game.Step(0);
  WaitFor(planner);
  EXPECT_EQ(planner.Progress(), 1.0);
  const auto pressure = planner.PlanOf(Objective::Pressure);
  const auto temperature = planner.PlanOf(Objective::Temperature);
  const auto report = planner.PlanOf(Objective::Report);
  ASSERT_TRUE(pressure && temperature && report);
  EXPECT_EQ(pressure->value, 962.0);
  EXPECT_TRUE(pressure->proven && temperature->proven && report->proven);
  EXPECT_GT(report->value, temperature->value);  // the left hot does better
}

TEST(BackgroundPlanner, TakesOverFromThePersonAtAnyCallAndPlaysItsPlan) {
  ASSERT_NE(Library().begin, nullptr);
  demon::play::PlayGame game(Library(), demon::play::MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  for (int call = 0; call < 300; ++call) game.Step(call % 3 == 0 ? 25 : 0);
  BackgroundPlanner planner;
  planner.Start(game.Session().Block(), game.Calls() + 1, Options());
  WaitFor(planner);
  std::optional<demon::planner::Plan> plan = planner.PlanOf(Objective::Report);
  ASSERT_TRUE(plan);
  const demon::planner::Plan planned = *plan;
  game.TakeOver({"planner:report", demon::MakePlayedPlan(std::move(*plan), planner.NextCall())});
  EXPECT_EQ(game.PlayerName(), "planner:report");
  while (!game.Finished()) game.Step(0);
  EXPECT_EQ(game.Players(), "human, then planner:report");
  const demon::RunSummary summary = demon::Summarize(game.Session(), game.Players());
  EXPECT_EQ(summary.temperatureDifference, planned.value);
  EXPECT_LE(planned.value, planned.bound);
  // The plan's figures are the library's.
  const TStatusBlock& block = game.Session().Block();
  EXPECT_EQ(summary.rightAtoms, block.RightAtoms);
  EXPECT_EQ(planned.figures.rightAtoms, block.RightAtoms);
}

TEST(BackgroundPlanner, CancelsAPlanningUnderWayWhenStartedAgain) {
  ASSERT_NE(Library().begin, nullptr);
  demon::play::PlayGame game(Library(), demon::play::MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  for (int call = 0; call < 900; ++call) game.Step(call % 2 == 0 ? 25 : 0);
  BackgroundPlanner planner;
  planner.Start(game.Session().Block(), game.Calls() + 1, Options(60));
  game.Step(0);
  planner.Start(game.Session().Block(), game.Calls() + 1, Options(0.3));
  EXPECT_EQ(planner.NextCall(), 902);
  WaitFor(planner);
  const auto report = planner.PlanOf(Objective::Report);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->doors.size(), 99u);
}

TEST(BackgroundPlanner, ACancelReturnsInASmallPartOfTheBudgetWhateverTheStage) {
  ASSERT_NE(Library().begin, nullptr);
  demon::play::PlayGame game(Library(), demon::play::MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  // After 800 calls of doors of every width, no goal settles in seconds:
  // each cancel finds the planner at work, in its annealing or its solver.
  for (int call = 0; call < 800; ++call) game.Step(static_cast<uint8_t>(call * 11 % 26));
  constexpr double Budget = 120;
  for (const double after : {0.05, 1.0, 2.5}) {
    SCOPED_TRACE("cancelled after " + std::to_string(after) + " s");
    BackgroundPlanner planner;
    planner.Start(game.Session().Block(), game.Calls() + 1, Options(Budget));
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    ASSERT_TRUE(planner.Busy()) << "the planner had settled: the case shows nothing";
    // A cancel that is not heard would hold the window for the budget: the
    // test ends the process at a tenth of it rather than wait.
    auto cancelled = std::async(std::launch::async, [&] {
      const auto start = std::chrono::steady_clock::now();
      planner.Cancel();
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    if (cancelled.wait_for(std::chrono::duration<double>(Budget / 10)) !=
        std::future_status::ready) {
      std::fprintf(stderr, "the background planner did not end within a tenth of its budget\n");
      std::_Exit(1);
    }
    EXPECT_LT(cancelled.get(), Budget / 20);
  }
}

TEST(BackgroundPlanner, ClearedItPlansNothingAndHasNoPlans) {
  ASSERT_NE(Library().begin, nullptr);
  demon::play::PlayGame game(Library(), demon::play::MakeRoster("human"));
  ASSERT_TRUE(game.Restart());
  for (int call = 0; call < 300; ++call) game.Step(call % 3 == 0 ? 25 : 0);
  BackgroundPlanner planner;
  planner.Start(game.Session().Block(), game.Calls() + 1, Options(60));
  planner.Clear();
  EXPECT_FALSE(planner.Busy());
  EXPECT_EQ(planner.NextCall(), 0);
  EXPECT_EQ(planner.Progress(), 0.0);
  EXPECT_FALSE(planner.PlanOf(Objective::Report));
  // And it plans again as new.
  planner.Start(game.Session().Block(), game.Calls() + 1, Options());
  WaitFor(planner);
  EXPECT_TRUE(planner.PlanOf(Objective::Report));
}

}  // namespace
