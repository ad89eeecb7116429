// The library's own chamber, B_DEMON, as the harness drives it: its module
// state is the state, InitChamber after seeding the platform generator is
// the layout, StepChamber the step.
#include <cstring>

#include "platform/random.h"
#include "simulation/B_DEMON.h"
#include "tests/differential/chamber_implementation.h"

namespace kordun_differential {
namespace {

static_assert(sizeof(reference::Atom) == sizeof(B_DEMON::TAtom));
static_assert(sizeof(reference::Snapshot::atoms) == sizeof(B_DEMON::Atoms));

void Plant(const State& state) {
  std::memcpy(B_DEMON::Atoms, state.snapshot.atoms.data(), sizeof B_DEMON::Atoms);
  B_DEMON::AtomCount = state.atomCount;
  B_DEMON::StepsLeft = state.snapshot.stepsLeft;
  B_DEMON::LeftAtoms = state.snapshot.leftAtoms;
  B_DEMON::RightAtoms = state.snapshot.rightAtoms;
  B_DEMON::LeftTemperature = state.snapshot.leftTemperature;
  B_DEMON::RightTemperature = state.snapshot.rightTemperature;
}

State Read() {
  State state;
  std::memcpy(state.snapshot.atoms.data(), B_DEMON::Atoms, sizeof B_DEMON::Atoms);
  state.atomCount = B_DEMON::AtomCount;
  state.snapshot.stepsLeft = B_DEMON::StepsLeft;
  state.snapshot.leftAtoms = B_DEMON::LeftAtoms;
  state.snapshot.rightAtoms = B_DEMON::RightAtoms;
  state.snapshot.leftTemperature = B_DEMON::LeftTemperature;
  state.snapshot.rightTemperature = B_DEMON::RightTemperature;
  return state;
}

void Layout(uint32_t seed) {
  platform::RandSeed(seed);
  B_DEMON::InitChamber();
}

}  // namespace

const std::vector<Implementation>& Implementations() {
  static const std::vector<Implementation> implementations = {
      {"B_DEMON", Plant, Read, Layout, B_DEMON::StepChamber},
  };
  return implementations;
}

}  // namespace kordun_differential
