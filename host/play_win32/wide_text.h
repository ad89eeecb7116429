// The window's texts are UTF-8, as everywhere in demon; Windows draws and
// titles in UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace demon::win32 {

inline std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int bytes = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), size);
  return wide;
}

}  // namespace demon::win32
