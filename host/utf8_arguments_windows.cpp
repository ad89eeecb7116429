#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include "host/utf8_arguments.h"

namespace demon {
namespace {

std::string Utf8(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size - 1));  // without the NUL
  return text;
}

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, const char* const* argv) {
  int wideCount = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  if (wide != nullptr) {
    for (int i = 0; i < wideCount; ++i) texts_.push_back(Utf8(wide[i]));
    LocalFree(wide);
  } else {
    // Out of memory: the code page's arguments are better than none.
    texts_.assign(argv, argv + argc);
  }
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
  pointers_.push_back(nullptr);
}

}  // namespace demon
