// The built library as a host gets it: loaded through the system's own
// loader, its exports looked up by name (and on Windows by ordinal too).
#pragma once

#include <filesystem>
#include <string>

#include "library/B_KORDUN.h"

namespace kordun_test {

struct LoadedLibrary {
  KordunBeginProc begin = nullptr;  // M_BEGIN; the blocks it hands out are kept
  KordunStepProc step = nullptr;
  TStatusBlock** struk = nullptr;  // the exported variable itself
  void* handle = nullptr;          // dlopen's handle or the HMODULE
  std::filesystem::path file;      // the file the loader loaded
  std::string error;               // set when loading or a look-up failed
};

// Loads the library (once per process; later calls return the same). On
// Windows path is a file name, looked for next to the test program, and the
// exports used are the ones resolved by ordinal, checked against by name.
const LoadedLibrary& LoadKordun(const std::string& path);

}  // namespace kordun_test
