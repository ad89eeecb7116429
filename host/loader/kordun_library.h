// The chamber library as demon reaches it: loaded at run time by path, its
// three exports looked up by name, nothing else of it known to the host.
#pragma once

#include <string>

#include "library/B_KORDUN.h"

namespace demon {

// The library's exports. The library stays loaded for the rest of the
// process, so these stay valid once Load succeeded.
struct KordunLibrary {
  KordunBeginProc begin = nullptr;  // M_BEGIN: start a run
  KordunStepProc step = nullptr;    // M_RAB: one call with a door half-width
  TStatusBlock** struk = nullptr;   // STRUK: the exported variable itself
  std::string path;                 // where it was loaded from
};

// What a load gave: the library, or a message naming the path or the export
// that is missing.
struct LoadResult {
  KordunLibrary library;
  std::string error;  // empty on success
};

// Loads the library at path and resolves M_BEGIN, M_RAB and STRUK.
LoadResult LoadKordunLibrary(const std::string& path);

// The message for a library at path that lacks one of the three exports,
// naming the first missing one; empty when all three were found. Shared by
// the loaders of every system, so that each names a missing export alike.
std::string MissingExportError(const std::string& path, bool hasBegin, bool hasStep, bool hasStruk);

// The message for a library at path that would not load, and why.
std::string CannotLoad(const std::string& path, const std::string& reason);

// The message for a library at path whose M_BEGIN left STRUK null.
std::string NoStatusBlock(const std::string& path);

// The library's file name on this system: B_KORDUN.so or B_KORDUN.dll.
const char* KordunLibraryFileName();

// The library built beside the running demon executable.
std::string DefaultKordunLibraryPath();

}  // namespace demon
