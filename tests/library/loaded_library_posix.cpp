#include <dlfcn.h>

#include <vector>

#include "tests/library/loaded_library.h"

namespace kordun_test {
namespace {

KordunBeginProc LoadedBegin = nullptr;
TStatusBlock** LoadedStruk = nullptr;

// A host may keep reading every block it was handed, and the library never
// frees one: this host keeps them all, so a leak checker sees them still
// reachable and reports only memory that nothing refers to. Never
// destroyed: leak checkers look after the static destructors have run.
std::vector<TStatusBlock*>& KeptBlocks() {
  static auto* const kept = new std::vector<TStatusBlock*>;
  return *kept;
}

void BeginAndKeep(TStatusBlock** Block) {
  LoadedBegin(Block);
  if (*LoadedStruk != nullptr) KeptBlocks().push_back(*LoadedStruk);
}

}  // namespace

const LoadedLibrary& LoadKordun(const std::string& path) {
  static LoadedLibrary library;
  static bool loaded = false;
  if (loaded) return library;
  loaded = true;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    library.error = dlerror();
    return library;
  }
  library.handle = handle;
  library.file = path;
  LoadedBegin = reinterpret_cast<KordunBeginProc>(dlsym(handle, "M_BEGIN"));
  library.step = reinterpret_cast<KordunStepProc>(dlsym(handle, "M_RAB"));
  library.struk = static_cast<TStatusBlock**>(dlsym(handle, "STRUK"));
  LoadedStruk = library.struk;
  if (LoadedBegin == nullptr || library.step == nullptr || library.struk == nullptr) {
    library.error = "an export is missing from " + path;
    return library;
  }
  library.begin = BeginAndKeep;
  return library;
}

}  // namespace kordun_test
