// The doors as a SAT instance for CryptoMiniSat, which takes XOR clauses as
// they are. For the step with meetings in G groups of least doors, variable
// "group g passes" implies "group g - 1 passes": the door is a threshold. An
// atom's passes XOR a slack variable equal the parity it needs to end on its
// target side, and a slack set true lets it end off target; a counter caps
// the number of slacks set.
#include <cryptominisat5/cryptominisat.h>

#include <thread>

#include "host/policies/crossing_forecast.h"
#include "host/policies/planner_exact_solver.h"

namespace demon::planner {
namespace {

using CMSat::Lit;

struct Encoding {
  std::vector<int32_t> stepOf;                       // movement of each active step
  std::vector<std::vector<uint8_t>> groupDoors;      // per active step, the groups' least doors
  std::vector<std::vector<unsigned>> groupVariable;  // per active step, each group's variable
  std::vector<unsigned> slack;                       // per atom that can move, its slack
};

// Builds the instance in which at most `offTarget` atoms that doors can move
// end off the side `right`.
Encoding Encode(CMSat::SATSolver& solver, const EventModel& model,
                const std::array<bool, AtomCount>& target, int offTarget) {
  Encoding encoding;
  unsigned variables = 0;
  const auto fresh = [&] {
    solver.new_var();
    return variables++;
  };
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
          solver.add_clause({Lit(groups.back(), true), Lit(groups[groups.size() - 2], false)});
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
    solver.add_xor_clause(passes, model.endsRightClosed[i] != target[i]);
  }
  encoding.slack = slacks;
  // At most offTarget slacks true: a sequential counter, where s[i][j]
  // says that j + 1 of the first i + 1 slacks are true.
  const std::size_t n = slacks.size();
  const int k = offTarget;
  if (k <= 0) {
    for (unsigned s : slacks) solver.add_clause({Lit(s, true)});
    return encoding;
  }
  if (n <= static_cast<std::size_t>(k)) return encoding;
  std::vector<std::vector<unsigned>> count(n, std::vector<unsigned>(static_cast<std::size_t>(k)));
  for (auto& row : count)
    for (unsigned& v : row) v = fresh();
  for (std::size_t i = 0; i < n; ++i) {
    const Lit x(slacks[i], false);
    solver.add_clause({~x, Lit(count[i][0], false)});
    if (i == 0) {
      for (int j = 1; j < k; ++j) solver.add_clause({Lit(count[0][j], true)});
      continue;
    }
    for (int j = 0; j < k; ++j)
      solver.add_clause({Lit(count[i - 1][j], true), Lit(count[i][j], false)});
    for (int j = 1; j < k; ++j)
      solver.add_clause({~x, Lit(count[i - 1][j - 1], true), Lit(count[i][j], false)});
    solver.add_clause({~x, Lit(count[i - 1][k - 1], true)});
  }
  return encoding;
}

std::vector<uint8_t> DoorsOf(const Encoding& encoding, const EventModel& model,
                             const std::vector<CMSat::lbool>& values) {
  std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
  for (std::size_t a = 0; a < encoding.stepOf.size(); ++a) {
    uint8_t door = 0;
    for (std::size_t g = 0; g < encoding.groupVariable[a].size(); ++g)
      if (values[encoding.groupVariable[a][g]] == CMSat::l_True) door = encoding.groupDoors[a][g];
    doors[static_cast<std::size_t>(encoding.stepOf[a])] = door;
  }
  return doors;
}

// Asks whether at most offTarget atoms need be off target. Undef when the
// deadline or a stop came first.
CMSat::lbool Ask(const EventModel& model, const std::array<bool, AtomCount>& target, int offTarget,
                 const SearchOptions& options, std::chrono::steady_clock::time_point deadline,
                 std::vector<uint8_t>& doors) {
  std::atomic<bool> interrupt{false};
  std::atomic<bool> done{false};
  CMSat::SATSolver solver(nullptr, &interrupt);
  solver.set_seed(static_cast<uint32_t>(options.seed));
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
  const CMSat::lbool answer = solver.solve();
  done = true;
  watch.join();
  if (answer == CMSat::l_True) doors = DoorsOf(encoding, model, solver.get_model());
  return answer;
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
      const CMSat::lbool answer = Ask(model, target, off, options, deadline, doors);
      if (answer == CMSat::l_Undef) break;
      if (answer == CMSat::l_False) {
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
  // For the temperatures, whether the bound's own sides can be reached: if
  // they can, the plan that reaches them is the best.
  std::vector<uint8_t> doors;
  if (Ask(model, target, 0, options, deadline, doors) != CMSat::l_True) return std::nullopt;
  result.doors = doors;
  return result;
}

}  // namespace demon::planner
