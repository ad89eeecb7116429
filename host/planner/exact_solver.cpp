// The doors as a SAT instance with XOR clauses (sat_solver.h). For the step
// with meetings in G groups of least doors, variable "group g passes"
// implies "group g - 1 passes": the door is a threshold. An atom's passes
// XOR a side variable equal the parity that ends it right: the side
// variable is the atom's final side, and a question is a set of
// assumptions on those, so that the solver keeps what it learnt from one
// question to the next.
#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <thread>

#include "host/planner/bounds.h"
#include "host/planner/exact_solver.h"
#include "host/planner/sat_solver.h"

namespace demon::planner {
namespace {

using Lit = SatLiteral;

// The large-neighbourhood search's windows: this many steps with meetings
// at first (a window is solved in a few milliseconds late in a run), and
// the fewest they shrink to where they keep running out of time.
constexpr std::size_t WindowSteps = 40;
constexpr std::size_t FewestWindowSteps = 8;

// A small generator whose sequence is ours to fix (splitmix64), so that
// the windows come in the same order on every system.
class Sequence {
 public:
  explicit Sequence(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Below(std::size_t n) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(((z >> 32) * static_cast<uint64_t>(n)) >> 32);
  }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t k = items.size(); k > 1; --k) std::swap(items[k - 1], items[Below(k)]);
  }

 private:
  uint64_t state_;
};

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
  std::vector<unsigned> side;                        // per atom that can move, its final side
};

// Builds the instance, with a side variable for each atom that a door can
// move, in atom order. False when the budget ran out first.
bool Encode(SatSolver& solver, const EventModel& model, const Budget& budget, Encoding& encoding) {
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
    const unsigned side = fresh();
    encoding.side.push_back(side);
    passes.push_back(side);
    // Ends right = closed side XOR the passes' parity, so the passes XOR
    // the side are odd exactly when it ends right shut.
    solver.AddXor(passes, model.endsRightClosed[i]);
  }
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

// The goals ask about whole assignments of sides, so the instance keeps
// one variable per atom for its final side, and a question is a set of
// assumptions on those. A "no" comes with the atoms whose asked
// sides conflict (a core): at least one of them must end elsewhere.
class SideSolver {
 public:
  SideSolver(std::atomic<bool>& interrupt, uint32_t seed, const Budget& budget)
      : solver_(interrupt, seed, &budget) {}

  bool Build(const EventModel& model, const Budget& budget) {
    if (!Encode(solver_, model, budget, encoding_)) return false;
    // Encode made a side for each atom that meets the partition with a
    // door that passes and does not end on it, in atom order.
    std::array<bool, AtomCount> meets{};
    for (const StepMeetings& step : model.steps)
      for (const Meeting& meeting : step.meetings)
        meets[static_cast<std::size_t>(meeting.atom)] = true;
    std::size_t k = 0;
    for (int i = 0; i < AtomCount; ++i) {
      side_[static_cast<std::size_t>(i)] = -1;
      if (meets[static_cast<std::size_t>(i)] && !model.endsOnPartition[i]) {
        const unsigned variable = encoding_.side[k++];
        side_[static_cast<std::size_t>(i)] = static_cast<int64_t>(variable);
        if (atomOf_.size() <= variable) atomOf_.resize(variable + 1, -1);
        atomOf_[variable] = i;
      }
    }
    return true;
  }

  // Whether the movable atoms can all end on `sides`; on "no", `core`
  // receives the atoms whose sides conflict.
  SatAnswer Ask(const std::array<bool, AtomCount>& sides, std::vector<int>& core) {
    std::vector<int> atoms;
    for (int i = 0; i < AtomCount; ++i)
      if (side_[static_cast<std::size_t>(i)] >= 0) atoms.push_back(i);
    return AskAbout(atoms, sides, core);
  }

  std::vector<uint8_t> Doors(const EventModel& model) const {
    return DoorsOf(encoding_, model, solver_);
  }

  // Whether `atoms` can all end on `sides`; on "no", the conflict's atoms.
  SatAnswer AskAbout(const std::vector<int>& atoms, const std::array<bool, AtomCount>& sides,
                     std::vector<int>& core) {
    std::vector<Lit> assumptions;
    for (const int i : atoms)
      assumptions.push_back(
          Lit{static_cast<unsigned>(side_[static_cast<std::size_t>(i)]), !sides[i]});
    const SatAnswer answer = solver_.Solve(assumptions);
    core.clear();
    if (answer == SatAnswer::No) {
      for (const unsigned variable : solver_.Conflict()) {
        const int atom = atomOf_[variable];
        if (atom >= 0) core.push_back(atom);
      }
      std::sort(core.begin(), core.end());
    }
    return answer;
  }

 private:
  SatSolver solver_;
  Encoding encoding_;
  std::vector<int> atomOf_;
  std::array<int64_t, AtomCount> side_{};
};

// About what each atom costs a hot side off its side in `sides`: how far
// its speed is from the one at which either chamber serves alike, which
// lies between the two chambers' means.
std::array<double, AtomCount> CostsOff(const EventModel& model, Aim aim,
                                       const std::array<bool, AtomCount>& sides) {
  const bool rightHot = aim == Aim::RightHot;
  double hotSum = 0.0;
  double coldSum = 0.0;
  int hot = 0;
  for (int i = 0; i < AtomCount; ++i) {
    const bool isHot = sides[i] == rightHot;
    (isHot ? hotSum : coldSum) += model.speed[i];
    hot += isHot ? 1 : 0;
  }
  const int cold = AtomCount - hot;
  const double hotMean = hot > 0 ? hotSum / hot : 0.0;
  const double coldMean = cold > 0 ? coldSum / cold : 0.0;
  const double even = (hotMean * cold + coldMean * hot) / AtomCount;
  std::array<double, AtomCount> cost{};
  for (int i = 0; i < AtomCount; ++i) cost[i] = std::fabs(model.speed[i] - even);
  return cost;
}

// The best assignment of sides that no core forbids, branch by branch: each
// node holds some atoms on given sides, and its value is the best any
// assignment with those holds can reach (bounds.h), so the node on top
// bounds everything not yet ruled out. The first one the solver can reach
// is the optimum; where the node on top is no better than the plan
// `reached`, that plan is.
//
// `coupled`, where given, is a coupled relaxation (bounds.h) whose prices
// were tightened: a bound of every plan, so of every branch, and under a
// branch's holds, at the same prices, of every plan that keeps them. A
// branch is valued by the lower of the two relaxations; its sides are the
// grouped one's, whose figure is at most the coupled bound wherever they
// can be reached.
std::optional<ExactResult> SolveBySides(const EventModel& model, Aim aim, double reached,
                                        uint32_t seed, const Budget& budget,
                                        const GroupedRelaxation* coupled = nullptr) {
  const double cap = coupled ? coupled->CoupledBound() : std::numeric_limits<double>::infinity();
  if (cap <= reached) return ExactResult{{}, reached, true};
  std::atomic<bool> interrupt{false};
  const Watch watch(budget, interrupt);
  SideSolver solver(interrupt, seed, budget);
  if (!solver.Build(model, budget)) return std::nullopt;
  // A branch: the atoms it holds (atom x 2 + side), the value of the
  // relaxation under those holds, and the sides that reach it. A branch is
  // pushed with its parent's value, which bounds it too, and valued only
  // when it comes to the top: most branches of a long core never do.
  struct Node {
    double value;
    bool valued;
    std::vector<int16_t> holds;
    std::bitset<AtomCount> sides;
  };
  std::array<int8_t, AtomCount> start;
  start.fill(-1);
  // An atom that ends exactly on the partition counts as left whatever passed.
  for (int i = 0; i < AtomCount; ++i)
    if (model.endsOnPartition[i]) start[i] = 0;
  const auto heldOf = [&](const Node& n) {
    std::array<int8_t, AtomCount> held = start;
    for (const int16_t h : n.holds) held[h / 2] = static_cast<int8_t>(h % 2);
    return held;
  };
  // Valued by the grouped relaxation under the holds, as the library's
  // figure of the sides it finds, and asked for those sides: late in a run
  // they already respect every conflict among the atoms that one step's
  // door decides, which other sides would have to learn core by core. (In
  // exact sums it is never above the per-atom bound: its choices are a
  // part of that bound's.)
  const GroupedRelaxation grouped(model, aim);
  const auto value = [&](Node& n) {
    const std::array<int8_t, AtomCount> held = heldOf(n);
    std::array<bool, AtomCount> sides{};
    const double relaxed = grouped.Solve(&held, &sides);
    n.value = relaxed < -1e299 ? relaxed : AimScore(aim, FiguresOfSides(model, sides));
    if (coupled && n.value > -1e299) n.value = std::min(n.value, coupled->CoupledBound(&held));
    for (int i = 0; i < AtomCount; ++i) n.sides[static_cast<std::size_t>(i)] = sides[i];
    n.valued = true;
  };
  const auto lower = [](const Node& a, const Node& b) { return a.value < b.value; };
  std::vector<Node> open;
  open.push_back(Node{0.0, false, {}, {}});
  value(open.back());
  std::vector<std::vector<std::pair<int, bool>>> cores;  // atoms and the sides not all reachable
  // The open branches' memory: a few hundred bytes each, so at most about
  // 60 MB (the page's module runs in a browser's memory); past that the
  // bound so far stands.
  constexpr std::size_t MostOpen = 200'000;

  ExactResult result;
  bool bounded = false;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), lower);
    Node top = std::move(open.back());
    open.pop_back();
    result.bound = std::max(std::min(top.value, cap), reached);
    result.coupled = cap <= top.value;
    bounded = true;
    if (top.value <= reached || budget.Over() || open.size() > MostOpen) return result;
    if (!top.valued) {
      value(top);
      open.push_back(std::move(top));
      std::push_heap(open.begin(), open.end(), lower);
      continue;
    }
    // A core the assignment runs into: branch on which of its atoms ends
    // elsewhere, holding the ones before it where the core has them.
    const std::vector<std::pair<int, bool>>* broken = nullptr;
    for (const auto& core : cores) {
      bool all = true;
      for (const auto& [atom, side] : core)
        all = all && top.sides[static_cast<std::size_t>(atom)] == side;
      if (all) {
        broken = &core;
        break;
      }
    }
    if (broken) {
      std::array<int8_t, AtomCount> held = heldOf(top);
      std::vector<int16_t> holds = top.holds;
      for (const auto& [atom, side] : *broken) {
        const int8_t other = side ? 0 : 1;
        if (held[atom] < 0) {
          std::vector<int16_t> branch = holds;
          branch.push_back(static_cast<int16_t>(atom * 2 + other));
          open.push_back(Node{top.value, false, std::move(branch), {}});
          std::push_heap(open.begin(), open.end(), lower);
          holds.push_back(static_cast<int16_t>(atom * 2 + (side ? 1 : 0)));
        }
        if (held[atom] == other) break;  // the core cannot bind past here
        held[atom] = side ? 1 : 0;
      }
      continue;
    }
    std::array<bool, AtomCount> sides{};
    for (int i = 0; i < AtomCount; ++i) sides[i] = top.sides[static_cast<std::size_t>(i)];
    std::vector<int> core;
    const SatAnswer answer = solver.Ask(sides, core);
    if (answer == SatAnswer::Unknown) return result;
    if (answer == SatAnswer::Yes) {
      result.doors = solver.Doors(model);
      result.bound = std::max(std::min(top.value, cap), reached);
      return result;
    }
    if (core.empty()) return std::nullopt;  // nothing reachable at all: leave it to annealing
    // The branches of a core hold more of its atoms the later they come,
    // so the atoms that cost most off their asked side go first: their own
    // branches fall far below the top and are seldom valued, while the
    // cheap ones, whose branches are explored, come last with the most holds.
    if (aim != Aim::Pressure) {
      const std::array<double, AtomCount> cost = CostsOff(model, aim, sides);
      std::stable_sort(core.begin(), core.end(), [&](int a, int b) { return cost[a] > cost[b]; });
    }
    std::vector<std::pair<int, bool>> forbidden;
    for (int atom : core) forbidden.emplace_back(atom, sides[atom]);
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
                                        uint32_t seed, const Budget& budget,
                                        const GroupedRelaxation* tightened) {
  if (budget.Over()) return std::nullopt;
  if (!CoupledPays(model, aim)) return SolveBySides(model, aim, reached, seed, budget);
  if (tightened) return SolveBySides(model, aim, reached, seed, budget, tightened);
  // Late in a run the coupled relaxation's prices are tightened first, for
  // its rounds (a second at most): it often proves the first runs' best at
  // once, and otherwise caps the bound. Bounded by its rounds rather than a
  // share of the budget, a proof it gives comes with any budget that holds
  // them.
  GroupedRelaxation coupled(model, aim, true);
  coupled.Tighten(reached, budget, CoupledRounds);
  return SolveBySides(model, aim, reached, seed, budget, &coupled);
}

namespace {

// The window's doors put into the plan: the steps it left open.
std::vector<uint8_t> WithWindow(const std::vector<uint8_t>& doors,
                                const std::vector<uint8_t>& solved, const std::vector<bool>& kept) {
  std::vector<uint8_t> trial = doors;
  for (std::size_t s = 0; s < kept.size(); ++s)
    if (!kept[s]) trial[s] = solved[s];
  return trial;
}

// Where the model's atoms meet the partition, indexed once for all the
// windows of a search: the steps with meetings, and each atom's steps.
struct MeetingSteps {
  explicit MeetingSteps(const EventModel& model) : stepsOf(AtomCount) {
    for (std::size_t s = 0; s < model.steps.size(); ++s) {
      if (!model.steps[s].meetings.empty()) active.push_back(s);
      for (const Meeting& meeting : model.steps[s].meetings)
        stepsOf[static_cast<std::size_t>(meeting.atom)].push_back(s);
    }
  }
  std::vector<std::size_t> active;
  std::vector<std::vector<std::size_t>> stepsOf;
};

// LinkedWindow's steps (exact_solver.h), from the model's index.
std::vector<std::size_t> WindowFrom(const EventModel& model, const MeetingSteps& meetings,
                                    std::size_t seedStep, std::size_t width, uint64_t draw) {
  const std::vector<std::size_t>& active = meetings.active;
  const std::vector<std::vector<std::size_t>>& stepsOf = meetings.stepsOf;
  width = std::min(width, active.size());
  std::vector<std::size_t> window;
  if (seedStep >= model.steps.size() || model.steps[seedStep].meetings.empty()) return window;
  Sequence sequence(draw);
  std::vector<bool> chosen(model.steps.size(), false);
  const auto take = [&](std::size_t s) {
    chosen[s] = true;
    window.push_back(s);
  };
  take(seedStep);
  // Where the seed's atoms link fewer steps than the width, the window goes
  // on from the next steps after the seed.
  std::size_t next = static_cast<std::size_t>(
      std::lower_bound(active.begin(), active.end(), seedStep) - active.begin());
  std::vector<int32_t> met;
  for (std::size_t q = 0; window.size() < width; ++q) {
    if (q == window.size()) {
      while (chosen[active[next]]) next = (next + 1) % active.size();
      take(active[next]);
    }
    met.clear();
    for (const Meeting& meeting : model.steps[window[q]].meetings) met.push_back(meeting.atom);
    sequence.Shuffle(met);
    for (const int32_t atom : met)
      for (const std::size_t s : stepsOf[static_cast<std::size_t>(atom)])
        if (window.size() < width && !chosen[s]) take(s);
  }
  std::sort(window.begin(), window.end());
  return window;
}

}  // namespace

std::vector<std::size_t> LinkedWindow(const EventModel& model, std::size_t seedStep,
                                      std::size_t width, uint64_t draw) {
  return WindowFrom(model, MeetingSteps(model), seedStep, width, draw);
}

// An atom's meetings are a crossing time apart (200 / |VX| steps, often
// more than a hundred), so a window of consecutive steps holds one meeting
// of most of its atoms and keeps their others: late in a run the annealing's
// plans are already the best of every such window. A linked window follows
// the atoms instead: from a seed step, the other steps at which its atoms
// meet the partition, then those of the atoms met there, breadth first.
// The window's model is the whole one with the other steps' doors kept
// (WithDoorsKept): its optimum, under the kept doors, is exactly
// SolveBySides' first reachable branch.
void ImproveByWindows(const EventModel& model, Aim aim, std::vector<uint8_t>& doors, uint32_t seed,
                      Clock::duration windowTime, const Budget& budget) {
  const auto valueOf = [&](const std::vector<uint8_t>& plan) {
    return AimScore(aim, FiguresOfSides(model, ModelSides(model, plan)));
  };
  const MeetingSteps meetings(model);
  const std::vector<std::size_t>& active = meetings.active;
  if (active.empty() || model.movements == 0) return;
  doors.resize(static_cast<std::size_t>(model.calls), 0);
  double value = valueOf(doors);
  Sequence sequence(seed);
  std::size_t width = std::min(WindowSteps, active.size());
  const std::size_t firstWidth = width;
  // Tries since the plan last improved: once every step has seeded a window
  // in vain, the plan is as good as windows of this width make it.
  std::size_t unimproved = 0;
  std::size_t tries = 0;
  std::size_t undecided = 0;  // of the tries at this width, windows that ran out of time
  bool timedOut = false;      // since the plan last improved
  std::vector<std::size_t> order;
  std::vector<bool> kept(model.steps.size());
  while (!budget.Over()) {
    if (unimproved >= active.size()) {
      // Wider windows, up to the whole run, which is the exact solver's own
      // question, as long as every window is decided in its time.
      if (timedOut || width >= active.size()) return;
      width = std::min(active.size(), width + width / 2);
      unimproved = 0;
    }
    if (order.empty()) {
      order = active;
      sequence.Shuffle(order);
    }
    const std::size_t start = order.back();
    order.pop_back();
    std::fill(kept.begin(), kept.end(), true);
    for (const std::size_t s : WindowFrom(model, meetings, start, width, sequence.Below(1u << 31)))
      kept[s] = false;
    const EventModel window = WithDoorsKept(model, doors, kept);
    const std::optional<ExactResult> solved =
        SolveBySides(window, aim, value, seed + static_cast<uint32_t>(start),
                     budget.Until(Clock::now() + windowTime));
    ++unimproved;
    ++tries;
    if (solved && solved->doors.empty() && solved->bound > value) {
      ++undecided;
      timedOut = true;
      // Past the first width a window that runs out of time ends the search.
      if (width > firstWidth) return;
    }
    if (solved && !solved->doors.empty()) {
      std::vector<uint8_t> trial = WithWindow(doors, solved->doors, kept);
      const double found = valueOf(trial);
      if (found > value) {
        value = found;
        doors = std::move(trial);
        unimproved = 0;
        timedOut = false;
      }
    }
    // Where windows keep running out of their time, narrower ones.
    if (tries == 32) {
      if (undecided * 4 > tries && width > FewestWindowSteps)
        width = std::max(FewestWindowSteps, width * 3 / 4);
      tries = 0;
      undecided = 0;
    }
  }
}

}  // namespace demon::planner
