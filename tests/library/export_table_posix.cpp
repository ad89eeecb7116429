/*
 * Lists the library's defined dynamic symbols by running nm on its file and collecting the name
 * column of the output.
 */
#include <cstdio>

#include "tests/library/export_table.h"

namespace kordun_test {

std::set<std::string> ExportedNames(const LoadedLibrary& library) {
  const std::string command = "nm -D --defined-only '" + library.file.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"<error: cannot run nm>"};
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char address[64], kind[8], name[256];
    if (std::sscanf(line, "%63s %7s %255s", address, kind, name) == 3) names.insert(name);
  }
  // A failing nm adds an error entry beside any names already read.
  if (pclose(pipe) != 0) names.insert("<error: nm failed>");
  return names;
}

}  // namespace kordun_test
