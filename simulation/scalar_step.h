// The step as one writes it first: one atom at a time, in double precision
// (movement.h's MoveAtoms on the module's atoms). The library does not use
// it; tests check the fast StepChamber against it bit for bit and the
// benchmarks measure the fast one against it.
#pragma once

#include <cstdint>

namespace B_DEMON {

// Does exactly what StepChamber does, on the same module state.
void StepChamberScalar(uint8_t Door);

}  // namespace B_DEMON
