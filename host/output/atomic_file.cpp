#include "host/output/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace demon {
namespace {

std::string Reason() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

// A name no other demon writing beside the same target will pick.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device entropy;
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(entropy()));
  std::filesystem::path temporary = target;
  temporary += suffix;
  return temporary;
}

}  // namespace

std::optional<AtomicFile> AtomicFile::Create(const std::string& path, std::string& error) {
  const std::filesystem::path target(path);
  std::error_code code;
  if (path.empty()) {
    error = "an output file name is empty";
    return std::nullopt;
  }
  if (std::filesystem::is_directory(target, code)) {
    error = "cannot write " + path + ": it is a folder";
    return std::nullopt;
  }
  const std::filesystem::path temporary = TemporaryBeside(target);
  errno = 0;
  std::ofstream probe(temporary, std::ios::binary | std::ios::trunc);
  if (!probe) {
    error = "cannot write " + path + ": " + Reason();
    return std::nullopt;
  }
  return AtomicFile(path, temporary);
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)) {
  other.temporary_.clear();
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (temporary_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  temporary_.clear();
}

bool AtomicFile::Commit(const std::string& text, std::string& error) {
  if (temporary_.empty()) {
    error = "cannot write " + path_ + ": already written";
    return false;
  }
  errno = 0;
  {
    std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      error = "cannot write " + path_ + ": " + Reason();
      Discard();
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary_, std::filesystem::path(path_), code);
  if (code) {
    error = "cannot write " + path_ + ": " + code.message();
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace demon
