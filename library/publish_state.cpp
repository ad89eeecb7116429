#include "library/publish_state.h"

#include <cstddef>
#include <cstring>

#include "library/B_KORDUN.h"
#include "simulation/B_DEMON.h"

// The block's atoms are a byte copy of the module's array, so the two atom
// records must agree to the byte.
static_assert(sizeof(TAtom) == sizeof(B_DEMON::TAtom));
static_assert(offsetof(TAtom, X) == offsetof(B_DEMON::TAtom, X));
static_assert(offsetof(TAtom, Y) == offsetof(B_DEMON::TAtom, Y));
static_assert(offsetof(TAtom, VX) == offsetof(B_DEMON::TAtom, VX));
static_assert(offsetof(TAtom, VY) == offsetof(B_DEMON::TAtom, VY));
static_assert(sizeof(TStatusBlock::Atoms) == sizeof(B_DEMON::Atoms));

namespace kordun {

void PublishCounters() {
  TStatusBlock* block = STRUK;
  if (block == nullptr) return;
  block->StepsLeft = B_DEMON::StepsLeft;
  block->LeftAtoms = B_DEMON::LeftAtoms;
  block->RightAtoms = B_DEMON::RightAtoms;
  block->LeftTemperature = B_DEMON::LeftTemperature;
  block->RightTemperature = B_DEMON::RightTemperature;
}

void PublishState() {
  PublishCounters();
  TStatusBlock* block = STRUK;
  if (block == nullptr) return;
  // All slots, whatever AtomCount is: the block is always written whole.
  std::memcpy(block->Atoms, B_DEMON::Atoms, sizeof block->Atoms);
}

}  // namespace kordun
