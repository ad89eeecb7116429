// The files a played run reads and writes, checked before any window opens;
// the same checks for the SDL window and demon.exe's Win32 window.
#pragma once

#include <optional>
#include <string>

#include "host/command_line.h"
#include "host/output/atomic_file.h"
#include "host/play/run_saving.h"

namespace demon::play {

struct PlayFiles {
  std::string library;                   // the chamber library to load
  std::optional<AtomicFile> screenshot;  // --screenshot, made ready to write
  SaveTargets keep;                      // --record and --csv
};

// No output may share a file with another output or with what the run
// reads, and each must be writable. A path that fails costs no run and
// leaves nothing behind, since the window is not open yet. On failure,
// error names the option and the file.
std::optional<PlayFiles> PreparePlayFiles(const PlayOptions& options, std::string& error);

}  // namespace demon::play
