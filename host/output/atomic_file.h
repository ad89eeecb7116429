// An output file that is written whole or not at all: the text goes to a
// temporary file in the same folder, which is renamed over the target only
// once everything is written. A reader never sees half a file, and a failed
// run leaves none behind.
//
// A target that is not a plain file (a terminal, a pipe, /dev/stdout,
// /dev/null) cannot be replaced by renaming, and must not be: the text is
// written straight into it instead. A symbolic link to a file is followed,
// so the file it names is replaced and the link stays. The name "-" stands
// for standard output, written when committed.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace demon {

class AtomicFile {
 public:
  // Opens the temporary file beside path (or the stream path names), so a
  // path that cannot be written fails before a run rather than after it. On
  // failure returns nothing and sets error to a message naming the path.
  static std::optional<AtomicFile> Create(const std::string& path, std::string& error);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();

  // Writes text and puts the file in place; only once. On failure the
  // temporary file is removed, the target is left as it was, and error
  // names the path.
  bool Commit(const std::string& text, std::string& error);

  const std::string& Path() const { return path_; }

 private:
  AtomicFile() = default;
  void Discard();

  std::string path_;                    // the target, as the user wrote it
  std::filesystem::path target_;        // the file that gets replaced
  std::filesystem::path temporary_;     // empty when writing straight into a stream
  int remembered_ = -1;                 // its place among the temporary files
  std::unique_ptr<std::ofstream> out_;  // a stream's, from the start; a file's, while committing
  bool standardOutput_ = false;         // "-": written to standard output
  bool committed_ = false;
};

}  // namespace demon
