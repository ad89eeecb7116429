#include <windows.h>

#include <vector>

#include "tests/library/loaded_library.h"

namespace kordun_test {
namespace {

std::filesystem::path ModuleFile(HMODULE module) {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  return std::filesystem::path(std::wstring(path.data(), length));
}

// GetProcAddress by ordinal: the ordinal in the low word of the "name".
FARPROC ByOrdinal(HMODULE module, WORD ordinal) {
  return GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
}

// FARPROC to the export's real type, through the one function pointer type
// that every other converts to without a warning.
template <typename Proc>
Proc As(FARPROC proc) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

const LoadedLibrary& LoadKordun(const std::string& path) {
  static LoadedLibrary library;
  static bool loaded = false;
  if (loaded) return library;
  loaded = true;
  // By full path from the test program's own folder, as a host that ships
  // the DLL beside itself would load it.
  const std::filesystem::path file = ModuleFile(nullptr).parent_path() / path;
  HMODULE module = LoadLibraryW(file.wstring().c_str());
  if (module == nullptr) {
    library.error = "LoadLibraryW failed with error " + std::to_string(GetLastError()) + " for " +
                    file.string();
    return library;
  }
  library.handle = module;
  library.file = ModuleFile(module);

  const struct {
    const char* name;
    WORD ordinal;
  } exports[] = {{"M_RAB", 1}, {"M_BEGIN", 2}, {"STRUK", 3}};
  FARPROC found[3] = {};
  for (int i = 0; i < 3; ++i) {
    found[i] = ByOrdinal(module, exports[i].ordinal);
    const FARPROC byName = GetProcAddress(module, exports[i].name);
    if (found[i] == nullptr || byName == nullptr) {
      library.error += std::string(exports[i].name) + " is not exported by name and ordinal; ";
    } else if (found[i] != byName) {
      library.error += std::string(exports[i].name) + " differs by name and by ordinal; ";
    }
  }
  if (!library.error.empty()) return library;
  library.step = As<KordunStepProc>(found[0]);
  library.begin = As<KordunBeginProc>(found[1]);
  // A data export's address is the variable's own.
  library.struk = reinterpret_cast<TStatusBlock**>(reinterpret_cast<void*>(found[2]));
  return library;
}

}  // namespace kordun_test
