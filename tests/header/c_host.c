/* A C host's view of the header: it compiles as C99, without C++. */
#include "library/B_KORDUN.h"

static int32_t CountAtoms(const TStatusBlock* block) {
  return block->LeftAtoms + block->RightAtoms;
}

int kordun_c_host_check(KordunBeginProc begin, KordunStepProc step, TStatusBlock** strukAddress) {
  TStatusBlock* block = 0;
  begin(&block);
  step(10);
  return block == *strukAddress ? CountAtoms(block) : -1;
}
