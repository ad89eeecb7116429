// An output file that is written whole or not at all: the text goes to a
// temporary file in the same folder, which is renamed over the target only
// once everything is written. A reader never sees half a file, and a failed
// run leaves none behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace demon {

class AtomicFile {
 public:
  // Creates the temporary file beside path, so a path that cannot be
  // written fails before a run rather than after it. On failure returns
  // nothing and sets error to a message naming the path.
  static std::optional<AtomicFile> Create(const std::string& path, std::string& error);

  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();

  // Writes text and puts the file in place. On failure the temporary file is
  // removed, the target is left as it was, and error names the path.
  bool Commit(const std::string& text, std::string& error);

  const std::string& Path() const { return path_; }

 private:
  AtomicFile(std::string path, std::filesystem::path temporary)
      : path_(std::move(path)), temporary_(std::move(temporary)) {}
  void Discard();

  std::string path_;                 // the target, as the user wrote it
  std::filesystem::path temporary_;  // empty once committed or discarded
};

}  // namespace demon
