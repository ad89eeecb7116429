// The built library as a host gets it: loaded by path through the system's
// own loader, its exports looked up by name.
#pragma once

#include <string>

#include "library/B_KORDUN.h"

namespace kordun_test {

struct LoadedLibrary {
  KordunBeginProc begin = nullptr;  // M_BEGIN; the blocks it hands out are kept
  KordunStepProc step = nullptr;
  TStatusBlock** struk = nullptr;  // the exported variable itself
  std::string error;               // set when loading or a look-up failed
};

// Loads the library at path (once per process; later calls return the same).
const LoadedLibrary& LoadKordun(const std::string& path);

}  // namespace kordun_test
