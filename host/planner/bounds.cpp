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

double GroupedHotSide(const EventModel& model, bool rightHot, double perAtom,
                      const std::array<int8_t, AtomCount>* held) {
  const auto heldAt = [&](int atom) -> int8_t { return held ? (*held)[atom] : int8_t{-1}; };
  const std::array<int, AtomCount> meetings = MeetingCounts(model);
  constexpr double Unreachable = -1e300;
  int fixedHot = 0;
  double fixedHotSum = 0.0;
  double total = 0.0;
  int choosers = 0;
  for (int i = 0; i < AtomCount; ++i) {
    total += model.speed[i];
    const bool chooses = model.free[i] && !model.endsOnPartition[i];
    if (chooses && (heldAt(i) < 0 || Single(model, meetings, i))) {
      ++choosers;
    } else if ((chooses ? heldAt(i) == 1 : ClosedSide(model, i)) == rightHot) {
      ++fixedHot;
      fixedHotSum += model.speed[i];
    }
  }
  // best[c]: the highest speed sum of c hot atoms among those placed so far.
  std::vector<double> best(static_cast<std::size_t>(choosers) + 1, Unreachable);
  best[0] = 0.0;
  int placed = 0;
  for (int i = 0; i < AtomCount; ++i) {
    if (!model.free[i] || model.endsOnPartition[i] || Single(model, meetings, i) || heldAt(i) >= 0)
      continue;
    ++placed;
    for (int c = placed; c >= 1; --c)
      best[c] = std::max(best[c],
                         best[c - 1] == Unreachable ? Unreachable : best[c - 1] + model.speed[i]);
  }
  std::vector<double> next(best.size());
  for (const StepMeetings& step : model.steps) {
    // The step's levels, as (hot count, hot speed) of its single-meeting
    // atoms; a level that puts a held atom off its held side is no choice.
    std::vector<std::pair<int, double>> levels;
    int hot = 0;
    double speed = 0.0;
    int members = 0;
    int offHeld = 0;
    for (const Meeting& meeting : step.meetings) {
      if (!Single(model, meetings, meeting.atom)) continue;
      ++members;
      const bool right = model.endsRightClosed[meeting.atom];
      if (right == rightHot) {
        ++hot;
        speed += model.speed[meeting.atom];
      }
      if (heldAt(meeting.atom) >= 0 && (heldAt(meeting.atom) == 1) != right) ++offHeld;
    }
    if (members == 0) continue;
    if (offHeld == 0) levels.emplace_back(hot, speed);
    for (std::size_t k = 0; k < step.meetings.size();) {
      const uint8_t door = step.meetings[k].leastDoor;
      for (; k < step.meetings.size() && step.meetings[k].leastDoor == door; ++k) {
        const int atom = step.meetings[k].atom;
        if (!Single(model, meetings, atom)) continue;
        // Passing switches it: hot now exactly when it was cold shut.
        const bool nowHot = model.endsRightClosed[atom] != rightHot;
        hot += nowHot ? 1 : -1;
        speed += nowHot ? model.speed[atom] : -model.speed[atom];
        if (heldAt(atom) >= 0) offHeld += (heldAt(atom) == 1) == (nowHot == rightHot) ? -1 : 1;
      }
      if (offHeld == 0) levels.emplace_back(hot, speed);
    }
    std::fill(next.begin(), next.end(), Unreachable);
    for (int c = 0; c <= placed; ++c) {
      if (best[c] == Unreachable) continue;
      for (const auto& [count, sum] : levels)
        next[c + count] = std::max(next[c + count], best[c] + sum);
    }
    placed += members;
    best.swap(next);
  }
  double highest = Unreachable;
  for (int c = 0; c <= placed; ++c) {
    if (best[c] == Unreachable) continue;
    const int hotCount = fixedHot + c;
    const int coldCount = AtomCount - hotCount;
    const double hotSum = fixedHotSum + best[c];
    const double hotMean = hotCount == 0 ? 0.0 : hotSum / hotCount;
    const double coldMean = coldCount == 0 ? 0.0 : (total - hotSum) / coldCount;
    const double value = (hotMean - coldMean) * 1000.0;
    highest = std::max(highest, value);
  }
  // The float sums' rounding: each of the 1000 additions may be off by half
  // a last place of a sum no larger than the whole, and each mean's
  // division and store by one more: that much of each mean, and no mean is
  // above the fastest atom's speed.
  const double fastest = *std::max_element(model.speed.begin(), model.speed.end());
  const double rounding = (AtomCount + 2) * 0x1p-24 * 2.0 * fastest;
  return std::min(perAtom, highest + rounding * 1000.0);
}

}  // namespace

double GroupedBound(const EventModel& model, Aim aim, const std::array<int8_t, AtomCount>* held) {
  const double perAtom = AimBound(model, aim, nullptr, held);
  if (model.movements == 0) return perAtom;
  if (aim == Aim::Pressure) return held ? perAtom : GroupedPressure(model, perAtom);
  return GroupedHotSide(model, aim == Aim::RightHot, perAtom, held);
}

}  // namespace demon::planner
