// The doors as a SAT instance with XOR clauses (sat_solver.h). For the step
// with meetings in G groups of least doors, variable "group g passes"
// implies "group g - 1 passes": the door is a threshold. An
// atom's passes XOR a slack variable equal the parity it needs to end on its
// target side, and a slack set true lets it end off target; a counter caps
// the number of slacks set.
#include <algorithm>
#include <thread>

#include "host/planner/exact_solver.h"
#include "host/planner/sat_solver.h"
#include "host/policies/crossing_forecast.h"

namespace demon::planner {
namespace {

using Lit = SatLiteral;

struct Encoding {
  std::vector<int32_t> stepOf;                       // movement of each active step
  std::vector<std::vector<uint8_t>> groupDoors;      // per active step, the groups' least doors
  std::vector<std::vector<unsigned>> groupVariable;  // per active step, each group's variable
  std::vector<unsigned> slack;                       // per atom that can move, its slack
};

// Builds the instance in which at most `offTarget` atoms that doors can move
// end off the side `right`.
Encoding Encode(SatSolver& solver, const EventModel& model,
                const std::array<bool, AtomCount>& target, int offTarget) {
  Encoding encoding;
  const auto fresh = [&] { return solver.NewVariable(); };
  std::vector<std::vector<unsigned>> passesOf(AtomCount);
  for (std::size_t step = 0; step < model.steps.size(); ++step) {
    const auto& meetings = model.steps[step].meetings;
    if (meetings.empty()) continue;
    encoding.stepOf.push_back(static_cast<int32_t>(step));
    std::vector<uint8_t>& doors = encoding.groupDoors.emplace_back();
    std::vector<unsigned>& groups = encoding.groupVariable.emplace_back();
    for (const Meeting& meeting : meetings) {
      if (doors.empty() || doors.back() != meeting.leastDoor) {
        doors.push_back(meeting.leastDoor);
        groups.push_back(fresh());
        // A door that lets this group through lets the narrower ones through.
        if (groups.size() > 1)
          solver.AddClause({Lit{groups.back(), true}, Lit{groups[groups.size() - 2], false}});
      }
      passesOf[static_cast<std::size_t>(meeting.atom)].push_back(groups.back());
    }
  }
  std::vector<unsigned> slacks;
  for (int i = 0; i < AtomCount; ++i) {
    auto& passes = passesOf[static_cast<std::size_t>(i)];
    if (passes.empty() || model.endsOnPartition[i]) continue;
    const unsigned slack = fresh();
    slacks.push_back(slack);
    passes.push_back(slack);
    // Ends right = closed side XOR the passes' parity; with the slack off
    // that must be the target.
    solver.AddXor(passes, model.endsRightClosed[i] != target[i]);
  }
  encoding.slack = slacks;
  // At most offTarget slacks true: a sequential counter, where s[i][j]
  // says that j + 1 of the first i + 1 slacks are true.
  const std::size_t n = slacks.size();
  const int k = offTarget;
  if (k <= 0) {
    for (unsigned s : slacks) solver.AddClause({Lit{s, true}});
    return encoding;
  }
  if (n <= static_cast<std::size_t>(k)) return encoding;
  std::vector<std::vector<unsigned>> count(n, std::vector<unsigned>(static_cast<std::size_t>(k)));
  for (auto& row : count)
    for (unsigned& v : row) v = fresh();
  for (std::size_t i = 0; i < n; ++i) {
    const Lit x{slacks[i], false};
    solver.AddClause({~x, Lit{count[i][0], false}});
    if (i == 0) {
      for (int j = 1; j < k; ++j) solver.AddClause({Lit{count[0][j], true}});
      continue;
    }
    for (int j = 0; j < k; ++j)
      solver.AddClause({Lit{count[i - 1][j], true}, Lit{count[i][j], false}});
    for (int j = 1; j < k; ++j)
      solver.AddClause({~x, Lit{count[i - 1][j - 1], true}, Lit{count[i][j], false}});
    solver.AddClause({~x, Lit{count[i - 1][k - 1], true}});
  }
  return encoding;
}

std::vector<uint8_t> DoorsOf(const Encoding& encoding, const EventModel& model,
                             const SatSolver& solver) {
  std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
  for (std::size_t a = 0; a < encoding.stepOf.size(); ++a) {
    uint8_t door = 0;
    for (std::size_t g = 0; g < encoding.groupVariable[a].size(); ++g)
      if (solver.Value(encoding.groupVariable[a][g])) door = encoding.groupDoors[a][g];
    doors[static_cast<std::size_t>(encoding.stepOf[a])] = door;
  }
  return doors;
}

// Asks whether at most offTarget atoms need be off target. Undef when the
// deadline or a stop came first.
SatAnswer Ask(const EventModel& model, const std::array<bool, AtomCount>& target, int offTarget,
              const SearchOptions& options, std::chrono::steady_clock::time_point deadline,
              std::vector<uint8_t>& doors) {
  std::atomic<bool> interrupt{false};
  std::atomic<bool> done{false};
  SatSolver solver(interrupt, static_cast<uint32_t>(options.seed));
  const Encoding encoding = Encode(solver, model, target, offTarget);
  std::thread watch([&] {
    while (!done.load()) {
      if (std::chrono::steady_clock::now() >= deadline || (options.stop && options.stop->load())) {
        interrupt = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const SatAnswer answer = solver.Solve();
  done = true;
  watch.join();
  if (answer == SatAnswer::Yes) doors = DoorsOf(encoding, model, solver);
  return answer;
}

// The temperature goals ask about whole assignments of sides, so the
// instance keeps one variable per atom for its final side, and a question is
// a set of assumptions on those. A "no" comes with the atoms whose asked
// sides conflict (a core): at least one of them must end elsewhere.
class SideSolver {
 public:
  SideSolver(const EventModel& model, std::atomic<bool>& interrupt, uint32_t seed)
      : solver_(interrupt, seed) {
    std::array<bool, AtomCount> none{};
    encoding_ = Encode(solver_, model, none, AtomCount);
    // With every target left and no cap, an atom's slack is true exactly
    // when the atom ends right: its side. Encode made one for each atom
    // that meets the partition with a door that passes, in atom order.
    std::array<bool, AtomCount> meets{};
    for (const StepMeetings& step : model.steps)
      for (const Meeting& meeting : step.meetings)
        meets[static_cast<std::size_t>(meeting.atom)] = true;
    std::size_t k = 0;
    for (int i = 0; i < AtomCount; ++i) {
      side_[static_cast<std::size_t>(i)] = -1;
      if (meets[static_cast<std::size_t>(i)] && !model.endsOnPartition[i])
        side_[static_cast<std::size_t>(i)] = static_cast<int64_t>(encoding_.slack[k++]);
    }
  }

  // Whether the movable atoms can all end on `sides`; on "no", `core`
  // receives the atoms whose sides conflict.
  SatAnswer Ask(const std::array<bool, AtomCount>& sides, std::vector<int>& core) {
    std::vector<Lit> assumptions;
    for (int i = 0; i < AtomCount; ++i) {
      const int64_t v = side_[static_cast<std::size_t>(i)];
      if (v < 0) continue;
      assumptions.push_back(Lit{static_cast<unsigned>(v), !sides[i]});
    }
    const SatAnswer answer = solver_.Solve(assumptions);
    core.clear();
    if (answer == SatAnswer::No) {
      for (const unsigned variable : solver_.Conflict())
        for (int i = 0; i < AtomCount; ++i)
          if (side_[static_cast<std::size_t>(i)] == static_cast<int64_t>(variable))
            core.push_back(i);
    }
    return answer;
  }

  std::vector<uint8_t> Doors(const EventModel& model) const {
    return DoorsOf(encoding_, model, solver_);
  }

 private:
  SatSolver solver_;
  Encoding encoding_;
  std::array<int64_t, AtomCount> side_{};
};

struct SideResult {
  std::vector<uint8_t> doors;  // the best plan, when one was proven
  double value = -1e300;
  double bound = 0.0;  // a proven bound of the side's value
};

// The best assignment of sides that no core forbids, branch by branch: each
// node holds some atoms on given sides, and its value is the best any
// assignment with those holds can reach (HotSideBound), so the node on top
// bounds everything not yet ruled out. The first one the solver can reach
// is the optimum.
std::optional<SideResult> SolveHotSide(const EventModel& model, bool rightHot,
                                       const SearchOptions& options,
                                       std::chrono::steady_clock::time_point deadline) {
  // The solver sets the flag it is given itself when it ends a search, so
  // the end of the time has a flag of its own, and the solver's is cleared
  // before each question.
  std::atomic<bool> interrupt{false};
  std::atomic<bool> timeUp{false};
  std::atomic<bool> done{false};
  std::thread watch([&] {
    while (!done.load()) {
      if (std::chrono::steady_clock::now() >= deadline || (options.stop && options.stop->load())) {
        timeUp = true;
        interrupt = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  struct Stop {
    std::atomic<bool>& done;
    std::thread& watch;
    ~Stop() {
      done = true;
      watch.join();
    }
  } stop{done, watch};

  SideSolver solver(model, interrupt, static_cast<uint32_t>(options.seed));
  struct Node {
    double value;
    std::array<int8_t, AtomCount> held;
    std::array<bool, AtomCount> sides;
  };
  const auto node = [&](const std::array<int8_t, AtomCount>& held) {
    Node n{0.0, held, {}};
    n.value = HotSideBound(model, rightHot, &n.sides, &held);
    return n;
  };
  const auto lower = [](const Node& a, const Node& b) { return a.value < b.value; };
  std::vector<Node> open;
  std::array<int8_t, AtomCount> start;
  start.fill(-1);
  // An atom that ends exactly on the partition counts as left whatever passed.
  for (int i = 0; i < AtomCount; ++i)
    if (model.endsOnPartition[i]) start[i] = 0;
  open.push_back(node(start));
  std::vector<std::vector<std::pair<int, bool>>> cores;  // atoms and the sides not all reachable

  SideResult result;
  for (int rounds = 0; !open.empty(); ++rounds) {
    std::pop_heap(open.begin(), open.end(), lower);
    Node top = std::move(open.back());
    open.pop_back();
    result.bound = top.value;
    if (timeUp.load() || rounds > 20000)
      return result.bound > -1e299 ? std::optional(result) : std::nullopt;
    // A core the assignment runs into: branch on which of its atoms ends
    // elsewhere, holding the ones before it where the core has them.
    const std::vector<std::pair<int, bool>>* broken = nullptr;
    for (const auto& core : cores) {
      bool all = true;
      for (const auto& [atom, side] : core) all = all && top.sides[atom] == side;
      if (all) {
        broken = &core;
        break;
      }
    }
    if (broken) {
      std::array<int8_t, AtomCount> held = top.held;
      for (const auto& [atom, side] : *broken) {
        const int8_t other = side ? 0 : 1;
        if (held[atom] < 0) {
          std::array<int8_t, AtomCount> branch = held;
          branch[atom] = other;
          open.push_back(node(branch));
          std::push_heap(open.begin(), open.end(), lower);
        }
        if (held[atom] == other) break;  // the core cannot bind past here
        held[atom] = side ? 1 : 0;
      }
      continue;
    }
    std::vector<int> core;
    interrupt = false;
    if (timeUp.load()) return result;
    const SatAnswer answer = solver.Ask(top.sides, core);
    if (answer == SatAnswer::Unknown) return result;
    if (answer == SatAnswer::Yes) {
      result.doors = solver.Doors(model);
      result.value = top.value;
      return result;
    }
    if (core.empty()) return std::nullopt;  // nothing reachable at all: leave it to annealing
    std::vector<std::pair<int, bool>> forbidden;
    for (int atom : core) forbidden.emplace_back(atom, top.sides[atom]);
    cores.push_back(std::move(forbidden));
    open.push_back(std::move(top));
    std::push_heap(open.begin(), open.end(), lower);
  }
  return std::nullopt;
}

}  // namespace

bool HaveExactSolver() { return true; }

std::optional<ExactResult> SolveExactly(const TStatusBlock&, const EventModel& model,
                                        Objective objective, double reached,
                                        const SearchOptions& options,
                                        std::chrono::steady_clock::time_point deadline) {
  std::array<bool, AtomCount> target{};
  const double bound = UpperBound(model, objective, &target);
  ExactResult result;
  result.bound = bound;
  if (objective == Objective::Pressure) {
    // Each atom off target costs 2 of R - L. Ask for one fewer than the best
    // plan has until the solver says no: then that plan is the best there is.
    int off = static_cast<int>((bound - reached) / 2.0 + 0.5) - 1;
    bool settled = false;
    while (off >= 0) {
      std::vector<uint8_t> doors;
      const SatAnswer answer = Ask(model, target, off, options, deadline, doors);
      if (answer == SatAnswer::Unknown) break;
      if (answer == SatAnswer::No) {
        result.bound = bound - 2.0 * (off + 1);
        settled = true;
        break;
      }
      // A better plan: count how far off it still is and ask for better.
      result.doors = doors;
      const std::array<bool, AtomCount> sides = ModelSides(model, doors);
      int misses = 0;
      for (int i = 0; i < AtomCount; ++i) misses += sides[i] != target[i] ? 1 : 0;
      result.bound = bound;
      off = misses - 1;
      if (off < 0) settled = true;
    }
    if (!settled && result.doors.empty()) return std::nullopt;
    return result;
  }
  // For the temperatures, each hot side is searched on its own; the report
  // takes the better, and gives each side half the time, the side with the
  // higher bound first.
  if (objective == Objective::Temperature) {
    std::optional<SideResult> right = SolveHotSide(model, true, options, deadline);
    if (!right) return std::nullopt;
    result.doors = right->doors;
    result.bound = right->bound;
    return result;
  }
  const bool rightFirst = HotSideBound(model, true) >= HotSideBound(model, false);
  const auto now = std::chrono::steady_clock::now();
  const auto half = now + (std::max(deadline, now) - now) / 2;
  std::optional<SideResult> first = SolveHotSide(model, rightFirst, options, half);
  std::optional<SideResult> second = SolveHotSide(model, !rightFirst, options, deadline);
  if (!first || !second) return std::nullopt;
  result.bound = std::max(first->bound, second->bound);
  const SideResult& better = first->value >= second->value ? *first : *second;
  result.doors =
      better.doors.empty() ? (first->doors.empty() ? second->doors : first->doors) : better.doors;
  return result;
}

}  // namespace demon::planner
