// The planner keeps to its budget and to a stop in every stage. After 800
// calls of random doors no stage settles by itself in a few seconds, so a
// search given two minutes is still at work whenever the stop comes; it
// must then end in a small part of its budget, whichever stage it was in.
// The times asked for are a twentieth of the budget, far above the tenth of
// a second the planner takes, so that a loaded machine cannot fail them and
// a stop that is not heard (the search runs on to its budget) always does;
// how close the planner keeps to its budget is measured in the benchmarks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "host/planner/bounds.h"
#include "host/planner/exact_solver.h"
#include "host/planner/search.h"
#include "tests/host/planner_states.h"

namespace {

using demon::planner::Aim;
using demon::planner::Clock;
using demon::planner::Objective;

constexpr double LongBudget = 120.0;
constexpr double FarBelowTheBudget = LongBudget / 20;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sets the flag `after` seconds after it is made, unless it is gone first.
class StopLater {
 public:
  explicit StopLater(double after)
      : start_(Clock::now()), thread_([this, after] {
          while (!gone_.load() && SecondsSince(start_) < after)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          flag_ = true;
        }) {}
  ~StopLater() {
    gone_ = true;
    thread_.join();
  }
  const std::atomic<bool>& Flag() const { return flag_; }
  Clock::time_point Start() const { return start_; }

 private:
  const Clock::time_point start_;
  std::atomic<bool> flag_{false};
  std::atomic<bool> gone_{false};
  std::thread thread_;
};

// Runs `work` and returns its result, failing at once when it is still
// running after a tenth of the budget: a search that does not hear its stop
// would otherwise hold the suite for as long as its budget, or longer.
template <typename Work>
auto WithinATenthOfTheBudget(Work work) {
  auto running = std::async(std::launch::async, std::move(work));
  if (running.wait_for(std::chrono::duration<double>(LongBudget / 10)) !=
      std::future_status::ready) {
    std::fprintf(stderr, "the planner did not end a tenth of its budget after a stop\n");
    std::fflush(stderr);
    std::_Exit(1);
  }
  return running.get();
}

class PlannerBudget : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(demon_test::PlannerLibrary().begin, nullptr) << "cannot load the library";
  }
};

TEST_F(PlannerBudget, AStopEndsTheSearchInAnyStageLongBeforeItsBudget) {
  const TStatusBlock start = demon_test::AfterRandomDoors(5, 800);
  struct Case {
    Objective objective;
    int threads;
    double stopAfter;  // in the first annealing runs, or with the solver at work
  };
  const std::vector<Case> cases = {
      {Objective::Pressure, 1, 0.05},   {Objective::Pressure, 3, 1.5},
      {Objective::Temperature, 1, 2.5}, {Objective::Temperature, 3, 0.05},
      {Objective::Report, 1, 0.05},     {Objective::Report, 3, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("objective " + std::to_string(static_cast<int>(c.objective)) + ", " +
                 std::to_string(c.threads) + " threads, stop after " + std::to_string(c.stopAfter) +
                 " s");
    const StopLater stop(c.stopAfter);
    demon::planner::SearchOptions options;
    options.threads = c.threads;
    options.budgetSeconds = LongBudget;
    options.stop = &stop.Flag();
    // Timed from the stop's own start, not the plan's: on a loaded machine
    // the planning may begin well after the stop's clock did.
    double returnedAfter = 0;
    const demon::planner::Plan plan = WithinATenthOfTheBudget([&] {
      demon::planner::Plan planned = demon::planner::PlanRun(start, c.objective, options);
      returnedAfter = SecondsSince(stop.Start());
      return planned;
    });
    EXPECT_TRUE(plan.stopped);
    EXPECT_FALSE(plan.proven) << "the search settled before the stop: the case shows nothing";
    EXPECT_GE(returnedAfter, c.stopAfter) << "the search said it was stopped before the stop came";
    EXPECT_LT(plan.seconds, FarBelowTheBudget);
    // Still a whole plan, whose figure is its exact replay's.
    ASSERT_EQ(plan.doors.size(), static_cast<std::size_t>(start.StepsLeft));
    EXPECT_EQ(plan.value, demon::planner::Score(
                              c.objective, demon::planner::FiguresOfBlock(
                                               demon::planner::ExactReplay(start, plan.doors))));
    EXPECT_LE(plan.value, plan.bound);
  }
}

TEST_F(PlannerBudget, TheExactSolverEndsAtAStopOrItsDeadlineWhateverItIsAsked) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  const TStatusBlock start = demon_test::AfterRandomDoors(5, 800);
  const demon::planner::EventModel model = demon::planner::BuildModel(start);
  // From the shut doors' figure, so that the pressure's counter is as wide
  // as it gets and building it alone takes a while.
  const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
  const demon::planner::Figures closed =
      demon::planner::FiguresOfSides(model, demon::planner::ModelSides(model, shut));
  for (const Aim aim : {Aim::Pressure, Aim::RightHot, Aim::LeftHot}) {
    for (const bool byStop : {true, false}) {
      SCOPED_TRACE("aim " + std::to_string(static_cast<int>(aim)) +
                   (byStop ? ", a stop" : ", a deadline"));
      constexpr double Moment = 0.3;
      const StopLater stop(byStop ? Moment : LongBudget);
      demon::planner::Budget budget;
      budget.start = Clock::now();
      budget.deadline =
          budget.start + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(byStop ? LongBudget : Moment));
      budget.stop = &stop.Flag();
      const auto result = WithinATenthOfTheBudget([&] {
        return demon::planner::SolveExactly(model, aim, demon::planner::AimScore(aim, closed), 1,
                                            budget);
      });
      const double seconds = SecondsSince(budget.start);
      EXPECT_GE(seconds, Moment) << "the solver settled by itself: the case shows nothing";
      EXPECT_LT(seconds, FarBelowTheBudget);
      // Whatever it settled is a true bound.
      if (result) {
        EXPECT_GE(result->bound, demon::planner::AimScore(aim, closed));
      }
    }
  }
}

}  // namespace
