#include "host/planner/search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <optional>
#include <thread>

#include "host/planner/annealing.h"
#include "host/planner/exact_solver.h"
#include "host/policies/crossing_forecast.h"

namespace demon::planner {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

uint64_t AttemptSeed(uint64_t seed, int attempt) {
  uint64_t z = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(attempt) + 1;
  z = (z ^ (z >> 33)) * 0xFF51AFD7ED558CCDull;
  return z ^ (z >> 33);
}

// Later attempts anneal longer: when short runs keep stalling, slower
// cooling is what finds the last atoms.
// The annealing runs one search makes at most: a fixed set, so that the
// same block and options give the same best whatever the threads, whenever
// the time allows them all. First runs from all doors shut (about two
// seconds on one core), then, where none reached the target, longer runs
// from the best of those.
constexpr int FreshAttempts = 16;
constexpr int LongAttempts = 8;

int64_t AttemptMoves(int attempt) {
  if (attempt >= FreshAttempts) return 3'000'000;
  return 400'000 + 100'000 * static_cast<int64_t>(attempt / 4);
}

// The aims one objective is planned for: Report tries both hot sides, the
// one with the higher bound three times in four.
struct AimPlan {
  Aim aim;
  std::array<bool, AtomCount> target;
  double bound;  // in the aim's own sign
};

struct SearchOutcome {
  std::vector<uint8_t> doors;
  int attempts = 0;
};

// Anneals on the model with every thread until one attempt reaches the
// primary aim's target or the budget ends. Attempt k always runs with the
// same seed and length, and of the attempts that reach the target the one
// with the lowest number wins, so the plan does not depend on how the
// attempts fell to the threads.
SearchOutcome Search(const EventModel& model, const std::vector<AimPlan>& aims,
                     const SearchOptions& options, Clock::time_point deadline,
                     const std::function<double(const std::vector<uint8_t>&)>& modelValue,
                     const std::function<bool(const std::vector<uint8_t>&)>& settle) {
  std::vector<DoorProblem> problems;
  problems.reserve(aims.size());
  for (const AimPlan& aim : aims) problems.emplace_back(model, aim.aim, aim.target);
  const auto problemOf = [&](int attempt) -> const DoorProblem& {
    return aims.size() == 1 || attempt >= FreshAttempts || attempt % 4 != 3 ? problems[0]
                                                                            : problems[1];
  };

  const int threads =
      std::max(1, options.threads > 0 ? options.threads
                                      : static_cast<int>(std::thread::hardware_concurrency()));
  std::atomic<int> winner{INT_MAX};
  std::atomic<bool> over{false};
  std::mutex lock;
  struct Result {
    int attempt;
    std::vector<uint8_t> levels;
    std::vector<uint8_t> doors;
    double value;  // the model's value of the objective
  };
  std::vector<Result> results;
  double best = -1e300;
  const double budget =
      std::max(1e-3, std::chrono::duration<double>(deadline - Clock::now()).count());
  const Clock::time_point start = Clock::now();

  // Runs attempts first..end - 1 on the threads, from all doors shut or
  // from `from`'s levels.
  const auto phase = [&](int first, int end, const std::vector<uint8_t>* from) {
    std::atomic<int> next{first};
    std::vector<std::atomic<bool>> cancels(static_cast<std::size_t>(threads));
    // Each thread's attempt under way; -1 while it takes the next, and
    // INT_MAX once it has stopped.
    std::vector<std::atomic<int>> running(static_cast<std::size_t>(threads));
    for (auto& r : running) r = -1;
    const auto work = [&](int thread) {
      for (;;) {
        const int attempt = next.fetch_add(1);
        if (over.load() || attempt > winner.load() || attempt >= end) break;
        cancels[thread] = false;
        running[thread] = attempt;
        const DoorProblem& problem = problemOf(attempt);
        Anneal result = RunAnnealing(problem, AttemptSeed(options.seed, attempt),
                                     AttemptMoves(attempt), cancels[thread], from);
        running[thread] = -1;
        const bool wins = result.reachedTarget && &problem == &problems[0];
        std::vector<uint8_t> doors = problem.Doors(result.levels);
        const double value = modelValue(doors);
        {
          std::lock_guard<std::mutex> guard(lock);
          results.push_back({attempt, std::move(result.levels), std::move(doors), value});
          best = std::max(best, value);
        }
        if (wins) {
          int current = winner.load();
          while (attempt < current && !winner.compare_exchange_weak(current, attempt)) {
          }
        }
      }
      running[thread] = INT_MAX;
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
    // The calling thread keeps the time, passes on a stop, and cancels the
    // attempts that can no longer win.
    for (;;) {
      bool busy = false;
      const int won = winner.load();
      const bool timeUp = Clock::now() >= deadline || (options.stop && options.stop->load());
      if (timeUp) over = true;
      for (int t = 0; t < threads; ++t) {
        const int attempt = running[t].load();
        if (attempt == INT_MAX) continue;
        busy = true;
        if (timeUp || (attempt >= 0 && attempt > won)) cancels[t] = true;
      }
      if (!busy) break;
      if (options.progress) {
        double shown = 0.0;
        {
          std::lock_guard<std::mutex> guard(lock);
          shown = best;
        }
        options.progress(std::min(1.0, SecondsSince(start) / budget), shown);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::thread& thread : pool) thread.join();
  };

  const auto bestResult = [&]() -> const Result* {
    std::sort(results.begin(), results.end(),
              [](const Result& a, const Result& b) { return a.attempt < b.attempt; });
    const Result* chosen = nullptr;
    for (const Result& result : results) {
      if (result.attempt == winner.load()) return &result;
      if (!chosen || result.value > chosen->value) chosen = &result;
    }
    return chosen;
  };

  phase(0, FreshAttempts, nullptr);
  // No run reached the target: longer runs go on from the best doors so
  // far, which are the same whatever the threads once every first run ended.
  // Or the solver settles it first from the best doors so far.
  if (winner.load() == INT_MAX && !over.load() && settle) {
    if (const Result* chosen = bestResult(); chosen && settle(chosen->doors)) {
      SearchOutcome outcome;
      outcome.attempts = static_cast<int>(results.size());
      outcome.doors = chosen->doors;
      return outcome;
    }
  }
  if (winner.load() == INT_MAX && !over.load()) {
    if (const Result* chosen = bestResult()) {
      const std::vector<uint8_t> from = chosen->levels;
      phase(FreshAttempts, FreshAttempts + LongAttempts, &from);
    }
  }

  SearchOutcome outcome;
  outcome.attempts = static_cast<int>(results.size());
  if (const Result* chosen = bestResult()) outcome.doors = chosen->doors;
  if (outcome.doors.empty()) outcome.doors.assign(static_cast<std::size_t>(model.calls), 0);
  return outcome;
}

// Where the exact step parts from the model: the movement and the exact
// state before it.
struct Divergence {
  int step = 0;
  TStatusBlock state{};
};

// The first movement at which the exact step and the model disagree about
// which atoms meet the partition with a door that lets them through, or
// nullopt when they agree all the way.
std::optional<Divergence> FirstDivergence(const TStatusBlock& block, const EventModel& model,
                                          const std::vector<uint8_t>& doors) {
  std::array<uint8_t, AtomCount> forecast{};
  TStatusBlock state = block;
  for (int step = 0; step < model.movements; ++step) {
    forecast.fill(0);
    for (const Meeting& meeting : model.steps[static_cast<std::size_t>(step)].meetings)
      forecast[static_cast<std::size_t>(meeting.atom)] = meeting.leastDoor;
    for (int i = 0; i < AtomCount; ++i) {
      const Crossing crossing = ForecastCrossing(state.Atoms[i]);
      const uint8_t least =
          crossing.approach != Approach::Stays && crossing.leastDoor != NeverPasses
              ? crossing.leastDoor
              : 0;
      if (least != forecast[static_cast<std::size_t>(i)]) return Divergence{step, state};
    }
    const uint8_t door = doors[static_cast<std::size_t>(step)];
    state = ExactReplay(state, std::span<const uint8_t>(&door, 1));
  }
  return std::nullopt;
}

Plan Planned(const TStatusBlock& block, Objective objective, const SearchOptions& options,
             Clock::time_point deadline, int depth) {
  const Clock::time_point start = Clock::now();
  Plan plan;
  plan.objective = objective;
  const EventModel model = BuildModel(block);
  std::array<bool, AtomCount> target{};
  plan.bound = UpperBound(model, objective, &target);
  plan.atomBound = plan.bound;

  std::vector<AimPlan> aims;
  if (objective == Objective::Pressure) {
    aims.push_back({Aim::Pressure, target, plan.bound});
  } else {
    std::array<bool, AtomCount> rightHot{};
    const double right = HotSideBound(model, true, &rightHot);
    aims.push_back({Aim::RightHot, rightHot, right});
    if (objective == Objective::Report) {
      std::array<bool, AtomCount> leftHot{};
      const double left = HotSideBound(model, false, &leftHot);
      aims.push_back({Aim::LeftHot, leftHot, left});
      if (left > right) std::swap(aims[0], aims[1]);
    }
  }
  const auto modelValue = [&](const std::vector<uint8_t>& doors) {
    return Score(objective, FiguresOfSides(model, ModelSides(model, doors)));
  };

  // Where the solver is built in, annealing has two thirds of the time at
  // most and the solver the rest.
  Clock::time_point annealUntil = deadline;
  if (HaveExactSolver() && depth == 0) annealUntil = start + (deadline - start) * 2 / 3;
  // After the first annealing runs, the solver has a try with half the time
  // left; where it proves the best plan, the longer runs are not needed.
  std::optional<ExactResult> early;
  const auto settle = [&](const std::vector<uint8_t>& doors) {
    if (!HaveExactSolver() || depth > 0) return false;
    const Clock::time_point now = Clock::now();
    const Clock::time_point until = now + (std::max(deadline, now) - now) / 2;
    const double reached = modelValue(doors);
    early = SolveExactly(block, model, objective, reached, options, until);
    if (!early) return false;
    const double found =
        early->doors.empty() ? reached : std::max(reached, modelValue(early->doors));
    return found >= early->bound;
  };
  SearchOutcome searched = Search(model, aims, options, annealUntil, modelValue, settle);
  plan.attempts = searched.attempts;
  plan.doors = std::move(searched.doors);

  const auto exactValue = [&](const std::vector<uint8_t>& doors, Figures& figures) {
    figures = FiguresOfBlock(ExactReplay(block, doors));
    return Score(objective, figures);
  };
  plan.value = exactValue(plan.doors, plan.figures);

  // Where the exact step parts from the forecast, the rest of the run is
  // planned again from the exact state there; the better plan stays.
  if (depth < 8) {
    if (const std::optional<Divergence> parted = FirstDivergence(block, model, plan.doors)) {
      SearchOptions rest = options;
      rest.progress = {};
      const Clock::time_point repairDeadline =
          std::max(deadline, Clock::now() + std::chrono::milliseconds(200));
      const Plan repaired = Planned(parted->state, objective, rest, repairDeadline, depth + 1);
      std::vector<uint8_t> doors(plan.doors.begin(), plan.doors.begin() + parted->step);
      doors.insert(doors.end(), repaired.doors.begin(), repaired.doors.end());
      Figures figures;
      const double value = exactValue(doors, figures);
      plan.repairs += 1 + repaired.repairs;
      plan.attempts += repaired.attempts;
      if (value >= plan.value) {
        plan.doors = std::move(doors);
        plan.value = value;
        plan.figures = figures;
      }
    }
  }
  plan.boundReached = plan.value >= plan.bound;
  plan.proven = plan.boundReached;
  if (!plan.proven && depth == 0 && HaveExactSolver()) {
    std::optional<ExactResult> exact = std::move(early);
    const bool settled = exact && !exact->doors.empty() && exact->bound <= plan.bound;
    if (!settled) exact = SolveExactly(block, model, objective, plan.value, options, deadline);
    if (exact) {
      Figures figures;
      const double value = exact->doors.empty() ? plan.value : exactValue(exact->doors, figures);
      if (value > plan.value) {
        plan.doors = exact->doors;
        plan.value = value;
        plan.figures = figures;
      }
      plan.bound = std::min(plan.bound, std::max(exact->bound, plan.value));
      plan.proven = plan.value >= plan.bound;
    }
  }
  plan.seconds = SecondsSince(start);
  return plan;
}

}  // namespace

Plan PlanRun(const TStatusBlock& block, Objective objective, const SearchOptions& options) {
  const auto budget = std::chrono::duration<double>(std::max(0.0, options.budgetSeconds));
  return Planned(block, objective, options,
                 Clock::now() + std::chrono::duration_cast<Clock::duration>(budget), 0);
}

}  // namespace demon::planner
