#include <dlfcn.h>

#include "tests/library/loaded_library.h"

namespace kordun_test {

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
  library.begin = reinterpret_cast<KordunBeginProc>(dlsym(handle, "M_BEGIN"));
  library.step = reinterpret_cast<KordunStepProc>(dlsym(handle, "M_RAB"));
  library.struk = static_cast<TStatusBlock**>(dlsym(handle, "STRUK"));
  if (library.begin == nullptr || library.step == nullptr || library.struk == nullptr)
    library.error = "an export is missing from " + path;
  return library;
}

}  // namespace kordun_test
