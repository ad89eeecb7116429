// The planner's stages against small cases solved by trying every door:
// event models made by hand with a few free atoms and a few steps, so that
// every plan can be enumerated. The bounds are never below the best plan,
// the exact solver proves exactly that best, and an annealing run for each
// aim reaches it.
#include <gtest/gtest.h>

#include <random>

#include "host/planner/annealing.h"
#include "host/planner/bounds.h"
#include "host/planner/exact_solver.h"

namespace {

using demon::planner::Aim;
using demon::planner::AtomCount;
using demon::planner::EventModel;

constexpr Aim Aims[] = {Aim::Pressure, Aim::RightHot, Aim::LeftHot};

// `freeAtoms` atoms that meet the partition at `steps` steps, two or three
// of them per step with least doors among a few widths, some of them more
// than once; every other atom never meets it and ends on a side drawn once.
EventModel SmallModel(uint32_t seed, int freeAtoms, int steps) {
  std::mt19937 generator(seed);
  EventModel model;
  model.calls = steps + 1;
  model.movements = steps;
  model.steps.resize(static_cast<std::size_t>(steps));
  for (int i = 0; i < AtomCount; ++i) {
    model.speedX[i] = 0.1f + static_cast<float>(generator() % 3000) / 1000.0f;
    model.speedY[i] = 0.1f + static_cast<float>(generator() % 3000) / 1000.0f;
    model.speed[i] = double{model.speedX[i]} + double{model.speedY[i]};
    model.endsRightClosed[i] = generator() % 2 == 0;
  }
  constexpr uint8_t Widths[] = {2, 7, 13, 25};
  for (auto& step : model.steps) {
    const int meetings = 2 + static_cast<int>(generator() % 2);
    for (int m = 0; m < meetings; ++m) {
      const int atom = static_cast<int>(generator() % static_cast<uint32_t>(freeAtoms));
      // An atom meets the partition once in a step at most.
      bool met = false;
      for (const auto& meeting : step.meetings) met = met || meeting.atom == atom;
      if (met) continue;
      step.meetings.push_back({atom, Widths[generator() % 4]});
      model.free[static_cast<std::size_t>(atom)] = true;
    }
    std::stable_sort(step.meetings.begin(), step.meetings.end(),
                     [](const auto& a, const auto& b) { return a.leastDoor < b.leastDoor; });
  }
  return model;
}

// The best value of each aim over every plan (that ends the atoms `held`
// gives as 0 or 1 on that side): at each step, the door shut or just wide
// enough for one of its least doors.
std::array<double, 3> BestByTryingEveryDoor(const EventModel& model,
                                            const std::array<int8_t, AtomCount>* held = nullptr) {
  std::vector<std::vector<uint8_t>> choices;
  for (const auto& step : model.steps) {
    std::vector<uint8_t> doors = {0};
    for (const auto& meeting : step.meetings)
      if (doors.back() != meeting.leastDoor) doors.push_back(meeting.leastDoor);
    choices.push_back(doors);
  }
  std::array<double, 3> best = {-1e300, -1e300, -1e300};
  std::vector<std::size_t> pick(choices.size(), 0);
  std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
  for (;;) {
    for (std::size_t s = 0; s < choices.size(); ++s) doors[s] = choices[s][pick[s]];
    const auto sides = demon::planner::ModelSides(model, doors);
    bool keeps = true;
    for (int i = 0; held && i < AtomCount; ++i)
      keeps = keeps && ((*held)[i] < 0 || ((*held)[i] == 1) == sides[i]);
    const auto figures = demon::planner::FiguresOfSides(model, sides);
    for (std::size_t a = 0; a < 3 && keeps; ++a)
      best[a] = std::max(best[a], demon::planner::AimScore(Aims[a], figures));
    std::size_t s = 0;
    while (s < pick.size() && ++pick[s] == choices[s].size()) pick[s++] = 0;
    if (s == pick.size()) break;
  }
  return best;
}

double ValueOf(const EventModel& model, Aim aim, const std::vector<uint8_t>& doors) {
  return demon::planner::AimScore(
      aim, demon::planner::FiguresOfSides(model, demon::planner::ModelSides(model, doors)));
}

struct Case {
  uint32_t seed;
  int freeAtoms;
  int steps;
};
// Few atoms at many steps (each meets often: their passes' parities
// conflict), more atoms than steps (the steps' thresholds conflict), and
// atoms that mostly meet the partition once, as late in a run.
const std::vector<Case> Cases = [] {
  std::vector<Case> cases;
  for (uint32_t seed = 1; seed <= 24; ++seed) cases.push_back({seed, 5, 8});
  for (uint32_t seed = 25; seed <= 48; ++seed) cases.push_back({seed, 12, 6});
  for (uint32_t seed = 49; seed <= 72; ++seed) cases.push_back({seed, 24, 6});
  return cases;
}();

std::string Named(const Case& c, Aim aim) {
  return "seed " + std::to_string(c.seed) + ", aim " + std::to_string(static_cast<int>(aim));
}

TEST(PlannerSmallCases, TheBoundsAreNeverBelowTheBestPlan) {
  int tighter = 0;
  for (const Case& c : Cases) {
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    const std::array<double, 3> best = BestByTryingEveryDoor(model);
    for (std::size_t a = 0; a < 3; ++a) {
      SCOPED_TRACE(Named(c, Aims[a]));
      const double perAtom = demon::planner::AimBound(model, Aims[a]);
      const double grouped = demon::planner::GroupedBound(model, Aims[a]);
      EXPECT_GE(perAtom, best[a]);
      EXPECT_GE(grouped, best[a]);
      EXPECT_LE(grouped, perAtom);
      tighter += grouped < perAtom ? 1 : 0;
    }
  }
  // And with holds, as the exact solver's branches have them: the first two
  // free atoms held on the sides the shut doors leave them.
  for (const Case& c : Cases) {
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    std::array<int8_t, AtomCount> held;
    held.fill(-1);
    held[0] = model.endsRightClosed[0] ? 1 : 0;
    held[1] = model.endsRightClosed[1] ? 1 : 0;
    const std::array<double, 3> best = BestByTryingEveryDoor(model, &held);
    for (std::size_t a = 0; a < 3; ++a) {
      SCOPED_TRACE(Named(c, Aims[a]) + ", held");
      EXPECT_GE(demon::planner::AimBound(model, Aims[a], nullptr, &held), best[a]);
      EXPECT_GE(demon::planner::GroupedBound(model, Aims[a], &held), best[a]);
    }
  }
  // The grouped bound is worth its name only where it is the tighter.
  EXPECT_GE(tighter, static_cast<int>(Cases.size()) / 6);
}

TEST(PlannerSmallCases, TheExactSolverProvesTheBestPlan) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  int belowTheBound = 0;
  for (const Case& c : Cases) {
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    const std::array<double, 3> best = BestByTryingEveryDoor(model);
    const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
    for (std::size_t a = 0; a < 3; ++a) {
      SCOPED_TRACE(Named(c, Aims[a]));
      demon::planner::Budget budget;
      budget.start = demon::planner::Clock::now();
      budget.deadline = budget.start + std::chrono::seconds(20);
      const double reached = ValueOf(model, Aims[a], shut);
      const auto result = demon::planner::SolveExactly(model, Aims[a], reached, 1, budget);
      ASSERT_TRUE(result);
      EXPECT_NEAR(result->bound, best[a], 1e-9 * std::fabs(best[a]) + 1e-9);
      // Its plan is that best, or the shut doors were.
      const double found = result->doors.empty() ? reached : ValueOf(model, Aims[a], result->doors);
      EXPECT_NEAR(found, best[a], 1e-9 * std::fabs(best[a]) + 1e-9);
      belowTheBound += best[a] < demon::planner::AimBound(model, Aims[a]) ? 1 : 0;
    }
  }
  // The cases are worth their name only where the per-atom bound is out of
  // reach: in one of six of them at least.
  EXPECT_GE(belowTheBound, static_cast<int>(Cases.size()) / 2);
}

TEST(PlannerSmallCases, AnnealingForEachAimReachesTheBestPlan) {
  for (const Case& c : Cases) {
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    const std::array<double, 3> best = BestByTryingEveryDoor(model);
    for (std::size_t a = 0; a < 3; ++a) {
      SCOPED_TRACE(Named(c, Aims[a]));
      std::array<bool, AtomCount> target{};
      demon::planner::AimBound(model, Aims[a], &target);
      const demon::planner::DoorProblem problem(model, Aims[a], target);
      const std::atomic<bool> cancel{false};
      const demon::planner::Anneal run = demon::planner::RunAnnealing(problem, 7, 20000, cancel);
      EXPECT_NEAR(ValueOf(model, Aims[a], problem.Doors(run.levels)), best[a],
                  1e-9 * std::fabs(best[a]) + 1e-9);
    }
  }
}

}  // namespace
