// Doors read from a file, one per line: a recorded run played back, or a
// sequence written by hand. Calls past the end of the file close the door.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "host/policies/door_number.h"
#include "host/policies/policy_makers.h"

namespace demon {
namespace {

class ScriptPolicy final : public DoorPolicy {
 public:
  ScriptPolicy(std::string file, std::vector<uint8_t> doors)
      : file_(std::move(file)), doors_(std::move(doors)) {}
  std::string Name() const override { return "script:" + file_; }
  void Reset() override {}
  uint8_t Decide(const TStatusBlock&, int call) override {
    // The script is indexed by call rather than read as a stream, so a host
    // that restarts a run or skips a call still lines up with the file.
    if (call < 1 || static_cast<std::size_t>(call) > doors_.size()) return 0;
    return doors_[static_cast<std::size_t>(call) - 1];
  }

 private:
  std::string file_;
  std::vector<uint8_t> doors_;  // doors_[k] is the door of call k + 1
};

std::string_view Trimmed(std::string_view text) {
  const char* const blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

PolicyResult MakeScriptPolicy(std::string_view argument) {
  const std::string file(argument);
  if (file.empty()) return {nullptr, "policy 'script:' needs a file name: script:FILE"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {nullptr, "cannot read the script " + file + ": " + std::strerror(errno)};
  std::vector<uint8_t> doors;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::optional<uint8_t> door = ParseDoor(text);
    if (!door)
      return {nullptr,
              "script " + file + ", line " + std::to_string(number) + ": " + WhyNotADoor(text)};
    doors.push_back(*door);
  }
  if (in.bad()) return {nullptr, "cannot read the script " + file + ": read error"};
  return {std::make_unique<ScriptPolicy>(file, std::move(doors)), {}};
}

}  // namespace demon
