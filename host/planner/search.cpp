#include "host/planner/search.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <optional>
#include <thread>

#include "host/planner/annealing.h"
#include "host/planner/bounds.h"
#include "host/planner/budget.h"
#include "host/planner/exact_replay.h"
#include "host/planner/exact_solver.h"

namespace demon::planner {
namespace {

uint64_t AttemptSeed(uint64_t seed, int attempt) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(attempt) + 1;
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDull;
  return z ^ (z >> 33);
}

// The annealing runs one search makes at most: a fixed set, so that the
// same block and options give the same best whatever the threads, whenever
// the time allows them all. First runs from all doors shut (about two
// seconds on one core), then, where none reached the target, longer runs
// from the best of those: when short runs keep stalling, slower cooling is
// what finds the last atoms.
constexpr int FreshAttempts = 16;
constexpr int LongAttempts = 8;
constexpr int LongRounds = 4;
// Late in a run (this many calls left or fewer), where the first runs'
// best is still far from the best there is, plans are improved by windows
// solved exactly (ImproveByWindows), each window given this long at most:
// beside the solver on a thread of their own, or on one thread sharing it
// with the solver. Earlier in a run the solver proves within a second or
// two, and the windows would only delay it.
constexpr int PolishedCalls = 300;
constexpr Clock::duration PolishWindowTime = std::chrono::milliseconds(50);
// Where no annealing result is left to start the windows from, the best
// plan so far with the doors of this many steps redrawn.
constexpr int RedrawnSteps = 6;
// The first runs where the solver has shown the target out of reach.
constexpr int UnreachableAttempts = 4;

int64_t AttemptMoves(int attempt) {
  if (attempt >= FreshAttempts) return 3'000'000;
  return 400'000 + 100'000 * static_cast<int64_t>(attempt / 4);
}

// A repair after the deadline may still run this long, and all repairs
// together end this long after it at the latest: the planning as a whole
// stays within a tenth of a second of its budget.
constexpr auto RepairTime = std::chrono::milliseconds(40);
constexpr auto RepairsPastDeadline = std::chrono::milliseconds(60);

int ThreadsOf(const SearchOptions& options) {
  if (!HaveThreads) return 1;
  return std::max(1, options.threads > 0 ? options.threads
                                         : static_cast<int>(std::thread::hardware_concurrency()));
}

struct Searched {
  std::vector<uint8_t> doors;
  int attempts = 0;
  std::optional<double> solverBound;  // the exact solver's bound of the aim, where it gave one
  bool solverCoupled = false;         // and that bound is the coupled relaxation's
  double found = 0.0;                 // when the doors were found, in seconds of the planning
};

// Anneals on the model until one attempt reaches the target (or the value
// `enough`, a bound that the target's sides may be above), and where none
// does, has the exact solver work from the best doors of the first runs
// while the longer runs go on beside it on the other threads: the solver
// has the rest of the budget from then on, so that a proof it finds in T
// seconds is found with any budget a little over T. Attempt k always runs
// with the same seed and length, and of the attempts that reach the target
// the one with the lowest number wins, so the plan does not depend on how
// the attempts fell to the threads; where the solver proves its plan the
// best, that plan is taken unless a first run reached it too.
Searched Search(const EventModel& model, Aim aim, const std::array<bool, AtomCount>& target,
                double enough, const SearchOptions& options, const Budget& budget, bool withSolver,
                const GroupedRelaxation* tightened) {
  const DoorProblem problem(model, aim, target);
  const auto modelValue = [&](const std::vector<uint8_t>& doors) {
    return AimScore(aim, FiguresOfSides(model, ModelSides(model, doors)));
  };
  const int threads = ThreadsOf(options);
  std::atomic<int> winner{INT_MAX};
  std::atomic<bool> proven{false};  // the solver proved a plan the best
  std::mutex lock;
  struct Result {
    int attempt;
    std::vector<uint8_t> levels;
    std::vector<uint8_t> doors;
    double value;  // the model's value of the aim
    double found;  // when, in seconds of the planning
  };
  const auto now = [&] {
    return std::chrono::duration<double>(Clock::now() - budget.start).count();
  };
  std::vector<Result> results;
  double best = -1e300;

  // Runs attempts first..end - 1 on `workers` threads, from all doors shut
  // or from `from`'s levels. The calling thread keeps the time, passes on a
  // stop, cancels the attempts that can no longer win, and waits as well
  // for `beside` (the solver) to end, telling it through `besideStop` when
  // its work is no longer wanted.
  const auto phase = [&](int first, int end, const std::vector<uint8_t>* from, int workers,
                         const Budget& limit, const std::atomic<bool>* beside,
                         std::atomic<bool>* besideStop) {
    std::atomic<int> next{first};
    std::vector<std::atomic<bool>> cancels(static_cast<std::size_t>(workers));
    // Each thread's attempt under way; -1 while it takes the next, and
    // INT_MAX once it has stopped.
    std::vector<std::atomic<int>> running(static_cast<std::size_t>(workers));
    for (auto& r : running) r = -1;
    // `poll`: where no other thread keeps the time, the attempt does.
    const auto work = [&](int thread, const Budget* poll) {
      for (;;) {
        const int attempt = next.fetch_add(1);
        if (limit.Over() || proven.load() || attempt > winner.load() || attempt >= end) break;
        cancels[thread] = false;
        running[thread] = attempt;
        Anneal result = RunAnnealing(problem, AttemptSeed(options.seed, attempt),
                                     AttemptMoves(attempt), cancels[thread], from, poll);
        running[thread] = -1;
        std::vector<uint8_t> doors = problem.Doors(result.levels);
        const double value = modelValue(doors);
        {
          std::lock_guard<std::mutex> guard(lock);
          results.push_back({attempt, std::move(result.levels), std::move(doors), value, now()});
          best = std::max(best, value);
        }
        if (result.reachedTarget || value >= enough) {
          int current = winner.load();
          while (attempt < current && !winner.compare_exchange_weak(current, attempt)) {
          }
        }
        if (poll && options.progress) options.progress(budget.Spent(), best);
      }
      running[thread] = INT_MAX;
    };
    if (!HaveThreads) {
      if (workers > 0) work(0, &limit);
      return;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < workers; ++t) pool.emplace_back(work, t, nullptr);
    for (;;) {
      bool busy = beside && beside->load();
      const int won = winner.load();
      const bool over = limit.Over() || proven.load();
      if (besideStop && (won != INT_MAX || budget.Stopped())) *besideStop = true;
      for (int t = 0; t < workers; ++t) {
        const int attempt = running[t].load();
        if (attempt == INT_MAX) continue;
        busy = true;
        if (over || (attempt >= 0 && attempt > won)) cancels[t] = true;
      }
      if (!busy) break;
      if (options.progress) {
        double shown = 0.0;
        {
          std::lock_guard<std::mutex> guard(lock);
          shown = best;
        }
        options.progress(budget.Spent(), shown);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread& thread : pool) thread.join();
  };

  // The best result of the attempts below `below`: the winner, or the
  // lowest-numbered of those with the highest value.
  const auto bestResult = [&](int below) -> const Result* {
    std::sort(results.begin(), results.end(),
              [](const Result& a, const Result& b) { return a.attempt < b.attempt; });
    const Result* chosen = nullptr;
    for (const Result& result : results) {
      if (result.attempt >= below) break;
      if (result.attempt == winner.load()) return &result;
      if (!chosen || result.value > chosen->value) chosen = &result;
    }
    return chosen;
  };

  // Where the solver is built in, it is asked first whether the target can
  // be reached at all, with a tenth of the time at most. Where it cannot, no
  // annealing run will reach it, and four first runs are enough to start
  // the solver's search from; where it can, the first runs are made as
  // without it (their seeds make the plan), and its doors are the plan only
  // where none of them reaches the target. Either answer is the same on
  // every machine, and so is the set of runs.
  Searched searched;
  const Clock::time_point began = Clock::now();
  const Clock::duration left = std::max(budget.deadline, began) - began;
  int firstAttempts = FreshAttempts;
  std::vector<uint8_t> reaching;
  if (withSolver) {
    TargetAnswer first = ReachTarget(model, target, static_cast<uint32_t>(options.seed),
                                     budget.Until(began + left / 10));
    if (first.reach == Reach::Yes) {
      reaching = std::move(first.doors);
      searched.found = now();
    }
    if (first.reach == Reach::No) firstAttempts = UnreachableAttempts;
  }
  // The first runs have two thirds of the time at most where the solver follows.
  const Budget firstRuns = withSolver ? budget.Until(began + left * 2 / 3) : budget;
  phase(0, firstAttempts, nullptr, threads, firstRuns, nullptr, nullptr);

  if (winner.load() == INT_MAX && !reaching.empty()) {
    searched.doors = std::move(reaching);
    searched.attempts = static_cast<int>(results.size());
    return searched;
  }
  std::optional<ExactResult> exact;
  double exactFound = 0.0;
  // The first runs' best as ImproveByWindows bettered it, where it did.
  std::vector<uint8_t> windowDoors;
  double windowValue = -1e300;
  double windowFound = 0.0;

  const Result* chosen = bestResult(firstAttempts);
  if (winner.load() == INT_MAX && !budget.Over() && chosen) {
    // Copies: `results` grows, and is sorted, while the windows run beside
    // the longer runs.
    const std::vector<uint8_t> chosenDoors = chosen->doors;
    const int chosenAttempt = chosen->attempt;
    const double chosenValue = chosen->value;
    std::vector<uint8_t> firstDoors = chosenDoors;
    double firstFound = chosen->found;
    double reached = chosenValue;
    const bool windowed = withSolver && model.calls <= PolishedCalls;
    // Late in a run, plans improved by windows solved exactly
    // (ImproveByWindows), from one start after another: the first runs'
    // best, the doors all shut, then the best annealing result not yet
    // started from, and where none is left, the best plan so far with the
    // doors of a few steps redrawn. Each start ends where its windows
    // better nothing more; the plans land in different places, so the
    // starts buy more than the same time spent on one.
    std::vector<int> startedFrom;  // the annealing results (attempts) improved so far
    int starts = 0;
    const auto improve = [&](const Budget& limit, int most) {
      for (int k = 0; k < most && !limit.Over() && !proven.load(); ++k) {
        const int n = starts++;
        std::vector<uint8_t> doors;
        if (n == 0) {
          doors = chosenDoors;
        } else if (n == 1) {
          doors.assign(static_cast<std::size_t>(model.calls), 0);
        } else {
          std::lock_guard<std::mutex> guard(lock);
          const Result* unused = nullptr;
          for (const Result& result : results)
            if (std::find(startedFrom.begin(), startedFrom.end(), result.attempt) ==
                    startedFrom.end() &&
                (!unused || result.value > unused->value ||
                 (result.value == unused->value && result.attempt < unused->attempt)))
              unused = &result;
          if (unused) {
            startedFrom.push_back(unused->attempt);
            doors = unused->doors;
          } else if (!windowDoors.empty()) {
            doors = windowDoors;
            uint64_t draw = AttemptSeed(options.seed, -n);
            for (int redrawn = 0; redrawn < RedrawnSteps; ++redrawn) {
              draw = AttemptSeed(draw, redrawn);
              doors[static_cast<std::size_t>(draw % doors.size())] =
                  static_cast<uint8_t>((draw >> 32) % (KORDUN_WIDEST_DOOR + 1));
            }
          }
        }
        if (n == 0) startedFrom.push_back(chosenAttempt);
        if (doors.empty()) continue;
        ImproveByWindows(model, aim, doors, static_cast<uint32_t>(options.seed) + n,
                         PolishWindowTime, limit);
        const double value = modelValue(doors);
        std::lock_guard<std::mutex> guard(lock);
        if (value > windowValue) {
          windowDoors = std::move(doors);
          windowValue = value;
          windowFound = now();
        }
      }
    };
    // On one thread the solver and the windows share the time by what the
    // windows' first start bought. Where it bettered the first runs' best,
    // the later starts follow it and the solver has the last quarter of the
    // time (so late its bound moves little), pruning below their best;
    // where it did not, the solver has all but the last quarter, and the
    // later starts that.
    bool windowsPay = false;
    if (windowed && threads == 1) {
      improve(budget.Until(Clock::now() + left / 4), 1);
      windowsPay = windowValue > chosenValue;
      if (windowsPay) improve(budget.Until(budget.deadline - left / 4), INT_MAX);
      if (windowValue > reached) {
        reached = windowValue;
        firstDoors = windowDoors;
        firstFound = windowFound;
      }
    }
    const std::vector<uint8_t> from = chosen->levels;
    // The longer runs in rounds, each round from the best doors of every
    // run before it, so that where the time allows, more threads buy more
    // rounds; the set of runs is fixed, so the plan still does not depend
    // on how they fell to the threads.
    const auto longRuns = [&](int workers, const Budget& limit) {
      for (int round = 0; round < LongRounds; ++round) {
        if (limit.Over() || proven.load() || winner.load() != INT_MAX) return;
        std::vector<uint8_t> levels = from;
        {
          std::lock_guard<std::mutex> guard(lock);
          if (const Result* start = bestResult(INT_MAX)) levels = start->levels;
        }
        const int first = FreshAttempts + round * LongAttempts;
        phase(first, first + LongAttempts, &levels, workers, limit, nullptr, nullptr);
      }
    };
    if (withSolver) {
      std::atomic<bool> solverStop{false};
      std::atomic<bool> solving{true};
      Budget solverBudget = budget;
      if (HaveThreads) solverBudget.stop = &solverStop;
      if (windowed && threads == 1 && !windowsPay)
        solverBudget = solverBudget.Until(budget.deadline - left / 4);
      // The windows beside the solver stop where it proves its plan, or at
      // the planning's stop (passed on by the thread that waits for them).
      std::atomic<bool> improverStop{false};
      Budget improverBudget = budget;
      if (HaveThreads) improverBudget.stop = &improverStop;
      const auto solve = [&] {
        exact = SolveExactly(model, aim, reached, static_cast<uint32_t>(options.seed), solverBudget,
                             tightened);
        exactFound = now();
        if (exact) {
          const double found =
              exact->doors.empty() ? reached : std::max(reached, modelValue(exact->doors));
          if (found >= exact->bound) {
            proven = true;
            improverStop = true;
          }
        }
        solving = false;
      };
      if (HaveThreads) {
        std::thread solver(solve);
        if (threads > 1 && windowed) {
          // One thread improves by windows beside the solver, the others
          // (from three threads on) make the rounds of longer runs, whose
          // results are the windows' later starts.
          std::atomic<bool> improving{true};
          std::thread improver([&] {
            improve(improverBudget, INT_MAX);
            improving = false;
          });
          if (threads > 2) longRuns(threads - 2, budget);
          phase(0, 0, nullptr, 0, budget, &solving, &solverStop);
          solver.join();
          while (improving.load()) {
            if (budget.Stopped() || proven.load()) improverStop = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          improver.join();
        } else {
          if (threads > 1) longRuns(threads - 1, budget);
          // Then only the solver is left: wait for it, and stop it where a
          // run has reached the target or the planning was stopped.
          phase(0, 0, nullptr, 0, budget, &solving, &solverStop);
          solver.join();
        }
      } else {
        solve();
      }
      if (threads == 1 && !proven.load()) {
        // On one thread the rest of the time goes, late, to the windows'
        // later starts, and otherwise to the longer runs.
        if (windowed)
          improve(budget, INT_MAX);
        else
          longRuns(1, budget);
      }
    } else {
      longRuns(threads, budget);
    }
    if (exact) {
      searched.solverBound = exact->bound;
      searched.solverCoupled = exact->coupled;
    }
    if (proven.load()) {
      // The proof settles the value; the plan is the first runs' where they
      // reached it, otherwise the solver's.
      const bool solverBetter = !exact->doors.empty() && modelValue(exact->doors) > reached;
      searched.doors = solverBetter ? exact->doors : firstDoors;
      searched.found = solverBetter ? exactFound : firstFound;
      searched.attempts = static_cast<int>(results.size());
      return searched;
    }
  }

  searched.attempts = static_cast<int>(results.size());
  if (const Result* result = bestResult(INT_MAX)) {
    searched.doors = result->doors;
    searched.found = result->found;
  }
  if (exact && !exact->doors.empty() &&
      (searched.doors.empty() || modelValue(exact->doors) > modelValue(searched.doors))) {
    searched.doors = exact->doors;
    searched.found = exactFound;
  }
  if (!windowDoors.empty() &&
      (searched.doors.empty() || windowValue > modelValue(searched.doors))) {
    searched.doors = windowDoors;
    searched.found = windowFound;
  }

  if (searched.doors.empty()) searched.doors.assign(static_cast<std::size_t>(model.calls), 0);
  return searched;
}

// The plan for one aim, in the aim's own sign.
Plan PlanAim(const TStatusBlock& block, const EventModel& model, Aim aim,
             const SearchOptions& options, const Budget& budget, Clock::time_point lastRepair,
             int depth, const GroupedRelaxation* tightened = nullptr) {
  const Clock::time_point start = Clock::now();
  Plan plan;
  std::array<bool, AtomCount> target{};
  plan.atomBound = AimBound(model, aim, &target);
  // The target of a hot side: the sides of the tighter relaxation, which
  // late in a run already respect what one step's door decides for several
  // atoms. Pressure's annealing measured better aiming at every atom right.
  if (aim != Aim::Pressure) {
    const GroupedRelaxation relaxation(model, aim);
    RelaxedSides(model, aim, &relaxation, nullptr, target);
  }
  plan.bound = plan.atomBound;
  const double grouped = GroupedBound(model, aim);
  if (grouped < plan.bound) {
    plan.bound = grouped;
    plan.boundSource = BoundSource::Grouped;
  }

  // The solver proves at the top only: a repair is a small correction.
  const bool withSolver = HaveExactSolver() && depth == 0;
  Searched searched =
      Search(model, aim, target, plan.bound, options, budget, withSolver, tightened);
  plan.attempts = searched.attempts;
  plan.doors = std::move(searched.doors);
  plan.foundSeconds = searched.found;

  const auto exactValue = [&](const std::vector<uint8_t>& doors, Figures& figures) {
    figures = FiguresOfBlock(ExactReplay(block, doors));
    return AimScore(aim, figures);
  };
  plan.value = exactValue(plan.doors, plan.figures);

  // Where the exact step parts from the forecast, the rest of the run is
  // planned again from the exact state there; the better plan stays.
  // Each repair builds a model and replays the run, tens of milliseconds
  // whatever its budget, so none starts once the repairs' time is over.
  if (depth < 8 && !budget.Stopped() && Clock::now() < lastRepair - RepairTime) {
    if (const std::optional<Divergence> parted = FirstDivergence(block, model, plan.doors)) {
      Budget repair = budget;
      repair.deadline = std::min(lastRepair, std::max(budget.deadline, Clock::now() + RepairTime));
      const EventModel rest = BuildModel(parted->state);
      const Plan repaired =
          PlanAim(parted->state, rest, aim, options, repair, lastRepair, depth + 1);
      std::vector<uint8_t> doors(plan.doors.begin(), plan.doors.begin() + parted->step);
      doors.insert(doors.end(), repaired.doors.begin(), repaired.doors.end());
      Figures figures;
      const double value = exactValue(doors, figures);
      plan.repairs += 1 + repaired.repairs;
      plan.attempts += repaired.attempts;
      if (value >= plan.value) {
        if (value > plan.value)
          plan.foundSeconds = std::chrono::duration<double>(Clock::now() - budget.start).count();
        plan.doors = std::move(doors);
        plan.value = value;
        plan.figures = figures;
      }
    }
  }
  if (searched.solverBound && *searched.solverBound < plan.bound) {
    plan.bound = *searched.solverBound;
    plan.boundSource = searched.solverCoupled ? BoundSource::Coupled : BoundSource::ExactSolver;
  }
  plan.bound = std::max(plan.bound, plan.value);
  plan.boundReached = plan.value >= plan.atomBound;
  plan.proven = plan.value >= plan.bound;
  plan.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return plan;
}

// The report's figure is |right - left|: the better of the right-hot plan,
// planned as planner:temperature plans it, and the left-hot plan in the
// time that one leaves, so it is never below planner:temperature's where
// that one is proven or has the time for all its runs. Late in a run both
// sides' coupled bounds are tightened first (a few tenths of a second
// each, a twentieth of the budget at most: by then they have converged),
// and each side's solver values its branches at those prices. Where the
// left side's bound is no higher than the right side's, the right has all
// but the budget's last twentieth; where the left could go beyond anything
// the right can reach, the two share the time left evenly (measured after
// 700 and 800 calls: the left-hot plan was then the better by 9 to 11 %,
// and the right's second half had bought 0.4 % at most).
Plan PlanReport(const TStatusBlock& block, const EventModel& model, const SearchOptions& options,
                const Budget& budget, Clock::time_point lastRepair) {
  const bool late = CoupledPays(model, Aim::LeftHot);
  const Clock::time_point began = Clock::now();
  const Clock::duration whole = std::max(budget.deadline, began) - began;
  const double leftAtomBound = AimBound(model, Aim::LeftHot);
  double leftBound = GroupedBound(model, Aim::LeftHot);
  BoundSource leftSource = leftBound < leftAtomBound ? BoundSource::Grouped : BoundSource::PerAtom;
  // The sides' coupled relaxations, their prices tightened towards the
  // doors-shut plan's value: no plan is known yet, and the bound they end
  // with hardly depends on the value aimed at (measured: within 0.1 % for
  // aims from 0 to 1.1 times the best plan's value).
  std::optional<GroupedRelaxation> coupled, rightCoupled;
  Budget rightBudget = budget;
  if (late) {
    const std::vector<uint8_t> shut(static_cast<std::size_t>(model.calls), 0);
    const Figures shutFigures = FiguresOfSides(model, ModelSides(model, shut));
    coupled.emplace(model, Aim::LeftHot, true);
    const double tightened = coupled->Tighten(AimScore(Aim::LeftHot, shutFigures),
                                              budget.Until(began + whole / 20), CoupledRounds);
    if (tightened < leftBound) {
      leftBound = tightened;
      leftSource = BoundSource::Coupled;
    }
    rightCoupled.emplace(model, Aim::RightHot, true);
    const double rightTightened = rightCoupled->Tighten(
        AimScore(Aim::RightHot, shutFigures), budget.Until(began + whole / 10), CoupledRounds);
    const Clock::time_point now = Clock::now();
    rightBudget = leftBound > std::min(rightTightened, GroupedBound(model, Aim::RightHot))
                      ? budget.Until(now + (std::max(budget.deadline, now) - now) / 2)
                      : budget.Until(budget.deadline - whole / 20);
  }
  const Plan right = PlanAim(block, model, Aim::RightHot, options, rightBudget, lastRepair, 0,
                             rightCoupled ? &*rightCoupled : nullptr);
  Plan plan = right;
  plan.value = Score(Objective::Report, right.figures);
  plan.atomBound = std::max(right.atomBound, leftAtomBound);
  if (leftBound > right.bound) {
    plan.bound = leftBound;
    plan.boundSource = leftSource;
  }
  if (leftBound > plan.value && !budget.Over()) {
    const Plan left = PlanAim(block, model, Aim::LeftHot, options, budget, lastRepair, 0,
                              coupled ? &*coupled : nullptr);
    const double leftBest = std::min(left.bound, std::max(leftBound, left.value));
    if (leftBest == left.bound) leftSource = left.boundSource;
    plan.bound = std::max(right.bound, leftBest);
    plan.boundSource = leftBest > right.bound ? leftSource : right.boundSource;
    plan.attempts += left.attempts;
    plan.repairs += left.repairs;
    const double value = Score(Objective::Report, left.figures);
    if (value > plan.value) {
      plan.foundSeconds = left.foundSeconds;
      plan.doors = left.doors;
      plan.figures = left.figures;
      plan.value = value;
    }
  }
  plan.bound = std::max(plan.bound, plan.value);
  plan.boundReached = plan.value >= plan.atomBound;
  plan.proven = plan.value >= plan.bound;
  return plan;
}

}  // namespace

Plan PlanRun(const TStatusBlock& block, Objective objective, const SearchOptions& options) {
  return PlanWithModel(block, BuildModel(block), objective, options);
}

Plan PlanWithModel(const TStatusBlock& block, const EventModel& model, Objective objective,
                   const SearchOptions& options) {
  const auto budgetTime = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::max(0.0, options.budgetSeconds)));
  Budget budget;
  budget.start = Clock::now();
  budget.deadline = budget.start + budgetTime;
  budget.stop = options.stop;
  const Clock::time_point lastRepair = budget.deadline + RepairsPastDeadline;
  Plan plan =
      objective == Objective::Report
          ? PlanReport(block, model, options, budget, lastRepair)
          : PlanAim(block, model, objective == Objective::Pressure ? Aim::Pressure : Aim::RightHot,
                    options, budget, lastRepair, 0);
  plan.objective = objective;
  plan.stopped = budget.Stopped();
  plan.seconds = std::chrono::duration<double>(Clock::now() - budget.start).count();
  return plan;
}

}  // namespace demon::planner
