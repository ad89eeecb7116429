/* The chamber library, slowed down: every export passes on to the real
 * B_KORDUN (its path built in as KORDUN_REAL_LIBRARY), and each M_RAB first
 * waits 5 ms, so a whole run lasts 5 s: time enough for a test to stop
 * demon in the middle of one. */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include "library/B_KORDUN.h"

TStatusBlock* STRUK = 0;

static KordunBeginProc real_begin;
static KordunStepProc real_step;
static TStatusBlock** real_struk;

static int Load(void) {
  if (real_begin != 0) return 1;
  void* library = dlopen(KORDUN_REAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == 0) return 0;
  void* begin = dlsym(library, "M_BEGIN");
  void* step = dlsym(library, "M_RAB");
  real_struk = (TStatusBlock**)dlsym(library, "STRUK");
  memcpy(&real_begin, &begin, sizeof begin);
  memcpy(&real_step, &step, sizeof step);
  return real_begin != 0 && real_step != 0 && real_struk != 0;
}

void M_BEGIN(TStatusBlock** Block) {
  if (!Load()) return;
  real_begin(Block);
  STRUK = *real_struk;
}

void M_RAB(uint8_t Door) {
  if (!Load()) return;
  const struct timespec wait = {0, 5 * 1000 * 1000};
  nanosleep(&wait, 0);
  real_step(Door);
  STRUK = *real_struk;
}
