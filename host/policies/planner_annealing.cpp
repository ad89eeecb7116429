#include "host/policies/planner_annealing.h"

#include <algorithm>
#include <cmath>

#include "host/policies/crossing_forecast.h"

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
  const double hot = (meanRight - meanLeft) * 1000.0;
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

Anneal RunAnnealing(const DoorProblem& problem, uint64_t seed, int64_t moves,
                    const std::atomic<bool>& cancel) {
  const EventModel& model = problem.model;
  const std::size_t active = problem.stepOf.size();
  Generator generator(seed);

  std::array<bool, AtomCount> right{};
  Tally tally;
  double totalSpeed = 0.0;
  for (int i = 0; i < AtomCount; ++i) {
    right[i] = !model.endsOnPartition[i] && model.endsRightClosed[i];
    totalSpeed += model.speed[i];
    if (right[i]) {
      ++tally.right;
      tally.rightSpeed += model.speed[i];
    }
    if (right[i] != problem.target[i]) ++tally.mismatches;
  }

  std::vector<uint8_t> levels(active, 0);
  Anneal best;
  best.levels = levels;
  best.value = Value(problem.aim, tally, AtomCount, totalSpeed);
  best.reachedTarget = tally.mismatches == 0;
  if (active == 0 || best.reachedTarget) return best;

  const auto flip = [&](std::size_t a, int from, int to) {
    if (from > to) std::swap(from, to);
    const DoorProblem::Group* group = &problem.groups[problem.firstGroup[a] + from];
    const int32_t begin = group->begin;
    const int32_t end = problem.groups[problem.firstGroup[a] + to - 1].end;
    for (int32_t k = begin; k < end; ++k) {
      const int32_t atom = problem.atoms[k];
      if (!problem.movable[atom]) continue;
      const bool nowRight = !right[atom];
      right[atom] = nowRight;
      tally.right += nowRight ? 1 : -1;
      tally.rightSpeed += nowRight ? model.speed[atom] : -model.speed[atom];
      tally.mismatches += nowRight == problem.target[atom] ? -1 : 1;
    }
  };

  // The atoms off their target side, kept in a list with each one's place
  // in it, so that a move can start from one of them.
  std::vector<int32_t> off;
  std::array<int32_t, AtomCount> place{};
  place.fill(-1);
  const auto track = [&](int32_t atom) {
    const bool isOff = right[atom] != problem.target[atom] && problem.movable[atom];
    if (isOff && place[atom] < 0) {
      place[atom] = static_cast<int32_t>(off.size());
      off.push_back(atom);
    } else if (!isOff && place[atom] >= 0) {
      const int32_t last = off.back();
      off[static_cast<std::size_t>(place[atom])] = last;
      place[last] = place[atom];
      off.pop_back();
      place[atom] = -1;
    }
  };
  for (int32_t i = 0; i < AtomCount; ++i) track(i);
  const auto flipTracked = [&](std::size_t a, int from, int to) {
    flip(a, from, to);
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    const int32_t begin = problem.groups[problem.firstGroup[a] + low].begin;
    const int32_t end = problem.groups[problem.firstGroup[a] + high - 1].end;
    for (int32_t k = begin; k < end; ++k) track(problem.atoms[k]);
  };

  // The energy is the count of atoms off target, less a small share of the
  // aim's value, so that where the target cannot be reached the better of
  // two near misses is kept. The temperature falls from about two atoms'
  // worth to a fiftieth of one.
  const double valueWeight = problem.aim == Aim::Pressure ? 0.0 : 0.02;
  const auto energy = [&](double value) { return tally.mismatches - valueWeight * value; };
  const double start = 2.0;
  const double finish = 0.02;
  double current = energy(best.value);
  double temperature = start;
  for (int64_t move = 0; move < moves; ++move) {
    if ((move & 4095) == 0) {
      if (cancel.load(std::memory_order_relaxed)) break;
      temperature =
          start * std::pow(finish / start, static_cast<double>(move) / static_cast<double>(moves));
    }
    std::size_t a;
    int to;
    const int64_t kind = static_cast<int64_t>(generator.Below(4));
    if (kind != 0 && !off.empty()) {
      // Switch one atom that is off target: move the door of one of its
      // meetings just past that meeting's group.
      const int32_t atom = off[generator.Below(static_cast<uint32_t>(off.size()))];
      const int32_t first = problem.meetingsBegin[atom];
      const int32_t count = problem.meetingsBegin[atom + 1] - first;
      const auto [step, group] =
          problem.atomMeetings[static_cast<std::size_t>(first) +
                               generator.Below(static_cast<uint32_t>(count))];
      a = static_cast<std::size_t>(step);
      to = levels[a] > group ? group : group + 1;
    } else {
      a = generator.Below(static_cast<uint32_t>(active));
      const int levelCount = problem.firstGroup[a + 1] - problem.firstGroup[a];
      to = static_cast<int>(generator.Below(static_cast<uint32_t>(levelCount)));
      if (to >= levels[a]) ++to;
    }
    const int from = levels[a];
    flipTracked(a, from, to);
    const double value = Value(problem.aim, tally, AtomCount, totalSpeed);
    const double trial = energy(value);
    const double loss = trial - current;
    if (loss <= 0.0 || generator.Unit() < std::exp(-loss / temperature)) {
      levels[a] = static_cast<uint8_t>(to);
      current = trial;
      if (tally.mismatches == 0 || value > best.value + 1e-9) {
        best.levels = levels;
        best.value = value;
        best.reachedTarget = tally.mismatches == 0;
        if (best.reachedTarget) break;
      }
    } else {
      flipTracked(a, to, from);
    }
  }
  return best;
}

}  // namespace demon::planner
