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

// The numbers the header tells hosts are the ones the chamber runs on.
static_assert(KORDUN_CHAMBER_WIDTH == B_DEMON::ChamberWidth);
static_assert(KORDUN_CHAMBER_HEIGHT == B_DEMON::ChamberHeight);
static_assert(KORDUN_PARTITION_X == B_DEMON::PartitionX);
static_assert(KORDUN_DOOR_CENTRE_Y == B_DEMON::DoorCentreY);
static_assert(KORDUN_WIDEST_DOOR == B_DEMON::MaxDoorHalfWidth);
static_assert(KORDUN_ATOM_COUNT == B_DEMON::AtomCapacity);
static_assert(KORDUN_CALLS_PER_RUN == B_DEMON::StepsPerRun);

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
