#include <windows.h>

#include <string>
#include <vector>

#include "host/loader/executable_directory.h"

namespace demon {

std::string ExecutableDirectory() {
  // The module's own path, whatever argv[0] or the working directory say;
  // wide, so that no folder name is lost to the ANSI code page.
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return {};
  const std::wstring path(buffer.data(), length);
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  const std::wstring folder = path.substr(0, separator);
  const int size = WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

}  // namespace demon
