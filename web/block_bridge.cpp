// Where the status block's fields are, as the compiler laid out the
// library's own TStatusBlock: the page reads the block in place, and asks
// the module for the layout rather than keeping a copy of it.
#include <cstddef>
#include <cstdint>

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

}  // extern "C"
