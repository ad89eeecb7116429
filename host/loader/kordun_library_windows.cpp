#include <windows.h>

#include <string>

#include "host/language/system_error.h"
#include "host/loader/kordun_library.h"

namespace demon {
namespace {

// Paths are UTF-8 inside demon; the loader takes them wide.
std::wstring Wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0)
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// FARPROC to the export's own type, through the one function pointer type
// every other converts to without a warning.
template <typename Proc>
Proc As(FARPROC proc) {
  return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

LoadResult LoadKordunLibrary(const std::string& path) {
  LoadResult result;
  // LoadLibraryW would search the system's folders for a bare name; as on
  // other systems, a name without a separator means the working directory.
  const std::string target = path.find_first_of("\\/") == std::string::npos ? ".\\" + path : path;
  HMODULE module = LoadLibraryW(Wide(target).c_str());
  if (module == nullptr) {
    // Taken at once: converting the message could change the last error.
    const DWORD error = GetLastError();
    result.error = CannotLoad(path, WindowsErrorText(error));
    return result;
  }
  // Kept loaded for the life of the process: blocks the library handed out
  // stay readable, and the exports stay callable.
  const FARPROC begin = GetProcAddress(module, "M_BEGIN");
  const FARPROC step = GetProcAddress(module, "M_RAB");
  const FARPROC struk = GetProcAddress(module, "STRUK");
  result.error = MissingExportError(path, begin != nullptr, step != nullptr, struk != nullptr);
  if (!result.error.empty()) {
    FreeLibrary(module);
    return result;
  }
  result.library.begin = As<KordunBeginProc>(begin);
  result.library.step = As<KordunStepProc>(step);
  // A data export's address is the variable's own.
  result.library.struk = reinterpret_cast<TStatusBlock**>(reinterpret_cast<void*>(struk));
  result.library.path = path;
  return result;
}

}  // namespace demon
