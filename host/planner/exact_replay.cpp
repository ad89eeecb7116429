#include "host/planner/exact_replay.h"

#include <array>
#include <cstring>

#include "host/policies/crossing_forecast.h"
#include "simulation/atom_rules.h"

namespace demon::planner {

// The loop is the library's step over its own copy of the atoms: the
// chamber's StepChamber works on the module's one set of atoms, which a
// planner in a background thread must not share with anything else.
TStatusBlock ExactReplay(const TStatusBlock& start, std::span<const uint8_t> doors) {
  TStatusBlock block = start;
  std::array<B_DEMON::TAtom, AtomCount> atoms;
  static_assert(sizeof atoms == sizeof block.Atoms);
  std::memcpy(atoms.data(), block.Atoms, sizeof block.Atoms);
  for (const uint8_t door : doors) {
    // M_RAB: a call after the run shows the report and changes nothing.
    if (block.StepsLeft == 0) continue;
    block.StepsLeft = block.StepsLeft - 1;
    if (block.StepsLeft <= 0) continue;
    const int32_t d = B_DEMON::rules::CappedDoor(door);
    int32_t left = 0;
    int32_t right = 0;
    float leftSum = 0.0f;
    float rightSum = 0.0f;
    for (B_DEMON::TAtom& atom : atoms) {
      if (B_DEMON::rules::MoveAtom(atom, d)) {
        ++right;
        rightSum = B_DEMON::rules::AddToSpeedSum(rightSum, atom.VX, atom.VY);
      } else {
        ++left;
        leftSum = B_DEMON::rules::AddToSpeedSum(leftSum, atom.VX, atom.VY);
      }
    }
    block.LeftAtoms = left;
    block.RightAtoms = right;
    block.LeftTemperature = B_DEMON::rules::Mean(leftSum, left);
    block.RightTemperature = B_DEMON::rules::Mean(rightSum, right);
  }
  std::memcpy(block.Atoms, atoms.data(), sizeof block.Atoms);
  return block;
}

std::optional<Divergence> FirstDivergence(const TStatusBlock& block, const EventModel& model,
                                          const std::vector<uint8_t>& doors) {
  std::array<uint8_t, AtomCount> forecast{};
  TStatusBlock state = block;
  for (int step = 0; step < model.movements; ++step) {
    forecast.fill(0);
    for (const Meeting& meeting : model.steps[static_cast<std::size_t>(step)].meetings)
      forecast[static_cast<std::size_t>(meeting.atom)] = meeting.leastDoor;
    for (int i = 0; i < AtomCount; ++i) {
      const Crossing crossing = ForecastCrossing(state.Atoms[i]);
      const uint8_t least =
          crossing.approach != Approach::Stays && crossing.leastDoor != NeverPasses
              ? crossing.leastDoor
              : 0;
      if (least != forecast[static_cast<std::size_t>(i)]) return Divergence{step, state};
    }
    const uint8_t door = doors[static_cast<std::size_t>(step)];
    state = ExactReplay(state, std::span<const uint8_t>(&door, 1));
  }
  return std::nullopt;
}

}  // namespace demon::planner
