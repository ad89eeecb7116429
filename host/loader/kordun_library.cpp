#include "host/loader/kordun_library.h"

#include <filesystem>
#include <system_error>

#include "host/language/text.h"
#include "host/loader/executable_directory.h"
#include "host/utf8_path.h"

namespace demon {

std::string MissingExportError(const std::string& path, bool hasBegin, bool hasStep,
                               bool hasStruk) {
  const char* missing = !hasBegin ? "M_BEGIN" : !hasStep ? "M_RAB" : !hasStruk ? "STRUK" : nullptr;
  if (missing == nullptr) return {};
  return Format(Tr("the library {library} has no export {export}"),
                {{"library", path}, {"export", missing}});
}

std::string CannotLoad(const std::string& path, const std::string& reason) {
  return Format(Tr("cannot load the library {library}: {reason}"),
                {{"library", path}, {"reason", reason}});
}

std::string NoStatusBlock(const std::string& path) {
  return Format(Tr("the library {library} handed out no status block"), {{"library", path}});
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
  const std::string beside = folder + (folder.back() == '/' ? "" : "/") + KordunLibraryFileName();
  // Installed, demon lives in bin/ and the library in the library folder
  // (lib/ or its multiarch folder), found from demon's own place so that
  // the installed tree can move as a whole.
  std::error_code missing;
  if (!std::filesystem::exists(PathFromUtf8(beside), missing)) {
    const std::string installed =
        folder + "/" DEMON_INSTALLED_LIBRARY_FOLDER "/" + KordunLibraryFileName();
    if (std::filesystem::exists(PathFromUtf8(installed), missing)) return installed;
  }
  return beside;
#endif
}

}  // namespace demon
