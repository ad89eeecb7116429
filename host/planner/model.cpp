#include "host/planner/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "host/policies/crossing_forecast.h"
#include "simulation/atom_rules.h"

namespace demon::planner {
namespace {

// The host's atom record and the chamber's are the same four floats.
static_assert(sizeof(TAtom) == sizeof(B_DEMON::TAtom));

B_DEMON::TAtom ChamberAtom(const TAtom& atom) {
  B_DEMON::TAtom copy;
  std::memcpy(&copy, &atom, sizeof copy);
  return copy;
}

TAtom HostAtom(const B_DEMON::TAtom& atom) {
  TAtom copy;
  std::memcpy(&copy, &atom, sizeof copy);
  return copy;
}

// The library never hands out more than a run's calls; a planted block with
// more is planned as far as a run goes.
int CallsOf(const TStatusBlock& block) {
  return std::clamp<int32_t>(block.StepsLeft, 0, KORDUN_CALLS_PER_RUN);
}

}  // namespace

EventModel BuildModel(const TStatusBlock& block) {
  EventModel model;
  model.header = block;
  model.calls = CallsOf(block);
  model.movements = std::max(model.calls - 1, 0);
  model.steps.resize(static_cast<std::size_t>(model.movements));
  for (int i = 0; i < AtomCount; ++i) {
    TAtom atom = block.Atoms[i];
    model.speedX[i] = std::fabs(atom.VX);
    model.speedY[i] = std::fabs(atom.VY);
    model.speed[i] = double{model.speedX[i]} + double{model.speedY[i]};
    B_DEMON::TAtom moving = ChamberAtom(atom);
    bool right = InRightChamber(atom.X);
    for (int step = 0; step < model.movements; ++step) {
      const Crossing crossing = ForecastCrossing(HostAtom(moving));
      if (crossing.approach != Approach::Stays && crossing.leastDoor != NeverPasses) {
        model.steps[static_cast<std::size_t>(step)].meetings.push_back({i, crossing.leastDoor});
        model.free[i] = true;
      }
      right = B_DEMON::rules::MoveAtom(moving, 0);
    }
    model.endsRightClosed[i] = right;
    model.endsOnPartition[i] = model.movements > 0 && moving.X == 100.0f;
  }
  for (StepMeetings& step : model.steps)
    std::stable_sort(step.meetings.begin(), step.meetings.end(),
                     [](const Meeting& a, const Meeting& b) { return a.leastDoor < b.leastDoor; });
  return model;
}

std::array<bool, AtomCount> ModelSides(const EventModel& model, std::span<const uint8_t> doors) {
  std::array<bool, AtomCount> flipped{};
  const std::size_t steps = std::min(doors.size(), model.steps.size());
  for (std::size_t step = 0; step < steps; ++step) {
    const int door = std::min<int>(doors[step], WidestDoor);
    for (const Meeting& meeting : model.steps[step].meetings) {
      if (meeting.leastDoor > door) break;
      flipped[static_cast<std::size_t>(meeting.atom)] ^= true;
    }
  }
  std::array<bool, AtomCount> right{};
  for (int i = 0; i < AtomCount; ++i)
    right[i] = !model.endsOnPartition[i] && (model.endsRightClosed[i] != flipped[i]);
  return right;
}

EventModel WithDoorsKept(const EventModel& model, std::span<const uint8_t> doors,
                         const std::vector<bool>& kept) {
  EventModel rest = model;
  rest.free.fill(false);
  for (std::size_t step = 0; step < model.steps.size(); ++step) {
    if (step >= kept.size() || !kept[step]) {
      for (const Meeting& meeting : model.steps[step].meetings)
        rest.free[static_cast<std::size_t>(meeting.atom)] = true;
      continue;
    }
    const int door = step < doors.size() ? std::min<int>(doors[step], WidestDoor) : 0;
    for (const Meeting& meeting : model.steps[step].meetings)
      if (meeting.leastDoor <= door)
        rest.endsRightClosed[static_cast<std::size_t>(meeting.atom)] ^= true;
    rest.steps[step].meetings.clear();
  }
  return rest;
}

Figures FiguresOfSides(const EventModel& model, const std::array<bool, AtomCount>& right) {
  if (model.movements == 0) return FiguresOfBlock(model.header);
  Figures figures;
  float leftSum = 0.0f;
  float rightSum = 0.0f;
  for (int i = 0; i < AtomCount; ++i) {
    if (right[i]) {
      ++figures.rightAtoms;
      rightSum = B_DEMON::rules::AddToSpeedSum(rightSum, model.speedX[i], model.speedY[i]);
    } else {
      ++figures.leftAtoms;
      leftSum = B_DEMON::rules::AddToSpeedSum(leftSum, model.speedX[i], model.speedY[i]);
    }
  }
  figures.leftTemperature = B_DEMON::rules::Mean(leftSum, figures.leftAtoms);
  figures.rightTemperature = B_DEMON::rules::Mean(rightSum, figures.rightAtoms);
  return figures;
}

Figures FiguresOfBlock(const TStatusBlock& block) {
  return {block.LeftAtoms, block.RightAtoms, block.LeftTemperature, block.RightTemperature};
}

double Score(Objective objective, const Figures& figures) {
  // The report's own arithmetic: the difference in double, then scaled.
  const double difference =
      static_cast<double>(figures.rightTemperature) - static_cast<double>(figures.leftTemperature);
  switch (objective) {
    case Objective::Pressure:
      return static_cast<double>(figures.rightAtoms) - figures.leftAtoms;
    case Objective::Temperature:
      return difference * ReportScale;
    case Objective::Report:
      return std::fabs(difference) * ReportScale;
  }
  return 0.0;
}

double AimScore(Aim aim, const Figures& figures) {
  switch (aim) {
    case Aim::Pressure:
      return Score(Objective::Pressure, figures);
    case Aim::RightHot:
      return Score(Objective::Temperature, figures);
    case Aim::LeftHot:
      return -Score(Objective::Temperature, figures);
  }
  return 0.0;
}

}  // namespace demon::planner
