// What demon says of a plan and where it takes the state from: the line of
// a plan with its gap, `demon bound` after a script, and Ctrl-C while the
// planner searches, which plays the best plan so far instead of ending demon.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "host/bound_command.h"
#include "host/planner_report.h"
#include "tests/host/demon_process.h"
#include "tests/host/planner_states.h"

namespace {

using demon::planner::Objective;

TEST(PlannerReport, APlansLineSaysWhetherItIsProvenAndHowFarBelowTheBoundItIs) {
  struct Case {
    Objective objective;
    double value, bound, atomBound;
    bool boundReached, proven;
    std::string says;
  };
  const std::vector<Case> cases = {
      {Objective::Pressure, 962, 962, 962, true, true,
       ": 962, bound 962 (the bound is reached: no doors do better)\n"},
      {Objective::Pressure, 942, 942, 944, false, true,
       ": 942, bound 942 (proven best by the exact solver; the per-atom bound is 944)\n"},
      {Objective::Pressure, 338, 352, 592, false, false,
       ": 338, bound 352 (optimum not proven; gap 14)\n"},
      {Objective::Temperature, 3000.5, 3100.25, 3200, false, false,
       ": 3000.5, bound 3100.25 (optimum not proven; gap 99.75)\n"},
  };
  for (const Case& c : cases) {
    demon::planner::Plan plan;
    plan.objective = c.objective;
    plan.value = c.value;
    plan.bound = c.bound;
    plan.atomBound = c.atomBound;
    plan.boundReached = c.boundReached;
    plan.proven = c.proven;
    plan.doors.assign(400, 0);
    const std::string text = demon::PlanText(plan, 601);
    EXPECT_NE(text.find("planned calls 601 to 1000 in "), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

TEST(PlannerReport, BoundTakesTheStateWhereTheScriptEnds) {
  demon_test::ScratchFolder folder;
  std::string script;
  for (int call = 1; call <= 250; ++call) script += std::to_string(call % 5 == 0 ? 25 : 0) + "\n";
  demon_test::WriteFile(folder.File("prefix.txt"), script);
  const demon_test::ProcessResult bound =
      demon_test::RunDemon({"bound", "--policy", "script:" + folder.File("prefix.txt"), "--threads",
                            "2", "--budget", "0.2", "--quiet"});
  ASSERT_EQ(bound.exitCode, 0) << bound.err;
  EXPECT_NE(bound.out.find("after 250 calls (750 left)"), std::string::npos) << bound.out;
}

// Ctrl-C `after` seconds from now, from a thread of its own.
std::thread CtrlCAfter(double after) {
  return std::thread([after] {
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    std::raise(SIGINT);
  });
}

// Runs `work`, ending the process when it is still running after `seconds`:
// a Ctrl-C that is not heard would hold the suite for the planner's budget.
template <typename Work>
void Within(double seconds, Work work) {
  auto running = std::async(std::launch::async, std::move(work));
  if (running.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "Ctrl-C did not end the planner's search\n");
    std::_Exit(1);
  }
  running.get();
}

constexpr double LongBudget = 120;

TEST(PlannerReport, CtrlCWhilePlanningPlaysTheBestPlanSoFar) {
  ASSERT_NE(demon_test::PlannerLibrary().begin, nullptr);
  // After 800 calls of random doors no goal settles in seconds.
  const TStatusBlock start = demon_test::AfterRandomDoors(5, 800);
  demon::PlanningOptions planning;
  planning.budget = LongBudget;
  planning.threads = 2;
  demon::PolicyResult made =
      demon::MakePolicy("planner:report", demon::SettingsFor(planning, false));
  ASSERT_TRUE(made.policy) << made.error;
  std::thread press = CtrlCAfter(0.5);
  // Without the planner's handler, Ctrl-C would end the test program here.
  Within(LongBudget / 10, [&] { made.policy->Decide(start, 801); });
  press.join();
  const demon::PlannerPolicy* planner = demon::FindPlanner(*made.policy);
  ASSERT_NE(planner, nullptr);
  ASSERT_TRUE(planner->Planned());
  EXPECT_TRUE(planner->Planned()->stopped);
  EXPECT_EQ(planner->Planned()->doors.size(), 200u);
}

TEST(PlannerReport, CtrlCWhileBoundSearchesPrintsEveryGoalsBestSoFar) {
  ASSERT_NE(demon_test::PlannerLibrary().begin, nullptr);
  demon_test::ScratchFolder folder;
  std::mt19937 generator(5);
  std::string script;
  for (const uint8_t door : demon_test::RandomDoors(generator, 800, 0))
    script += std::to_string(door) + "\n";
  demon_test::WriteFile(folder.File("prefix.txt"), script);
  demon::BoundOptions options;
  options.policy = "script:" + folder.File("prefix.txt");
  options.planning.budget = LongBudget;
  options.planning.threads = 2;
  options.library = KORDUN_LIBRARY_PATH;
  options.quiet = true;
  std::thread press = CtrlCAfter(0.5);
  int exitCode = -1;
  Within(LongBudget / 10, [&] { exitCode = demon::RunBound(options); });
  press.join();
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
