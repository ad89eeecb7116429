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

double GroupedBound(const EventModel& model, Aim aim) {
  const double perAtom = AimBound(model, aim);
  if (aim != Aim::Pressure || model.movements == 0) return perAtom;
  std::array<int, AtomCount> meetings{};
  for (const StepMeetings& step : model.steps)
    for (const Meeting& meeting : step.meetings) ++meetings[static_cast<std::size_t>(meeting.atom)];
  int fewestOff = 0;
  for (const StepMeetings& step : model.steps) {
    // The door shut leaves off right those that end left shut; each wider
    // level passes one more group, switching its atoms.
    int off = 0;
    bool any = false;
    for (const Meeting& meeting : step.meetings) {
      const auto atom = static_cast<std::size_t>(meeting.atom);
      if (meetings[atom] != 1 || model.endsOnPartition[atom]) continue;
      any = true;
      off += model.endsRightClosed[atom] ? 0 : 1;
    }
    if (!any) continue;
    int fewest = off;
    for (std::size_t k = 0; k < step.meetings.size();) {
      const uint8_t door = step.meetings[k].leastDoor;
      for (; k < step.meetings.size() && step.meetings[k].leastDoor == door; ++k) {
        const auto atom = static_cast<std::size_t>(step.meetings[k].atom);
        if (meetings[atom] != 1 || model.endsOnPartition[atom]) continue;
        off += model.endsRightClosed[atom] ? 1 : -1;
      }
      fewest = std::min(fewest, off);
    }
    fewestOff += fewest;
  }
  return std::min(perAtom, perAtom - 2.0 * fewestOff);
}

}  // namespace demon::planner
