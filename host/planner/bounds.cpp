#include "host/planner/bounds.h"

#include <algorithm>
#include <vector>

namespace demon::planner {

double UpperBound(const EventModel& model, Objective objective,
                  std::array<bool, AtomCount>* target) {
  if (objective == Objective::Pressure) return AimBound(model, Aim::Pressure, target);
  if (objective == Objective::Temperature) return AimBound(model, Aim::RightHot, target);
  if (model.movements == 0) {
    if (target) target->fill(false);
    return Score(objective, FiguresOfBlock(model.header));
  }
  std::array<bool, AtomCount> leftHot{};
  const double right = AimBound(model, Aim::RightHot, target);
  const double left = AimBound(model, Aim::LeftHot, &leftHot);
  if (left <= right) return right;
  if (target) *target = leftHot;
  return left;
}

double AimBound(const EventModel& model, Aim aim, std::array<bool, AtomCount>* target,
                const std::array<int8_t, AtomCount>* held) {
  if (aim == Aim::Pressure) {
    std::array<bool, AtomCount> sides{};
    if (model.movements == 0) {
      if (target) *target = sides;
      return Score(Objective::Pressure, FiguresOfBlock(model.header));
    }
    for (int i = 0; i < AtomCount; ++i) {
      sides[i] = model.free[i] ? !model.endsOnPartition[i] : ClosedSide(model, i);
      if (held && (*held)[i] >= 0) sides[i] = (*held)[i] == 1;
    }
    if (target) *target = sides;
    return Score(Objective::Pressure, FiguresOfSides(model, sides));
  }
  return HotSideBound(model, aim == Aim::RightHot, target, held);
}

double HotSideBound(const EventModel& model, bool rightHot, std::array<bool, AtomCount>* target,
                    const std::array<int8_t, AtomCount>* held) {
  std::array<bool, AtomCount> sides{};
  if (model.movements == 0) {
    if (target) *target = sides;
    const double hot = Score(Objective::Temperature, FiguresOfBlock(model.header));
    return rightHot ? hot : -hot;
  }
  std::vector<int> freeAtoms;
  for (int i = 0; i < AtomCount; ++i) {
    sides[i] = ClosedSide(model, i);
    if (held && (*held)[i] >= 0)
      sides[i] = (*held)[i] == 1;
    else if (model.free[i])
      freeAtoms.push_back(i);
  }
  std::vector<int> fastestFirst = freeAtoms;
  std::stable_sort(fastestFirst.begin(), fastestFirst.end(),
                   [&](int a, int b) { return model.speed[a] > model.speed[b]; });
  const auto value = [&](const std::array<bool, AtomCount>& trial) {
    const double hot = Score(Objective::Temperature, FiguresOfSides(model, trial));
    return rightHot ? hot : -hot;
  };
  for (int i : freeAtoms) sides[i] = !rightHot;
  double best = value(sides);
  std::array<bool, AtomCount> bestSides = sides;
  for (int i : fastestFirst) {
    sides[i] = rightHot;
    const double trial = value(sides);
    if (trial > best) {
      best = trial;
      bestSides = sides;
    }
  }
  if (target) *target = bestSides;
  return best;
}

namespace {

constexpr double Unreachable = -1e300;

// Each atom's remaining meetings, counted.
std::array<int, AtomCount> MeetingCounts(const EventModel& model) {
  std::array<int, AtomCount> meetings{};
  for (const StepMeetings& step : model.steps)
    for (const Meeting& meeting : step.meetings) ++meetings[static_cast<std::size_t>(meeting.atom)];
  return meetings;
}

bool Single(const EventModel& model, const std::array<int, AtomCount>& meetings, int atom) {
  return meetings[static_cast<std::size_t>(atom)] == 1 && !model.endsOnPartition[atom];
}

double GroupedPressure(const EventModel& model, double perAtom) {
  const std::array<int, AtomCount> meetings = MeetingCounts(model);
  int fewestOff = 0;
  for (const StepMeetings& step : model.steps) {
    // The door shut leaves off right those that end left shut; each wider
    // level passes one more group, switching its atoms.
    int off = 0;
    bool any = false;
    for (const Meeting& meeting : step.meetings) {
      if (!Single(model, meetings, meeting.atom)) continue;
      any = true;
      off += model.endsRightClosed[meeting.atom] ? 0 : 1;
    }
    if (!any) continue;
    int fewest = off;
    for (std::size_t k = 0; k < step.meetings.size();) {
      const uint8_t door = step.meetings[k].leastDoor;
      for (; k < step.meetings.size() && step.meetings[k].leastDoor == door; ++k) {
        const int atom = step.meetings[k].atom;
        if (!Single(model, meetings, atom)) continue;
        off += model.endsRightClosed[atom] ? 1 : -1;
      }
      fewest = std::min(fewest, off);
    }
    fewestOff += fewest;
  }
  return std::min(perAtom, perAtom - 2.0 * fewestOff);
}

}  // namespace

GroupedHotSides::GroupedHotSides(const EventModel& model, bool rightHot)
    : model_(model), rightHot_(rightHot) {
  const std::array<int, AtomCount> meetings = MeetingCounts(model);
  for (int i = 0; i < AtomCount; ++i) {
    total_ += model.speed[i];
    single_[i] = Single(model, meetings, i);
    chooses_[i] = model.free[i] && !model.endsOnPartition[i];
    if (chooses_[i] && !single_[i]) fastestFirst_.push_back(i);
  }
  std::stable_sort(fastestFirst_.begin(), fastestFirst_.end(),
                   [&](int a, int b) { return model.speed[a] > model.speed[b]; });
  for (std::size_t s = 0; s < model.steps.size(); ++s) {
    bool any = false;
    for (const Meeting& meeting : model.steps[s].meetings) any = any || single_[meeting.atom];
    if (any) groupSteps_.push_back(static_cast<int32_t>(s));
  }
}

double GroupedHotSides::Solve(const std::array<int8_t, AtomCount>* held,
                              std::array<bool, AtomCount>* sides) const {
  const EventModel& model = model_;
  const bool rightHot = rightHot_;
  const auto heldAt = [&](int atom) -> int8_t { return held ? (*held)[atom] : int8_t{-1}; };
  // Fixed: the atoms that cannot choose, and the held ones that are not
  // decided by one step's door (a held single-meeting atom limits its
  // step's levels instead).
  int fixedHot = 0;
  double fixedHotSum = 0.0;
  int singles = 0;
  std::array<bool, AtomCount> side{};
  for (int i = 0; i < AtomCount; ++i) {
    if (chooses_[i] && single_[i]) {
      ++singles;
      continue;
    }
    if (chooses_[i] && heldAt(i) < 0) continue;
    side[i] = chooses_[i] ? heldAt(i) == 1 : ClosedSide(model, i);
    if (side[i] == rightHot) {
      ++fixedHot;
      fixedHotSum += model.speed[i];
    }
  }
  // The atoms that choose alone, fastest first: for c of them hot, the c
  // fastest are the best (the swap argument).
  std::vector<int> alone;
  for (int i : fastestFirst_)
    if (heldAt(i) < 0) alone.push_back(i);
  std::vector<double> aloneSum(alone.size() + 1, 0.0);
  for (std::size_t c = 0; c < alone.size(); ++c)
    aloneSum[c + 1] = aloneSum[c] + model.speed[alone[c]];

  // best[c]: the highest speed sum of c hot single-meeting atoms over the
  // steps placed so far; choice[step][c], the level that gave it.
  struct Level {
    int hot;
    double speed;
    int32_t passed;  // the meetings of the step that pass, a prefix
  };
  std::vector<double> best(static_cast<std::size_t>(singles) + 1, Unreachable);
  std::vector<double> next(best.size());
  best[0] = 0.0;
  std::vector<std::vector<Level>> stepLevels(groupSteps_.size());
  std::vector<std::vector<uint8_t>> choice(groupSteps_.size());
  int placed = 0;
  for (std::size_t g = 0; g < groupSteps_.size(); ++g) {
    const StepMeetings& step = model.steps[static_cast<std::size_t>(groupSteps_[g])];
    std::vector<Level>& levels = stepLevels[g];
    int hot = 0;
    double speed = 0.0;
    int members = 0;
    int offHeld = 0;
    for (const Meeting& meeting : step.meetings) {
      if (!single_[meeting.atom]) continue;
      ++members;
      const bool right = model.endsRightClosed[meeting.atom];
      if (right == rightHot) {
        ++hot;
        speed += model.speed[meeting.atom];
      }
      if (heldAt(meeting.atom) >= 0 && (heldAt(meeting.atom) == 1) != right) ++offHeld;
    }
    if (offHeld == 0) levels.push_back({hot, speed, 0});
    for (std::size_t k = 0; k < step.meetings.size();) {
      const uint8_t door = step.meetings[k].leastDoor;
      bool switched = false;
      for (; k < step.meetings.size() && step.meetings[k].leastDoor == door; ++k) {
        const int atom = step.meetings[k].atom;
        if (!single_[atom]) continue;
        switched = true;
        // Passing switches it: hot now exactly when it was cold shut.
        const bool nowHot = model.endsRightClosed[atom] != rightHot;
        hot += nowHot ? 1 : -1;
        speed += nowHot ? model.speed[atom] : -model.speed[atom];
        if (heldAt(atom) >= 0) offHeld += (heldAt(atom) == 1) == (nowHot == rightHot) ? -1 : 1;
      }
      if (switched && offHeld == 0) levels.push_back({hot, speed, static_cast<int32_t>(k)});
    }
    std::fill(next.begin(), next.end(), Unreachable);
    std::vector<uint8_t>& chosen = choice[g];
    chosen.assign(static_cast<std::size_t>(placed + members) + 1, 0);
    for (int c = 0; c <= placed; ++c) {
      if (best[c] == Unreachable) continue;
      for (std::size_t l = 0; l < levels.size(); ++l) {
        const double sum = best[c] + levels[l].speed;
        if (sum > next[c + levels[l].hot]) {
          next[c + levels[l].hot] = sum;
          chosen[c + levels[l].hot] = static_cast<uint8_t>(l);
        }
      }
    }
    placed += members;
    best.swap(next);
  }
  double highest = Unreachable;
  int bestSingles = -1;
  std::size_t bestAlone = 0;
  for (int c = 0; c <= placed; ++c) {
    if (best[c] == Unreachable) continue;
    for (std::size_t a = 0; a < aloneSum.size(); ++a) {
      const int hotCount = fixedHot + c + static_cast<int>(a);
      const int coldCount = AtomCount - hotCount;
      const double hotSum = fixedHotSum + best[c] + aloneSum[a];
      const double hotMean = hotCount == 0 ? 0.0 : hotSum / hotCount;
      const double coldMean = coldCount == 0 ? 0.0 : (total_ - hotSum) / coldCount;
      const double value = (hotMean - coldMean) * 1000.0;
      if (value > highest) {
        highest = value;
        bestSingles = c;
        bestAlone = a;
      }
    }
  }
  if (sides && bestSingles >= 0) {
    for (std::size_t a = 0; a < alone.size(); ++a) side[alone[a]] = (a < bestAlone) == rightHot;
    int c = bestSingles;
    for (std::size_t g = groupSteps_.size(); g-- > 0;) {
      const Level& level = stepLevels[g][choice[g][static_cast<std::size_t>(c)]];
      c -= level.hot;
      const auto& meetings = model.steps[static_cast<std::size_t>(groupSteps_[g])].meetings;
      for (std::size_t k = 0; k < meetings.size(); ++k) {
        const int atom = meetings[k].atom;
        if (single_[atom])
          side[atom] = model.endsRightClosed[atom] != (static_cast<int32_t>(k) < level.passed);
      }
    }
    *sides = side;
  }
  return highest;
}

double RelaxedSides(const EventModel& model, Aim aim, const GroupedHotSides* grouped,
                    const std::array<int8_t, AtomCount>* held, std::array<bool, AtomCount>& sides) {
  double value = AimBound(model, aim, &sides, held);
  if (aim == Aim::Pressure || !grouped || model.movements == 0) return value;
  std::array<bool, AtomCount> relaxed{};
  const double exact = grouped->Solve(held, &relaxed);
  if (exact < -1e299) return exact;
  const double figure = AimScore(aim, FiguresOfSides(model, relaxed));
  if (figure < value) {
    value = figure;
    sides = relaxed;
  }
  return value;
}

double GroupedBound(const EventModel& model, Aim aim, const std::array<int8_t, AtomCount>* held) {
  const double perAtom = AimBound(model, aim, nullptr, held);
  if (model.movements == 0) return perAtom;
  if (aim == Aim::Pressure) return held ? perAtom : GroupedPressure(model, perAtom);
  const GroupedHotSides relaxation(model, aim == Aim::RightHot);
  std::array<bool, AtomCount> sides{};
  return std::min(perAtom, RelaxedSides(model, aim, &relaxation, held, sides));
}

}  // namespace demon::planner
