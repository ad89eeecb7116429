// One movement of a set of atoms by the straightforward rules, on any
// atoms: the chamber's straightforward step runs it on the module's one set,
// and a host that must replay a run bit for bit away from the library (the
// planner, on threads of its own) runs it on its own copy. Header-only, so
// such a host needs none of the module's state.
#pragma once

#include <cstdint>

#include "simulation/B_DEMON.h"
#include "simulation/atom_rules.h"

namespace B_DEMON {

// What a movement leaves: each chamber's atoms and mean of |VX| + |VY|.
struct Tally {
  int32_t leftAtoms = 0;
  int32_t rightAtoms = 0;
  float leftTemperature = 0.0f;
  float rightTemperature = 0.0f;
};

// Moves atoms[0..count) by one step with a door of half-width door (above
// MaxDoorHalfWidth acts as it) and counts both chambers.
inline Tally MoveAtoms(TAtom* atoms, int32_t count, uint8_t door) {
  const int32_t d = rules::CappedDoor(door);
  Tally tally;
  // The sums live in the temperatures until the means replace them.
  for (int32_t i = 0; i < count; ++i) {
    TAtom& atom = atoms[i];
    if (rules::MoveAtom(atom, d)) {
      tally.rightAtoms = tally.rightAtoms + 1;
      tally.rightTemperature = rules::AddToSpeedSum(tally.rightTemperature, atom.VX, atom.VY);
    } else {
      tally.leftAtoms = tally.leftAtoms + 1;
      tally.leftTemperature = rules::AddToSpeedSum(tally.leftTemperature, atom.VX, atom.VY);
    }
  }
  tally.leftTemperature = rules::Mean(tally.leftTemperature, tally.leftAtoms);
  tally.rightTemperature = rules::Mean(tally.rightTemperature, tally.rightAtoms);
  return tally;
}

}  // namespace B_DEMON
