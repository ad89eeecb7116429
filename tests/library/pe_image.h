// What a 32-bit PE file (a Windows DLL) says about itself, read from its
// bytes by this test's own small parser, not by the loader under test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kordun_test {

struct PeExport {
  uint32_t ordinal = 0;
  uint32_t rva = 0;  // the export's address relative to the image base
  bool operator==(const PeExport&) const = default;
};

struct PeImage {
  std::string error;  // set when the file is not a PE32 image this parser reads
  uint16_t machine = 0;
  uint16_t characteristics = 0;
  uint16_t dllCharacteristics = 0;
  bool hasRelocations = false;              // a base relocation directory is present
  std::map<std::string, PeExport> exports;  // by name
  uint32_t exportedFunctions = 0;           // entries in the export address table
  std::vector<std::string> imports;         // the DLLs named in the import directory
};

PeImage ReadPeImage(const std::filesystem::path& file);

}  // namespace kordun_test
