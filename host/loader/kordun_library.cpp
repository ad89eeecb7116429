#include "host/loader/kordun_library.h"

#include "host/loader/executable_directory.h"

namespace demon {

const char* KordunLibraryFileName() {
#if defined(_WIN32)
  return "B_KORDUN.dll";
#else
  return "B_KORDUN.so";
#endif
}

std::string DefaultKordunLibraryPath() {
  const std::string folder = ExecutableDirectory();
  if (folder.empty()) return KordunLibraryFileName();
#if defined(_WIN32)
  return folder + "\\" + KordunLibraryFileName();
#else
  return folder + (folder.back() == '/' ? "" : "/") + KordunLibraryFileName();
#endif
}

}  // namespace demon
