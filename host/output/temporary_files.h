// The temporary files of outputs being written, kept where a signal that
// ends demon can find them: each is removed then, so an ended run leaves no
// half-written file behind (see atomic_file.h).
#pragma once

#include <filesystem>

namespace demon {

// Keeps path among the files to remove; returns its place, or -1 when
// there is no room or the path is too long (the file is then only removed
// the ordinary way).
int RememberTemporaryFile(const std::filesystem::path& path);

// Drops the file at place from the list (once it is renamed or removed).
void ForgetTemporaryFile(int place);

// Removes every file still on the list. Safe in a signal handler: it only
// reads the list and calls the system's unlink.
void RemoveTemporaryFiles();

}  // namespace demon
