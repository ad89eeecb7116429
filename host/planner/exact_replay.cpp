#include "host/planner/exact_replay.h"

#include <array>
#include <cstring>

#include "host/policies/crossing_forecast.h"
#include "simulation/movement.h"

namespace demon::planner {

// The chamber's own straightforward movement, on a copy of the atoms: the
// library's StepChamber works on the module's one set of atoms, which a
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
    const B_DEMON::Tally tally = B_DEMON::MoveAtoms(atoms.data(), AtomCount, door);
    block.LeftAtoms = tally.leftAtoms;
    block.RightAtoms = tally.rightAtoms;
    block.LeftTemperature = tally.leftTemperature;
    block.RightTemperature = tally.rightTemperature;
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
