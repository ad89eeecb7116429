// The library's three exports. Everything else in it is internal.
#include "library/B_KORDUN.h"

#include "library/final_report.h"
#include "library/publish_state.h"
#include "platform/heap.h"
#include "platform/random.h"
#include "simulation/B_DEMON.h"
#include "simulation/step_and_copy.h"

extern "C" {

TStatusBlock* STRUK = nullptr;

void KORDUN_CALL M_BEGIN(TStatusBlock** Block) {
  // A fresh block per run: the host may keep reading the old one, so it is
  // neither freed nor written again. PublishState fills every byte.
  STRUK = static_cast<TStatusBlock*>(platform::AllocateBlock(sizeof(TStatusBlock)));
  platform::RandSeed(B_DEMON::RunSeed);
  B_DEMON::InitChamber();
  // A null Block is the host's mistake, not a reason to crash its process.
  if (Block != nullptr) *Block = STRUK;
  kordun::PublishState();
}

void KORDUN_CALL M_RAB(uint8_t Door) {
  if (B_DEMON::StepsLeft != 0) {
    // The step writes the block's atom records as it stores the atoms;
    // the same bytes as PublishState's copy afterwards, in one pass.
    TStatusBlock* const block = STRUK;
    B_DEMON::internal::StepChamberAndCopy(Door, block == nullptr ? nullptr : block->Atoms);
    kordun::PublishCounters();
  } else {
    kordun::ShowFinalReport();
  }
}

}  // extern "C"
