#include "simulation/scalar_step.h"

#include "simulation/B_DEMON.h"
#include "simulation/movement.h"

namespace B_DEMON {

void StepChamberScalar(uint8_t Door) {
  StepsLeft = StepsLeft - 1;
  // The call that counts the last step down moves nothing.
  if (StepsLeft <= 0) return;

  const Tally tally = MoveAtoms(Atoms, AtomCount, Door);
  LeftAtoms = tally.leftAtoms;
  RightAtoms = tally.rightAtoms;
  LeftTemperature = tally.leftTemperature;
  RightTemperature = tally.rightTemperature;
}

}  // namespace B_DEMON
