#include "simulation/scalar_step.h"

#include <cmath>

#include "simulation/B_DEMON.h"
#include "simulation/atom_rules.h"

namespace B_DEMON {

void StepChamberScalar(uint8_t Door) {
  const int32_t d = rules::CappedDoor(Door);

  StepsLeft = StepsLeft - 1;
  // The call that counts the last step down moves nothing.
  if (StepsLeft <= 0) return;

  LeftAtoms = 0;
  RightAtoms = 0;
  // The sums live in the temperatures until the means replace them.
  LeftTemperature = 0.0f;
  RightTemperature = 0.0f;

  for (int32_t i = 0; i < AtomCount; ++i) {
    TAtom& atom = Atoms[i];
    if (rules::MoveAtom(atom, d)) {
      RightAtoms = RightAtoms + 1;
      RightTemperature = rules::AddToSpeedSum(RightTemperature, atom.VX, atom.VY);
    } else {
      LeftAtoms = LeftAtoms + 1;
      LeftTemperature = rules::AddToSpeedSum(LeftTemperature, atom.VX, atom.VY);
    }
  }

  LeftTemperature = rules::Mean(LeftTemperature, LeftAtoms);
  RightTemperature = rules::Mean(RightTemperature, RightAtoms);
}

}  // namespace B_DEMON
