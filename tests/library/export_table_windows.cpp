/*
 * Takes the exported names from the DLL's parsed file image; a parse error comes back as the set's
 * single entry.
 */
#include "tests/library/export_table.h"
#include "tests/library/pe_image.h"

namespace kordun_test {

std::set<std::string> ExportedNames(const LoadedLibrary& library) {
  const PeImage image = ReadPeImage(library.file);
  if (!image.error.empty()) return {"<error: " + image.error + ">"};
  std::set<std::string> names;
  for (const auto& [name, entry] : image.exports) names.insert(name);
  return names;
}

}  // namespace kordun_test
