// For the library only, not a host's call: the step that also writes the
// atom records where the status block keeps them, as it stores them, so
// that publishing needs no second pass over the 16,000 bytes.
#pragma once

#include <cstdint>

namespace B_DEMON::internal {

// StepChamber(Door), and then every one of the AtomCapacity slots of Atoms
// written to copy (AtomCapacity packed TAtom records, any alignment), or
// nothing where copy is null. Also when the call only counts down.
void StepChamberAndCopy(uint8_t Door, void* copy);

}  // namespace B_DEMON::internal
