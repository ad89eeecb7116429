/* The smallest complete host: loads the library, plays a closed door for a
 * whole run, prints what it reads in the block, then asks for the report. */
#include <dlfcn.h>
#include <stdio.h>

#include <B_KORDUN.h>

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "./B_KORDUN.so";
  void* library = dlopen(path, RTLD_NOW);
  if (library == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 3;
  }
  KordunBeginProc begin;
  KordunStepProc step;
  /* POSIX's way to turn dlsym's object pointer into a function pointer. */
  *(void**)&begin = dlsym(library, "M_BEGIN");
  *(void**)&step = dlsym(library, "M_RAB");
  if (begin == NULL || step == NULL) {
    fprintf(stderr, "%s lacks M_BEGIN or M_RAB\n", path);
    return 3;
  }

  TStatusBlock* block = NULL;
  begin(&block);
  while (block->StepsLeft > 0) step(0); /* the host plays the demon: door closed */
  printf("left %d atoms at %.4f, right %d atoms at %.4f\n", (int)block->LeftAtoms,
         block->LeftTemperature, (int)block->RightAtoms, block->RightTemperature);
  fflush(stdout);
  step(0); /* the run is over: this call shows the two report windows */
  return 0;
}
