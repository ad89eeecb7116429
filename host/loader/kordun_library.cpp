#include "host/loader/kordun_library.h"

#include "host/loader/executable_directory.h"

namespace demon {

std::string MissingExportError(const std::string& path, bool hasBegin, bool hasStep,
                               bool hasStruk) {
  const char* missing = !hasBegin ? "M_BEGIN" : !hasStep ? "M_RAB" : !hasStruk ? "STRUK" : nullptr;
  return missing == nullptr ? std::string() : "the library " + path + " has no export " + missing;
}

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
