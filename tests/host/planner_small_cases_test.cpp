// The planner's stages against small cases solved by trying every door:
// event models made by hand with a few free atoms and a few steps, so that
// every plan can be enumerated. The bounds are never below the best plan,
// the exact solver proves exactly that best, and so do its windows from any
// plan, and an annealing run for each aim reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "host/planner/annealing.h"
#include "host/planner/bounds.h"
#include "host/planner/exact_solver.h"
#include "tests/host/planner_states.h"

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

// A budget that no small case comes near.
demon::planner::Budget Generous() {
  demon::planner::Budget budget;
  budget.start = demon::planner::Clock::now();
  budget.deadline = budget.start + std::chrono::seconds(20);
  return budget;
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

// Runs check for every case and aim, with the best plan of each aim found
// by trying every door (once a case: it is the costly part).
template <typename Check>
void ForEachCaseAndAim(Check check) {
  for (const Case& c : Cases) {
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    const std::array<double, 3> best = BestByTryingEveryDoor(model);
    for (std::size_t a = 0; a < 3; ++a) {
      SCOPED_TRACE(Named(c, Aims[a]));
      check(model, a, best);
    }
  }
}

TEST(PlannerSmallCases, TheBoundsAreNeverBelowTheBestPlan) {
  int tighter = 0;
  ForEachCaseAndAim([&](const EventModel& model, std::size_t a, const std::array<double, 3>& best) {
    const double perAtom = demon::planner::AimBound(model, Aims[a]);
    const double grouped = demon::planner::GroupedBound(model, Aims[a]);
    EXPECT_GE(perAtom, best[a]);
    EXPECT_GE(grouped, best[a]);
    EXPECT_LE(grouped, perAtom);
    tighter += grouped < perAtom ? 1 : 0;
  });
  // And with holds, as the exact solver's branches have them: the first
  // free atoms held where the shut doors leave them, on the other side, or
  // some of each. The relaxation that values a branch bounds every plan
  // that keeps its holds, and its sides keep them.
  struct Holds {
    const char* name;
    std::array<int, 3> other;  // per held atom: 0 on its shut-door side, 1 on the other
  };
  constexpr Holds HoldTable[] = {
      {"where the shut doors leave them", {0, 0, -1}},
      {"on the other side", {1, 1, -1}},
      {"some of each", {0, 1, 1}},
  };
  int kept = 0;
  for (const Case& c : Cases) {
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    for (const Holds& holds : HoldTable) {
      std::array<int8_t, AtomCount> held;
      held.fill(-1);
      for (int i = 0; i < 3; ++i)
        if (holds.other[static_cast<std::size_t>(i)] >= 0)
          held[i] =
              (model.endsRightClosed[i] != (holds.other[static_cast<std::size_t>(i)] == 1)) ? 1 : 0;
      const std::array<double, 3> best = BestByTryingEveryDoor(model, &held);
      for (std::size_t a = 0; a < 3; ++a) {
        SCOPED_TRACE(Named(c, Aims[a]) + ", held " + holds.name);
        if (best[a] < -1e299) continue;  // no plan keeps these holds
        ++kept;
        EXPECT_GE(demon::planner::AimBound(model, Aims[a], nullptr, &held), best[a]);
        EXPECT_GE(demon::planner::GroupedBound(model, Aims[a], &held), best[a]);
        const demon::planner::GroupedRelaxation relaxation(model, Aims[a]);
        std::array<bool, AtomCount> sides{};
        EXPECT_GE(demon::planner::RelaxedSides(model, Aims[a], &relaxation, &held, sides), best[a]);
        for (int i = 0; i < AtomCount; ++i) {
          if (held[i] >= 0 && model.free[i]) {
            EXPECT_EQ(sides[i], held[i] == 1) << "atom " << i;
          }
        }
      }
    }
  }
  EXPECT_GE(kept, static_cast<int>(Cases.size()));
  // The grouped bound is worth its name only where it is the tighter.
  EXPECT_GE(tighter, static_cast<int>(Cases.size()) / 6);
}

// The coupled relaxation (bounds.h) at its first prices, after its
// subgradient steps towards a plan far below the best and towards the best
// itself, and with the prices so found under the holds of the exact
// solver's branches: never below the best plan that keeps the holds, and
// tighter than the grouped bound in a good share of the cases.
TEST(PlannerSmallCases, TheCoupledBoundIsNeverBelowTheBestPlan) {
  int tighter = 0;
  ForEachCaseAndAim([&](const EventModel& model, std::size_t a, const std::array<double, 3>& best) {
    demon::planner::GroupedRelaxation coupled(model, Aims[a], true);
    EXPECT_GE(coupled.CoupledBound(), best[a]);
    const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
    const double far = ValueOf(model, Aims[a], shut) - 10.0;
    EXPECT_GE(coupled.Tighten(far, Generous(), 400), best[a]);
    EXPECT_GE(coupled.CoupledBound(), best[a]);
    const double tightened = coupled.Tighten(best[a], Generous(), 400);
    EXPECT_GE(tightened, best[a]);
    tighter += tightened < demon::planner::GroupedBound(model, Aims[a]) ? 1 : 0;
    for (const int8_t other : {int8_t{0}, int8_t{1}}) {
      std::array<int8_t, AtomCount> held;
      held.fill(-1);
      for (int i = 0; i < 3; ++i)
        held[i] = static_cast<int8_t>(model.endsRightClosed[i] != (other == 1) ? 1 : 0);
      const double keeping = BestByTryingEveryDoor(model, &held)[a];
      if (keeping > -1e299) {
        EXPECT_GE(coupled.CoupledBound(&held), keeping);
      }
    }
  });
  EXPECT_GE(tighter, static_cast<int>(Cases.size()) / 2);
}

// Late in real runs, with the doors of all but a few steps kept (the
// windows' model): the steps where atoms that meet the partition more than
// once do, as many as every door can still be tried at. The coupled bound
// holds there too, and the exact solver, which values its branches with
// it, proves the best plan.
TEST(PlannerSmallCases, TheCoupledBoundHoldsLateInARealRunWithAFewStepsToChoose) {
  ASSERT_NE(demon_test::PlannerLibrary().begin, nullptr) << "cannot load the library";
  std::mt19937 generator(17);
  int coupledAtoms = 0;
  int tighter = 0;
  for (const auto& [policy, calls] : {std::pair{"random:9", 900}, std::pair{"pressure", 800}}) {
    const EventModel model = demon::planner::BuildModel(demon_test::AfterPolicy(policy, calls));
    std::vector<std::vector<std::size_t>> stepsOf(AtomCount);
    for (std::size_t s = 0; s < model.steps.size(); ++s)
      for (const auto& meeting : model.steps[s].meetings)
        stepsOf[static_cast<std::size_t>(meeting.atom)].push_back(s);
    const auto choices = [&](std::size_t s) {
      std::size_t doors = 1;
      uint8_t last = 0;
      for (const auto& meeting : model.steps[s].meetings) {
        doors += meeting.leastDoor != last ? 1 : 0;
        last = meeting.leastDoor;
      }
      return static_cast<double>(doors);
    };
    std::vector<bool> kept(model.steps.size(), true);
    double combinations = 1.0;
    for (const auto& steps : stepsOf) {
      if (steps.size() < 2) continue;
      double more = combinations;
      for (std::size_t s : steps) more *= kept[s] ? choices(s) : 1.0;
      if (more > 200'000.0) continue;
      combinations = more;
      for (std::size_t s : steps) kept[s] = false;
    }
    std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
    for (uint8_t& door : doors) door = static_cast<uint8_t>(generator() % 26);
    const EventModel window = demon::planner::WithDoorsKept(model, doors, kept);
    for (const auto& steps : stepsOf) {
      int open = 0;
      for (std::size_t s : steps) open += kept[s] ? 0 : 1;
      coupledAtoms += open >= 2 ? 1 : 0;
    }
    const std::array<double, 3> best = BestByTryingEveryDoor(window);
    for (std::size_t a = 0; a < 3; ++a) {
      SCOPED_TRACE(std::string(policy) + ", aim " + std::to_string(a));
      demon::planner::GroupedRelaxation coupled(window, Aims[a], true);
      const double tightened = coupled.Tighten(best[a], Generous(), demon::planner::CoupledRounds);
      const double grouped = demon::planner::GroupedBound(window, Aims[a]);
      EXPECT_GE(tightened, best[a]);
      EXPECT_GE(grouped, best[a]);
      tighter += tightened < grouped ? 1 : 0;
      if (!demon::planner::HaveExactSolver()) continue;
      // With its own prices, and with the ones tightened above (as the
      // report hands each side's solver).
      const std::array<const demon::planner::GroupedRelaxation*, 2> pricesOf = {nullptr, &coupled};
      for (const demon::planner::GroupedRelaxation* prices : pricesOf) {
        const auto exact = demon::planner::SolveExactly(
            window, Aims[a], ValueOf(window, Aims[a], doors) - 1.0, 1, Generous(), prices);
        ASSERT_TRUE(exact);
        EXPECT_NEAR(exact->bound, best[a], 1e-9 * std::fabs(best[a]) + 1e-9);
      }
    }
  }
  // Worth its name only where atoms meet the partition at two steps or more
  // that are still to choose, and the coupled bound is the tighter there.
  EXPECT_GE(coupledAtoms, 4);
  EXPECT_GE(tighter, 2);
}

TEST(PlannerSmallCases, TheExactSolverProvesTheBestPlan) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  int belowTheBound = 0;
  ForEachCaseAndAim([&](const EventModel& model, std::size_t a, const std::array<double, 3>& best) {
    const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
    const demon::planner::Budget budget = Generous();
    const double reached = ValueOf(model, Aims[a], shut);
    const auto result = demon::planner::SolveExactly(model, Aims[a], reached, 1, budget);
    ASSERT_TRUE(result);
    EXPECT_NEAR(result->bound, best[a], 1e-9 * std::fabs(best[a]) + 1e-9);
    // Its plan is that best, or the shut doors were.
    const double found = result->doors.empty() ? reached : ValueOf(model, Aims[a], result->doors);
    EXPECT_NEAR(found, best[a], 1e-9 * std::fabs(best[a]) + 1e-9);
    belowTheBound += best[a] < demon::planner::AimBound(model, Aims[a]) ? 1 : 0;
  });
  // The cases are worth their name only where the per-atom bound is out of
  // reach: in one of six of them at least.
  EXPECT_GE(belowTheBound, static_cast<int>(Cases.size()) / 2);
}

TEST(PlannerSmallCases, AnnealingForEachAimReachesTheBestPlan) {
  ForEachCaseAndAim([&](const EventModel& model, std::size_t a, const std::array<double, 3>& best) {
    std::array<bool, AtomCount> target{};
    demon::planner::AimBound(model, Aims[a], &target);
    const demon::planner::DoorProblem problem(model, Aims[a], target);
    const std::atomic<bool> cancel{false};
    const demon::planner::Anneal run = demon::planner::RunAnnealing(problem, 7, 20000, cancel);
    EXPECT_NEAR(ValueOf(model, Aims[a], problem.Doors(run.levels)), best[a],
                1e-9 * std::fabs(best[a]) + 1e-9);
  });
}

// The model with some steps' doors kept leaves every atom where the whole
// model has it under the same doors, and leaves free exactly the atoms that
// meet the partition at a step still to choose.
TEST(PlannerSmallCases, KeptDoorsLeaveEveryAtomWhereTheWholeModelHasIt) {
  std::mt19937 generator(5);
  for (const Case& c : Cases) {
    SCOPED_TRACE(Named(c, Aim::Pressure));
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    for (int trial = 0; trial < 8; ++trial) {
      std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
      std::vector<bool> kept(model.steps.size(), false);
      std::array<bool, AtomCount> meetsLater{};
      for (std::size_t s = 0; s < model.steps.size(); ++s) {
        doors[s] = static_cast<uint8_t>(generator() % 26);
        kept[s] = generator() % 2 == 0;
        for (const auto& meeting : model.steps[s].meetings)
          if (!kept[s]) meetsLater[static_cast<std::size_t>(meeting.atom)] = true;
      }
      const EventModel rest = demon::planner::WithDoorsKept(model, doors, kept);
      EXPECT_EQ(demon::planner::ModelSides(rest, doors), demon::planner::ModelSides(model, doors));
      EXPECT_EQ(rest.free, meetsLater);
    }
  }
}

// Solving windows of the plan exactly, from the shut doors and from random
// ones: the windows widen until one covers every step, so each small case
// ends at its best plan, never below where it started.
TEST(PlannerSmallCases, TheSolversWindowsReachTheBestPlanFromAnyPlan) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  std::mt19937 generator(11);
  int bettered = 0;
  ForEachCaseAndAim([&](const EventModel& model, std::size_t a, const std::array<double, 3>& best) {
    for (const bool shut : {true, false}) {
      std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
      if (!shut)
        for (std::size_t s = 0; s < model.steps.size(); ++s)
          doors[s] = static_cast<uint8_t>(generator() % 26);
      const double start = ValueOf(model, Aims[a], doors);
      const demon::planner::Budget budget = Generous();
      demon::planner::ImproveByWindows(model, Aims[a], doors, 1, std::chrono::seconds(5), budget);
      const double found = ValueOf(model, Aims[a], doors);
      EXPECT_GE(found, start);
      EXPECT_NEAR(found, best[a], 1e-9 * std::fabs(best[a]) + 1e-9);
      bettered += found > start ? 1 : 0;
    }
  });
  EXPECT_GE(bettered, static_cast<int>(Cases.size()));
}

// Late in a run, where windows are a small part of the steps: a model with
// many steps, whose windows start far narrower than the run, from random
// doors. The plan only improves, and where no window runs out of its time
// it ends where a window covers every step: the exact solver's optimum.
TEST(PlannerSmallCases, TheSolversWindowsOfALongRunEndAtItsOptimum) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  std::mt19937 generator(13);
  for (const uint32_t seed : {101u, 102u, 103u, 104u}) {
    const EventModel model = SmallModel(seed, 40, 80);
    for (const Aim aim : Aims) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", aim " +
                   std::to_string(static_cast<int>(aim)));
      const demon::planner::Budget budget = Generous();
      const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
      const auto exact =
          demon::planner::SolveExactly(model, aim, ValueOf(model, aim, shut) - 1.0, 1, budget);
      ASSERT_TRUE(exact);
      ASSERT_FALSE(exact->doors.empty());
      const double optimum = ValueOf(model, aim, exact->doors);
      std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
      for (std::size_t s = 0; s < model.steps.size(); ++s)
        doors[s] = static_cast<uint8_t>(generator() % 26);
      const double start = ValueOf(model, aim, doors);
      demon::planner::ImproveByWindows(model, aim, doors, 1, std::chrono::seconds(5), budget);
      const double found = ValueOf(model, aim, doors);
      EXPECT_GE(found, start);
      EXPECT_NEAR(found, optimum, 1e-9 * std::fabs(optimum) + 1e-9);
    }
  }
}

// A window follows the atoms of its seed step: it holds the seed and,
// where the width leaves room, every other step at which the seed's atoms
// meet the partition; it has as many steps with meetings as the width asks
// (or all of them), each once, in step order.
TEST(PlannerSmallCases, ALinkedWindowHoldsTheOtherMeetingsOfItsSeedsAtoms) {
  for (const Case& c : Cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const EventModel model = SmallModel(c.seed, c.freeAtoms, c.steps);
    std::vector<std::size_t> active;
    for (std::size_t s = 0; s < model.steps.size(); ++s)
      if (!model.steps[s].meetings.empty()) active.push_back(s);
    for (const std::size_t seed : active) {
      std::set<std::size_t> linked;  // the other steps of the seed's atoms
      for (const auto& meeting : model.steps[seed].meetings)
        for (const std::size_t s : active)
          for (const auto& other : model.steps[s].meetings)
            if (other.atom == meeting.atom && s != seed) linked.insert(s);
      for (const std::size_t width :
           {std::size_t{1}, linked.size() + 1, std::size_t{3}, active.size()}) {
        const std::vector<std::size_t> window =
            demon::planner::LinkedWindow(model, seed, width, c.seed);
        EXPECT_EQ(window.size(), std::min(width, active.size()));
        EXPECT_TRUE(std::is_sorted(window.begin(), window.end()));
        EXPECT_EQ(std::set<std::size_t>(window.begin(), window.end()).size(), window.size());
        EXPECT_NE(std::find(window.begin(), window.end(), seed), window.end());
        for (const std::size_t s : window) EXPECT_FALSE(model.steps[s].meetings.empty());
        if (width > linked.size()) {
          for (const std::size_t s : linked)
            EXPECT_NE(std::find(window.begin(), window.end(), s), window.end()) << "step " << s;
        }
      }
    }
  }
}

// A plan that only a change at two steps far apart betters: two atoms meet
// the partition at steps 0 and 60, and so does one more atom at each; each
// door alone passes the two and costs, both doors together pass the pair
// twice and gain the other two. Every other step has one atom whose
// passing costs. From the doors all shut, the windows open exactly the two
// doors, and the seed's window is those two steps.
TEST(PlannerSmallCases, TheWindowsOpenTwoDoorsFarApartThatOnlyTogetherPay) {
  if (!demon::planner::HaveExactSolver()) GTEST_SKIP() << "built without CryptoMiniSat";
  constexpr int Steps = 80;
  EventModel model;
  model.calls = Steps + 1;
  model.movements = Steps;
  model.steps.resize(Steps);
  for (int i = 0; i < AtomCount; ++i) {
    model.speedX[i] = 1.0f;
    model.speedY[i] = 0.5f;
    model.speed[i] = 1.5;
    model.endsRightClosed[i] = true;
  }
  const auto meet = [&](int step, int atom, uint8_t door) {
    model.steps[static_cast<std::size_t>(step)].meetings.push_back({atom, door});
    model.free[static_cast<std::size_t>(atom)] = true;
  };
  // The pair 0 and 1 ends right shut; atoms 2 and 3 end left shut.
  model.endsRightClosed[2] = false;
  model.endsRightClosed[3] = false;
  for (const int step : {0, 60}) {
    meet(step, 0, 3);
    meet(step, 1, 3);
    meet(step, step == 0 ? 2 : 3, 3);
  }
  for (int step = 1; step < Steps; ++step)
    if (step != 60) meet(step, 3 + step, 5);
  const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
  const double start = ValueOf(model, Aim::Pressure, shut);
  std::vector<uint8_t> one = shut;
  one[0] = 3;
  EXPECT_LT(ValueOf(model, Aim::Pressure, one), start);
  EXPECT_EQ(demon::planner::LinkedWindow(model, 0, 2, 1), (std::vector<std::size_t>{0, 60}));
  std::vector<uint8_t> doors = shut;
  demon::planner::ImproveByWindows(model, Aim::Pressure, doors, 1, std::chrono::seconds(5),
                                   Generous());
  EXPECT_EQ(ValueOf(model, Aim::Pressure, doors), start + 4);
  for (std::size_t s = 0; s < model.steps.size(); ++s)
    EXPECT_EQ(doors[s] >= 3, s == 0 || s == 60) << "step " << s;
}

}  // namespace
