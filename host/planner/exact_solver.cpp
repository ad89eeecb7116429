// The doors as a SAT instance with XOR clauses (sat_solver.h). For the step
// with meetings in G groups of least doors, variable "group g passes"
// implies "group g - 1 passes": the door is a threshold. An
// atom's passes XOR a slack variable equal the parity it needs to end on its
// target side, and a slack set true lets it end off target; a counter over
// the slacks, built once, caps how many are set by an assumption on each
// question, so that the solver keeps what it learnt from one to the next.
#include <algorithm>
#include <thread>

#include "host/planner/bounds.h"
#include "host/planner/exact_solver.h"
#include "host/planner/sat_solver.h"

namespace demon::planner {
namespace {

using Lit = SatLiteral;

// A solver may clear its interrupt flag as each solve() begins, so a flag
// set once, between two questions, would be lost and that question would
// run to its end. The watch sets it again every few milliseconds for as
// long as the budget is over. Without threads the solver polls the budget
// itself (SatSolver's `poll`).
class Watch {
 public:
  Watch(const Budget& budget, std::atomic<bool>& interrupt) {
    if (!HaveThreads) return;
    thread_ = std::thread([this, budget, &interrupt] {
      while (!done_.load()) {
        if (budget.Over()) interrupt = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~Watch() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

struct Encoding {
  std::vector<int32_t> stepOf;                       // movement of each active step
  std::vector<std::vector<uint8_t>> groupDoors;      // per active step, the groups' least doors
  std::vector<std::vector<unsigned>> groupVariable;  // per active step, each group's variable
  std::vector<unsigned> slack;                       // per atom that can move, its slack
  // moreThan[j]: more than j slacks are true (implied, for j below the
  // counter's width); assuming it false caps the slacks at j.
  std::vector<unsigned> moreThan;
};

// Builds the instance in which the atoms that doors can move end on the
// sides `target` unless their slack is set, with a counter of the slacks up
// to `counterWidth`. False when the budget ran out first.
bool Encode(SatSolver& solver, const EventModel& model, const std::array<bool, AtomCount>& target,
            int counterWidth, const Budget& budget, Encoding& encoding) {
  const auto fresh = [&] { return solver.NewVariable(); };
  std::vector<std::vector<unsigned>> passesOf(AtomCount);
  for (std::size_t step = 0; step < model.steps.size(); ++step) {
    if ((step & 63) == 0 && budget.Over()) return false;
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
  for (int i = 0; i < AtomCount; ++i) {
    auto& passes = passesOf[static_cast<std::size_t>(i)];
    if (passes.empty() || model.endsOnPartition[i]) continue;
    const unsigned slack = fresh();
    encoding.slack.push_back(slack);
    passes.push_back(slack);
    // Ends right = closed side XOR the passes' parity; with the slack off
    // that must be the target.
    solver.AddXor(passes, model.endsRightClosed[i] != target[i]);
  }
  // A sequential counter: count[j] after slack i says that more than j of
  // the slacks up to i are true. Only the implications towards "more" are
  // needed: a cap assumes the last row's count[j] false.
  const std::size_t n = encoding.slack.size();
  const std::size_t k =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(counterWidth, 0)), n);
  if (k == 0) return true;
  std::vector<unsigned> previous;
  for (std::size_t i = 0; i < n; ++i) {
    if ((i & 31) == 0 && budget.Over()) return false;
    std::vector<unsigned> count(k);
    for (unsigned& v : count) v = fresh();
    const Lit x{encoding.slack[i], false};
    solver.AddClause({~x, Lit{count[0], false}});
    if (i == 0) {
      for (std::size_t j = 1; j < k; ++j) solver.AddClause({Lit{count[j], true}});
    } else {
      for (std::size_t j = 0; j < k; ++j)
        solver.AddClause({Lit{previous[j], true}, Lit{count[j], false}});
      for (std::size_t j = 1; j < k; ++j)
        solver.AddClause({~x, Lit{previous[j - 1], true}, Lit{count[j], false}});
    }
    previous = std::move(count);
  }
  encoding.moreThan = std::move(previous);
  return true;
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

// Pressure: each atom off target costs 2 of R - L. The solver is asked for
// one fewer atom off target than the best plan has, until it says no: then
// that plan is the best there is.
std::optional<ExactResult> SolvePressure(const EventModel& model, double reached, uint32_t seed,
                                         const Budget& budget) {
  std::array<bool, AtomCount> target{};
  const double bound = AimBound(model, Aim::Pressure, &target);
  ExactResult result;
  result.bound = bound;
  int off = static_cast<int>((bound - reached) / 2.0 + 0.5) - 1;
  if (off < 0) return result;
  std::atomic<bool> interrupt{false};
  SatSolver solver(interrupt, seed, &budget);
  const Watch watch(budget, interrupt);
  Encoding encoding;
  if (!Encode(solver, model, target, off + 1, budget, encoding)) return std::nullopt;
  bool settled = false;
  while (off >= 0 && !budget.Over()) {
    std::vector<Lit> cap;
    if (static_cast<std::size_t>(off) < encoding.moreThan.size())
      cap.push_back(Lit{encoding.moreThan[static_cast<std::size_t>(off)], true});
    const SatAnswer answer = solver.Solve(cap);
    if (answer == SatAnswer::Unknown) break;
    if (answer == SatAnswer::No) {
      result.bound = bound - 2.0 * (off + 1);
      settled = true;
      break;
    }
    // A better plan: count how far off it still is and ask for better. The
    // count never goes up, so the questions end even if the counter were wrong.
    result.doors = DoorsOf(encoding, model, solver);
    const std::array<bool, AtomCount> sides = ModelSides(model, result.doors);
    int misses = 0;
    for (int i = 0; i < AtomCount; ++i) misses += sides[i] != target[i] ? 1 : 0;
    off = std::min(off, misses) - 1;
    if (off < 0) settled = true;
  }
  if (!settled && result.doors.empty()) return std::nullopt;
  return result;
}

// The temperature goals ask about whole assignments of sides, so the
// instance keeps one variable per atom for its final side, and a question is
// a set of assumptions on those. A "no" comes with the atoms whose asked
// sides conflict (a core): at least one of them must end elsewhere.
class SideSolver {
 public:
  SideSolver(std::atomic<bool>& interrupt, uint32_t seed, const Budget& budget)
      : solver_(interrupt, seed, &budget) {}

  bool Build(const EventModel& model, const Budget& budget) {
    std::array<bool, AtomCount> none{};
    if (!Encode(solver_, model, none, 0, budget, encoding_)) return false;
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
    return true;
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

// The best assignment of sides that no core forbids, branch by branch: each
// node holds some atoms on given sides, and its value is the best any
// assignment with those holds can reach (bounds.h), so the node on top
// bounds everything not yet ruled out. The first one the solver can reach
// is the optimum; where the node on top is no better than the plan
// `reached`, that plan is.
std::optional<ExactResult> SolveHotSide(const EventModel& model, Aim aim, double reached,
                                        uint32_t seed, const Budget& budget) {
  std::atomic<bool> interrupt{false};
  const Watch watch(budget, interrupt);
  SideSolver solver(interrupt, seed, budget);
  if (!solver.Build(model, budget)) return std::nullopt;
  struct Node {
    double value;
    std::array<int8_t, AtomCount> held;
    std::array<bool, AtomCount> sides;
  };
  // Valued by the per-atom bound under the holds: the grouped one is
  // tighter, but its knapsack costs more than the nodes it saves.
  const auto node = [&](const std::array<int8_t, AtomCount>& held) {
    Node n{0.0, held, {}};
    n.value = AimBound(model, aim, &n.sides, &held);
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

  ExactResult result;
  bool bounded = false;
  for (int rounds = 0; !open.empty(); ++rounds) {
    std::pop_heap(open.begin(), open.end(), lower);
    Node top = std::move(open.back());
    open.pop_back();
    result.bound = std::max(top.value, reached);
    bounded = true;
    if (top.value <= reached || budget.Over() || rounds > 20000) return result;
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
          // A branch left unpushed would lose a part of the space, so
          // running out of time here gives the bound of the node taken.
          if (budget.Over()) return result;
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
    const SatAnswer answer = solver.Ask(top.sides, core);
    if (answer == SatAnswer::Unknown) return result;
    if (answer == SatAnswer::Yes) {
      result.doors = solver.Doors(model);
      result.bound = std::max(top.value, reached);
      return result;
    }
    if (core.empty()) return std::nullopt;  // nothing reachable at all: leave it to annealing
    std::vector<std::pair<int, bool>> forbidden;
    for (int atom : core) forbidden.emplace_back(atom, top.sides[atom]);
    cores.push_back(std::move(forbidden));
    open.push_back(std::move(top));
    std::push_heap(open.begin(), open.end(), lower);
  }
  return bounded ? std::optional(result) : std::nullopt;
}

}  // namespace

bool HaveExactSolver() { return true; }

TargetAnswer ReachTarget(const EventModel& model, const std::array<bool, AtomCount>& target,
                         uint32_t seed, const Budget& budget) {
  TargetAnswer answer;
  if (budget.Over()) return answer;
  std::atomic<bool> interrupt{false};
  const Watch watch(budget, interrupt);
  SideSolver solver(interrupt, seed, budget);
  if (!solver.Build(model, budget)) return answer;
  std::vector<int> core;
  const SatAnswer reached = solver.Ask(target, core);
  if (reached == SatAnswer::Yes) {
    answer.reach = Reach::Yes;
    answer.doors = solver.Doors(model);
  } else if (reached == SatAnswer::No) {
    answer.reach = Reach::No;
  }
  return answer;
}

std::optional<ExactResult> SolveExactly(const EventModel& model, Aim aim, double reached,
                                        uint32_t seed, const Budget& budget) {
  if (budget.Over()) return std::nullopt;
  if (aim == Aim::Pressure) return SolvePressure(model, reached, seed, budget);
  return SolveHotSide(model, aim, reached, seed, budget);
}

}  // namespace demon::planner
