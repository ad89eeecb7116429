/* The native library's block after M_BEGIN and after every call of a whole
 * run, one 64-bit FNV-1a fingerprint a line, so the WebAssembly build can be
 * compared with it call by call.
 *
 *   native_fingerprints LIBRARY closed|open|alternate
 *
 * alternate is 0 on odd calls and 10 on even ones. */
#include <dlfcn.h>
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "library/B_KORDUN.h"

static uint64_t Fingerprint(const void* data, size_t size) {
  const unsigned char* bytes = (const unsigned char*)data;
  uint64_t hash = 0xcbf29ce484222325u;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3u;
  }
  return hash;
}

static int DoorOf(const char* pattern, int call) {
  if (strcmp(pattern, "closed") == 0) return 0;
  if (strcmp(pattern, "open") == 0) return 25;
  return call % 2 == 1 ? 0 : 10;
}

int main(int argc, char** argv) {
  if (argc != 3 || (strcmp(argv[2], "closed") != 0 && strcmp(argv[2], "open") != 0 &&
                    strcmp(argv[2], "alternate") != 0)) {
    fprintf(stderr, "usage: native_fingerprints LIBRARY closed|open|alternate\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW);
  if (library == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 3;
  }
  KordunBeginProc begin;
  KordunStepProc step;
  *(void**)&begin = dlsym(library, "M_BEGIN");
  *(void**)&step = dlsym(library, "M_RAB");
  if (begin == NULL || step == NULL) {
    fprintf(stderr, "%s lacks M_BEGIN or M_RAB\n", argv[1]);
    return 3;
  }
  TStatusBlock* block = NULL;
  begin(&block);
  if (block == NULL) return 3;
  printf("%016" PRIx64 "\n", Fingerprint(block, sizeof *block));
  for (int call = 1; call <= 1000; ++call) {
    step((uint8_t)DoorOf(argv[2], call));
    printf("%016" PRIx64 "\n", Fingerprint(block, sizeof *block));
  }
  return 0;
}
