#include "host/output/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "host/language/system_error.h"
#include "host/language/text.h"
#include "host/output/temporary_files.h"
#include "host/output/terminal.h"
#include "host/utf8_path.h"

namespace demon {
namespace {

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return Format(Tr("cannot write {file}: {reason}"), {{"file", path}, {"reason", reason}});
}

// A file system error in the system's words: errno values where they are
// (every category on POSIX, the generic one on Windows).
std::string CodeText(const std::error_code& code) {
#if defined(_WIN32)
  if (code.category() != std::generic_category())
    return WindowsErrorText(static_cast<unsigned long>(code.value()));
#endif
  return SystemErrorText(code.value());
}

std::string Reason() {
  return errno != 0 ? SystemErrorText(errno) : std::string(Tr("unknown error"));
}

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
  if (path.empty()) {
    error = Tr("an output file name is empty");
    return std::nullopt;
  }
  AtomicFile file;
  file.path_ = path;
  if (path == "-") {
    file.standardOutput_ = true;
    return file;
  }
  file.target_ = PathFromUtf8(path);
  std::error_code code;
  const std::filesystem::file_status status = std::filesystem::status(file.target_, code);
  if (std::filesystem::is_directory(status)) {
    error = CannotWrite(path, Tr("it is a folder"));
    return std::nullopt;
  }
  const bool stream = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
  if (!stream) {
    // Renaming over a link would replace the link; replace what it names.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file.target_, code)))
      file.target_ = std::filesystem::weakly_canonical(file.target_, code);
    file.temporary_ = TemporaryBeside(file.target_);
    // Before the file exists, so no signal can come between the two.
    file.remembered_ = RememberTemporaryFile(file.temporary_);
  }
  errno = 0;
  file.out_ = std::make_unique<std::ofstream>(stream ? file.target_ : file.temporary_,
                                              std::ios::binary | std::ios::trunc);
  if (!*file.out_) {
    error = CannotWrite(path, Reason());
    file.Discard();
    return std::nullopt;
  }
  // Closed again until the commit: on Windows a file held open cannot be
  // removed, and Ctrl-C must be able to remove it.
  if (!stream) file.out_.reset();
  return file;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      remembered_(other.remembered_),
      out_(std::move(other.out_)),
      standardOutput_(other.standardOutput_),
      committed_(other.committed_) {
  other.temporary_.clear();
  other.remembered_ = -1;
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  out_.reset();
  if (temporary_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  temporary_.clear();
  ForgetTemporaryFile(remembered_);
  remembered_ = -1;
}

bool AtomicFile::Commit(const std::string& text, std::string& error) {
  if (standardOutput_ && !committed_) {
    committed_ = true;
    WriteStandardOutputAsIs();
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      error = Format(Tr("cannot write to standard output: {reason}"), {{"reason", Reason()}});
      return false;
    }
    return true;
  }
  if (committed_ || (!out_ && temporary_.empty())) {
    error = CannotWrite(path_, Tr("already written"));
    return false;
  }
  errno = 0;
  if (!out_) out_ = std::make_unique<std::ofstream>(temporary_, std::ios::binary | std::ios::trunc);
  if (!*out_) {
    error = CannotWrite(path_, Reason());
    Discard();
    return false;
  }
  out_->write(text.data(), static_cast<std::streamsize>(text.size()));
  out_->close();
  if (!*out_) {
    error = CannotWrite(path_, Reason());
    Discard();
    return false;
  }
  out_.reset();
  if (temporary_.empty()) return true;  // written straight into a stream
  std::error_code code;
  std::filesystem::rename(temporary_, target_, code);
  if (code) {
    error = CannotWrite(path_, CodeText(code));
    Discard();
    return false;
  }
  temporary_.clear();
  ForgetTemporaryFile(remembered_);
  remembered_ = -1;
  committed_ = true;
  return true;
}

}  // namespace demon
