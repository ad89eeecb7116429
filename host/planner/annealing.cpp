#include "host/planner/annealing.h"

#include <algorithm>
#include <cmath>

#include "host/planner/bounds.h"

namespace demon::planner {
namespace {

// A small, fast generator whose sequence is ours to fix: a seed gives the
// same run on every system.
class Generator {
 public:
  explicit Generator(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {
    for (int i = 0; i < 4; ++i) Next();
  }
  uint64_t Next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  uint64_t state_;
};

// The running tallies of one assignment of sides.
struct Tally {
  int right = 0;
  double rightSpeed = 0.0;
  int mismatches = 0;
};

double Value(Aim aim, const Tally& tally, int total, double totalSpeed) {
  if (aim == Aim::Pressure) return 2.0 * tally.right - total;
  const int left = total - tally.right;
  const double meanRight = tally.right == 0 ? 0.0 : tally.rightSpeed / tally.right;
  const double meanLeft = left == 0 ? 0.0 : (totalSpeed - tally.rightSpeed) / left;
  const double hot = (meanRight - meanLeft) * ReportScale;
  return aim == Aim::RightHot ? hot : -hot;
}

}  // namespace

DoorProblem::DoorProblem(const EventModel& model_, Aim aim_,
                         const std::array<bool, AtomCount>& target_)
    : model(model_), aim(aim_), target(target_) {
  for (int i = 0; i < AtomCount; ++i) movable[i] = model.free[i] && !model.endsOnPartition[i];
  for (std::size_t step = 0; step < model.steps.size(); ++step) {
    const auto& meetings = model.steps[step].meetings;
    if (meetings.empty()) continue;
    stepOf.push_back(static_cast<int32_t>(step));
    firstGroup.push_back(static_cast<int32_t>(groups.size()));
    for (std::size_t k = 0; k < meetings.size(); ++k) {
      if (k == 0 || meetings[k].leastDoor != meetings[k - 1].leastDoor)
        groups.push_back({meetings[k].leastDoor, static_cast<int32_t>(atoms.size()), 0});
      atoms.push_back(meetings[k].atom);
      groups.back().end = static_cast<int32_t>(atoms.size());
    }
  }
  firstGroup.push_back(static_cast<int32_t>(groups.size()));
  std::vector<std::vector<std::pair<int32_t, int32_t>>> byAtom(AtomCount);
  for (std::size_t a = 0; a + 1 < firstGroup.size(); ++a)
    for (int32_t g = firstGroup[a]; g < firstGroup[a + 1]; ++g)
      for (int32_t k = groups[g].begin; k < groups[g].end; ++k)
        byAtom[atoms[k]].emplace_back(static_cast<int32_t>(a), g - firstGroup[a]);
  for (const auto& list : byAtom) {
    meetingsBegin.push_back(static_cast<int32_t>(atomMeetings.size()));
    atomMeetings.insert(atomMeetings.end(), list.begin(), list.end());
  }
  meetingsBegin.push_back(static_cast<int32_t>(atomMeetings.size()));
}

std::vector<uint8_t> DoorProblem::Doors(const std::vector<uint8_t>& levels) const {
  std::vector<uint8_t> doors(static_cast<std::size_t>(model.calls), 0);
  for (std::size_t a = 0; a < levels.size(); ++a) {
    // Level j lets the first j groups through: the least door of the j-th
    // is the narrowest door that does.
    if (levels[a] == 0) continue;
    doors[static_cast<std::size_t>(stepOf[a])] = groups[firstGroup[a] + levels[a] - 1].door;
  }
  return doors;
}

std::vector<uint8_t> DoorProblem::Levels(const std::vector<uint8_t>& doors) const {
  std::vector<uint8_t> levels(stepOf.size(), 0);
  for (std::size_t a = 0; a < levels.size(); ++a) {
    const std::size_t step = static_cast<std::size_t>(stepOf[a]);
    const uint8_t door = step < doors.size() ? doors[step] : 0;
    int level = 0;
    while (firstGroup[a] + level < firstGroup[a + 1] && groups[firstGroup[a] + level].door <= door)
      ++level;
    levels[a] = static_cast<uint8_t>(level);
  }
  return levels;
}

namespace {

// One annealing run's state: the doors as levels, every atom's side, and the
// atoms off the current target in a list with each one's place in it, so
// that a move can start from one of them.
// One atom moved between the chambers changes a temperature figure by a
// few units: the value's weight that makes that about one.
constexpr double ValueScale = 0.3;

class Annealer {
 public:
  Annealer(const DoorProblem& problem, uint64_t seed)
      : problem_(problem), model_(problem.model), generator_(seed) {
    levels_.assign(problem.stepOf.size(), 0);
    for (int i = 0; i < AtomCount; ++i) {
      right_[i] = !model_.endsOnPartition[i] && model_.endsRightClosed[i];
      totalSpeed_ += model_.speed[i];
      if (right_[i]) {
        ++tally_.right;
        tally_.rightSpeed += model_.speed[i];
      }
    }
    Retarget(problem.target);
  }

  double Value() const { return planner::Value(problem_.aim, tally_, AtomCount, totalSpeed_); }
  bool OnTarget() const { return off_.empty(); }
  const std::vector<uint8_t>& Levels() const { return levels_; }
  const std::array<bool, AtomCount>& Sides() const { return right_; }

  // Aims at other sides from the doors as they are.
  void Retarget(const std::array<bool, AtomCount>& target) {
    target_ = target;
    off_.clear();
    place_.fill(-1);
    for (int32_t i = 0; i < AtomCount; ++i) Track(i);
  }

  // Sets the doors back to levels.
  void Restore(const std::vector<uint8_t>& levels) {
    for (std::size_t a = 0; a < levels.size(); ++a)
      if (levels[a] != levels_[a]) {
        Flip(a, levels_[a], levels[a]);
        levels_[a] = levels[a];
      }
  }

  // Anneals for `moves` moves from temperature `start` down to `finish`,
  // keeping the best doors in `best`.
  void Run(int64_t moves, double start, double finish, Anneal& best,
           const std::atomic<bool>& cancel, const Budget* limit, bool onValue = false) {
    const std::size_t active = levels_.size();
    if (active == 0) return;
    // The energy is the count of atoms off target, less a small share of the
    // aim's value, so that of two near misses the better is kept; or, on
    // the value alone, the value in units of about one atom's worth.
    const double offWeight = onValue ? 0.0 : 1.0;
    const double valueWeight = onValue ? ValueScale : problem_.aim == Aim::Pressure ? 0.0 : 0.02;
    const auto energy = [&](double value) {
      return offWeight * static_cast<double>(off_.size()) - valueWeight * value;
    };
    double current = energy(Value());
    double temperature = start;
    for (int64_t move = 0; move < moves; ++move) {
      if ((move & 4095) == 0) {
        if (cancel.load(std::memory_order_relaxed) || (limit && limit->Over())) break;
        temperature = start * std::pow(finish / start,
                                       static_cast<double>(move) / static_cast<double>(moves));
      }
      std::size_t a;
      int to;
      if (generator_.Below(4) != 0 && !off_.empty()) {
        // Switch one atom that is off target: move the door of one of its
        // meetings just past that meeting's group.
        const int32_t atom = off_[generator_.Below(static_cast<uint32_t>(off_.size()))];
        const int32_t first = problem_.meetingsBegin[atom];
        const int32_t count = problem_.meetingsBegin[atom + 1] - first;
        const auto [step, group] =
            problem_.atomMeetings[static_cast<std::size_t>(first) +
                                  generator_.Below(static_cast<uint32_t>(count))];
        a = static_cast<std::size_t>(step);
        to = levels_[a] > group ? group : group + 1;
      } else {
        a = generator_.Below(static_cast<uint32_t>(active));
        const int levelCount = problem_.firstGroup[a + 1] - problem_.firstGroup[a];
        to = static_cast<int>(generator_.Below(static_cast<uint32_t>(levelCount)));
        if (to >= levels_[a]) ++to;
      }
      const int from = levels_[a];
      Flip(a, from, to);
      const double value = Value();
      const double trial = energy(value);
      const double loss = trial - current;
      if (loss <= 0.0 || generator_.Unit() < std::exp(-loss / temperature)) {
        levels_[a] = static_cast<uint8_t>(to);
        current = trial;
        if (value > best.value + 1e-9) {
          best.levels = levels_;
          best.value = value;
        }
        if (off_.empty()) {
          best.reachedTarget = true;
          best.levels = levels_;
          best.value = value;
          break;
        }
      } else {
        Flip(a, to, from);
      }
    }
  }

 private:
  void Track(int32_t atom) {
    const bool isOff = right_[atom] != target_[atom] && problem_.movable[atom];
    if (isOff && place_[atom] < 0) {
      place_[atom] = static_cast<int32_t>(off_.size());
      off_.push_back(atom);
    } else if (!isOff && place_[atom] >= 0) {
      const int32_t last = off_.back();
      off_[static_cast<std::size_t>(place_[atom])] = last;
      place_[last] = place_[atom];
      off_.pop_back();
      place_[atom] = -1;
    }
  }

  // Moves step a's door from level `from` to `to`, switching the atoms of
  // the groups in between.
  void Flip(std::size_t a, int from, int to) {
    if (from == to) return;
    if (from > to) std::swap(from, to);
    const int32_t begin = problem_.groups[problem_.firstGroup[a] + from].begin;
    const int32_t end = problem_.groups[problem_.firstGroup[a] + to - 1].end;
    for (int32_t k = begin; k < end; ++k) {
      const int32_t atom = problem_.atoms[k];
      if (!problem_.movable[atom]) continue;
      const bool nowRight = !right_[atom];
      right_[atom] = nowRight;
      tally_.right += nowRight ? 1 : -1;
      tally_.rightSpeed += nowRight ? model_.speed[atom] : -model_.speed[atom];
      Track(atom);
    }
  }

  const DoorProblem& problem_;
  const EventModel& model_;
  Generator generator_;
  std::vector<uint8_t> levels_;
  std::array<bool, AtomCount> right_{};
  std::array<bool, AtomCount> target_{};
  Tally tally_;
  double totalSpeed_ = 0.0;
  std::vector<int32_t> off_;
  std::array<int32_t, AtomCount> place_{};
};

}  // namespace

Anneal RunAnnealing(const DoorProblem& problem, uint64_t seed, int64_t moves,
                    const std::atomic<bool>& cancel, const std::vector<uint8_t>* from,
                    const Budget* limit) {
  Annealer annealer(problem, seed);
  if (from) annealer.Restore(*from);
  Anneal best;
  best.levels = annealer.Levels();
  best.value = annealer.Value();
  best.reachedTarget = annealer.OnTarget();
  if (best.reachedTarget) return best;
  // The temperature falls from about two atoms' worth to a fiftieth of one.
  // A run from doors found before starts warm, not hot, to keep what they hold.
  annealer.Run(moves, from ? 1.0 : 2.0, 0.02, best, cancel, limit);
  if (best.reachedTarget || problem.aim == Aim::Pressure) return best;

  // The bound's sides cannot all be reached from here, or not by this run.
  // The atoms still off them are taken as held where they are, the best
  // sides for the rest are worked out anew, and the run goes on towards
  // those, twice: it settles which side the contested atoms serve best.
  const GroupedRelaxation grouped(problem.model, problem.aim);
  for (int round = 0; round < 2 && !cancel.load() && !(limit && limit->Over()); ++round) {
    annealer.Restore(best.levels);
    std::array<int8_t, AtomCount> held;
    held.fill(-1);
    const std::array<bool, AtomCount>& sides = annealer.Sides();
    for (int i = 0; i < AtomCount; ++i)
      if (problem.movable[i] && sides[i] != problem.target[i]) held[i] = sides[i] ? 1 : 0;
    std::array<bool, AtomCount> target{};
    RelaxedSides(problem.model, problem.aim, &grouped, &held, target);
    annealer.Retarget(target);
    Anneal refined = best;
    refined.reachedTarget = false;
    annealer.Run(moves / 2, 0.5, 0.02, refined, cancel, limit);
    if (refined.value > best.value) {
      best.levels = refined.levels;
      best.value = refined.value;
    }
  }
  // A longer run, from the doors of earlier ones, then goes on on the value
  // itself, with no target: late in a run no target is reachable, and the
  // atoms it could not place are better traded off by what each is worth.
  // (The first runs, which start the solver's search, stay short.)
  if (from && !cancel.load() && !(limit && limit->Over())) {
    annealer.Restore(best.levels);
    Anneal direct = best;
    annealer.Run(moves, 1.0, 0.01, direct, cancel, limit, true);
    if (direct.value > best.value) {
      best.levels = direct.levels;
      best.value = direct.value;
    }
  }
  best.reachedTarget = false;
  return best;
}

}  // namespace demon::planner
