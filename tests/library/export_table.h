// The names a built library exports, read from its file, not from the loader.
#pragma once

#include <set>
#include <string>

#include "tests/library/loaded_library.h"

namespace kordun_test {

// Every exported name; a name "<error: ...>" when the table cannot be read.
std::set<std::string> ExportedNames(const LoadedLibrary& library);

}  // namespace kordun_test
