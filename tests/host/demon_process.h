// demon run as a separate program, the way a user or a script runs it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace demon_test {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally (a crash)
  int endedBy = 0;    // the signal that ended it, if one did
  std::string out;    // what it wrote to standard output
  std::string err;    // what it wrote to standard error
};

// Environment variables set for one run, after the defaults below.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Where a run starts, where its streams go and what it is sent, beyond the
// arguments.
struct Launch {
  Environment environment;          // set after the defaults below
  std::string workingFolder;        // empty: the test's own
  bool errorIntoOutput = false;     // both streams into out, in the order written
  std::string input;                // what it reads on standard input
  bool outputClosed = false;        // standard output a pipe nobody reads
  std::vector<int> ignoredSignals;  // started ignoring these, as nohup starts a program
  // Sent this signal (0: none) once signalWhen holds, asked every 10 ms
  // for at most 10 s (always, when it is empty).
  int signal = 0;
  std::function<bool()> signalWhen;
};

// Runs the built demon with the arguments, without a display (so the
// library's report goes to standard error) and with a plain C locale,
// unless the environment given says otherwise.
ProcessResult RunDemonWith(const std::vector<std::string>& arguments, const Launch& launch);
inline ProcessResult RunDemon(const std::vector<std::string>& arguments,
                              const Environment& environment = {}) {
  Launch launch;
  launch.environment = environment;
  return RunDemonWith(arguments, launch);
}

// A fresh empty folder, removed with everything in it when it goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names of the files in the folder, sorted.
  std::vector<std::string> Files() const;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace demon_test
