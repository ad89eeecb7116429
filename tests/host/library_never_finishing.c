/* Looks like the chamber library in every export, but its StepsLeft never
 * falls: a host that waits for 0 would call it for ever. It counts the
 * M_RAB calls it was given and says how many as the process ends, and lets
 * a test read the count in-process through kordun_fake_calls. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "library/B_KORDUN.h"

static TStatusBlock fake_block;
static long fake_calls;

TStatusBlock* STRUK = 0;

void M_BEGIN(TStatusBlock** Block) {
  memset(&fake_block, 0, sizeof fake_block);
  fake_block.StepsLeft = 1000;
  STRUK = &fake_block;
  if (Block != 0) *Block = &fake_block;
}

void M_RAB(uint8_t Door) {
  (void)Door;
  ++fake_calls;
}

long kordun_fake_calls(void) { return fake_calls; }

__attribute__((destructor)) static void fake_report_calls(void) {
  fprintf(stderr, "fake library: %ld M_RAB calls\n", fake_calls);
}
