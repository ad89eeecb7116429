/*
 * The smallest complete host of B_KORDUN in C, for Linux and 32-bit Windows.
 *
 * It loads the library at run time, finds its three exports by name, plays
 * a simple demon that holds the door at one half-width for the whole run
 * (0, closed, unless told otherwise), prints the run's figures and then
 * makes the one more call in which the library shows its own report.
 *
 *   host LIBRARY [DOOR] [--no-report]
 *
 * Linux:   cc -std=c99 $(pkg-config --cflags B_KORDUN) host.c -ldl -o host
 *          ./host "$(pkg-config --variable=library B_KORDUN)"
 * Windows: i686-w64-mingw32-gcc -std=c99 -I. host.c -o host.exe
 *          host.exe B_KORDUN.dll
 *
 * With the door closed it prints -16 and 35.0236892700195, the figures of
 * the library's report.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* TStatusBlock, the entry points' types and their calling convention
 * (__stdcall on 32-bit Windows). */
#include "B_KORDUN.h"

/* The address of the export `name`, or NULL. */
static void* FindExport(void* library, const char* name) {
#ifdef _WIN32
  /* GetProcAddress gives a function pointer type; the round trip through
   * an integer keeps the compiler's cast warnings quiet. */
  return (void*)(uintptr_t)GetProcAddress((HMODULE)library, name);
#else
  return dlsym(library, name);
#endif
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s LIBRARY [DOOR] [--no-report]\n", argv[0]);
    return 2;
  }
  const int door = argc > 2 ? atoi(argv[2]) : 0;
  const int report = !(argc > 3 && strcmp(argv[3], "--no-report") == 0);
  if (door < 0 || door > 255) {
    fprintf(stderr, "%s: the door's half-width is 0..255, not %s\n", argv[0], argv[2]);
    return 2;
  }

#ifdef _WIN32
  void* library = (void*)LoadLibraryA(argv[1]);
#else
  void* library = dlopen(argv[1], RTLD_NOW);
#endif
  if (library == NULL) {
    fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
    return 3;
  }
  KordunBeginProc begin;
  KordunStepProc step;
  void* beginAddress = FindExport(library, "M_BEGIN");
  void* stepAddress = FindExport(library, "M_RAB");
  /* STRUK is data: its address is that of the library's block pointer. */
  TStatusBlock** struk = (TStatusBlock**)FindExport(library, "STRUK");
  if (beginAddress == NULL || stepAddress == NULL || struk == NULL) {
    fprintf(stderr, "%s: %s lacks M_BEGIN, M_RAB or STRUK\n", argv[0], argv[1]);
    return 3;
  }
  memcpy(&begin, &beginAddress, sizeof begin);
  memcpy(&step, &stepAddress, sizeof step);

  TStatusBlock* block = NULL;
  begin(&block);
  if (block == NULL || *struk != block) {
    fprintf(stderr, "%s: the library gave no status block\n", argv[0]);
    return 3;
  }
  /* The demon: one door for every call of the run. */
  while (block->StepsLeft > 0) step((uint8_t)door);

  /* The figures as the library's report gives them: right minus left, and
   * the temperatures' difference times 1000, both singles widened first. */
  double difference = (double)block->RightTemperature - (double)block->LeftTemperature;
  if (difference < 0) difference = -difference;
  printf("door %d: left %d atoms, right %d atoms\n", door, (int)block->LeftAtoms,
         (int)block->RightAtoms);
  printf("atom difference (right - left): %d\n", (int)(block->RightAtoms - block->LeftAtoms));
  printf("temperature difference x 1000: %.15g\n", difference * 1000.0);
  /* Before the report: its windows are modal and would hide what is not out. */
  fflush(stdout);
  if (report) step(0); /* the run is over: the library shows its report */
  return 0;
}
