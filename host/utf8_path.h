// Paths are UTF-8 inside demon (host/utf8_arguments.h). A std::filesystem
// path built from a narrow string takes it in the ANSI code page on
// Windows; built from char8_t it is read as UTF-8 on every system and
// opened with the wide calls there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace demon {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace demon
