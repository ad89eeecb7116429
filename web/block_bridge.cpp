// What the page asks of a status block rather than keep a copy of demon's
// code for it: where the fields are, as the compiler laid out the library's
// own TStatusBlock, and the entropy ledger's figure for the gas in it
// (host/ledger, compiled in beside the library).
#include <cstddef>
#include <cstdint>

#include "host/ledger/entropy_ledger.h"
#include "library/B_KORDUN.h"

extern "C" {

// The byte offsets of StepsLeft, LeftAtoms, RightAtoms, LeftTemperature,
// RightTemperature and Atoms, in that order, then the block's size.
const int32_t* kordun_block_layout() {
  static const int32_t layout[] = {
      offsetof(TStatusBlock, StepsLeft),        offsetof(TStatusBlock, LeftAtoms),
      offsetof(TStatusBlock, RightAtoms),       offsetof(TStatusBlock, LeftTemperature),
      offsetof(TStatusBlock, RightTemperature), offsetof(TStatusBlock, Atoms),
      sizeof(TStatusBlock)};
  return layout;
}

// S/k of the gas in the block (both chambers, by where the atoms are), as
// demon's entropy ledger computes it.
double kordun_gas_entropy(const TStatusBlock* block) { return demon::GasEntropy(*block); }

}  // extern "C"
