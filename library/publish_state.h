// The status block as a snapshot of the chamber's state.
#pragma once

namespace kordun {

// Copies the counters and all 1000 atom records into the block STRUK points
// at, header first. Does nothing while there is no block (allocation failed).
void PublishState();

// The header alone: for a step that has written the atom records into the
// block itself (B_DEMON::internal::StepChamberAndCopy).
void PublishCounters();

}  // namespace kordun
