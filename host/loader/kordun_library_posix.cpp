#include <dlfcn.h>

#include "host/loader/kordun_library.h"

namespace demon {

LoadResult LoadKordunLibrary(const std::string& path) {
  LoadResult result;
  // dlopen would search the library path for a bare name; a name without a
  // slash is meant as a file in the working directory.
  const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    result.error = "cannot load the library " + path + ": " + (reason ? reason : "unknown error");
    return result;
  }
  // The handle is kept open for the life of the process: blocks the library
  // handed out stay readable, and the exports stay callable.
  void* begin = dlsym(handle, "M_BEGIN");
  void* step = dlsym(handle, "M_RAB");
  void* struk = dlsym(handle, "STRUK");
  const char* missing = begin == nullptr   ? "M_BEGIN"
                        : step == nullptr  ? "M_RAB"
                        : struk == nullptr ? "STRUK"
                                           : nullptr;
  if (missing != nullptr) {
    result.error = "the library " + path + " has no export " + missing;
    dlclose(handle);
    return result;
  }
  result.library.begin = reinterpret_cast<KordunBeginProc>(begin);
  result.library.step = reinterpret_cast<KordunStepProc>(step);
  result.library.struk = static_cast<TStatusBlock**>(struk);
  result.library.path = path;
  return result;
}

}  // namespace demon
