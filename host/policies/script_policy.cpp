// Doors read from a file, one per line: a recorded run played back, or a
// sequence written by hand. Calls past the end of the file close the door.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include "host/language/system_error.h"
#include "host/language/text.h"
#include "host/policies/door_number.h"
#include "host/policies/policy_makers.h"
#include "host/utf8_path.h"
#include "library/B_KORDUN.h"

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
  int LastCall() const override { return static_cast<int>(doors_.size()); }

 private:
  std::string file_;
  std::vector<uint8_t> doors_;  // doors_[k] is the door of call k + 1
};

// The calls of a run, each of which plays one line of the script.
constexpr std::size_t CallsInScript = KORDUN_CALLS_PER_RUN;

std::string_view Trimmed(std::string_view text) {
  const char* const blanks = " \t\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A line's door text: what stands before any '#' comment, without blanks.
std::string_view DoorText(std::string_view line) { return Trimmed(line.substr(0, line.find('#'))); }

// The UTF-8 byte-order mark some editors put at the start of a text file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string CannotRead(const std::string& file, const std::string& reason) {
  return Format(Tr("cannot read the script {file}: {reason}"),
                {{"file", file}, {"reason", reason}});
}

// A door record is a thousand lines and a hand-written script a few
// thousand more; a file far beyond that (a device that never ends, such as
// /dev/zero) is not a script, and is refused once this much is read.
constexpr std::size_t LargestScript = std::size_t{16} << 20;

// The whole script, or a message saying why it could not be read.
std::optional<std::string> ReadScript(std::istream& in, const std::string& file,
                                      std::string& error) {
  std::string text;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > LargestScript) {
      error = CannotRead(file, Tr("it is longer than 16 MiB, far more than the doors of a run "
                                  "(a door record is about 1000 lines)"));
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = CannotRead(file, Tr("read error"));
    return std::nullopt;
  }
  return text;
}

// The page has no standard input to read (a browser would prompt for it).
#ifdef __EMSCRIPTEN__
constexpr bool StandardInputReadable = false;
#else
constexpr bool StandardInputReadable = true;
#endif

}  // namespace

std::string_view ScriptFile(std::string_view policyText) {
  constexpr std::string_view Prefix = "script:";
  return policyText.starts_with(Prefix) ? policyText.substr(Prefix.size()) : std::string_view();
}

PolicyResult MakeScriptPolicy(std::string_view argument) {
  const std::string file(argument);
  if (file.empty()) return {nullptr, Tr("policy 'script:' needs a file name: script:FILE")};
  std::string error;
  std::optional<std::string> text;
  if (file == StandardInputName && StandardInputReadable) {
    text = ReadScript(std::cin, file, error);
  } else {
    std::error_code ignored;
    if (std::filesystem::is_directory(PathFromUtf8(file), ignored))
      return {nullptr, CannotRead(file, Tr("it is a folder"))};
    errno = 0;
    std::ifstream in(PathFromUtf8(file), std::ios::binary);
    if (!in) return {nullptr, CannotRead(file, SystemErrorText(errno))};
    text = ReadScript(in, file, error);
  }
  if (!text) return {nullptr, error};

  std::vector<uint8_t> doors;
  std::string_view rest = *text;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view view = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (number == 1 && view.starts_with(ByteOrderMark)) view.remove_prefix(ByteOrderMark.size());
    const std::string_view door = DoorText(view);
    if (door.empty()) continue;
    const std::optional<uint8_t> parsed = ParseDoor(door);
    if (!parsed)
      return {nullptr, Format(Tr("script {file}, line {line}: {problem}"),
                              {{"file", file},
                               {"line", std::to_string(number)},
                               {"problem", WhyNotADoor(door)}})};
    doors.push_back(*parsed);
  }
  // Neither stops a run, but both are most likely not what was meant.
  std::string warning;
  if (doors.empty())
    warning = Format(Tr("the script {file} holds no door: every call keeps the door closed"),
                     {{"file", file}});
  else if (doors.size() > CallsInScript)
    warning = Format(TrN("the script {file} holds {doors} doors, but a run makes {calls} calls: "
                         "the last one is not played",
                         "the script {file} holds {doors} doors, but a run makes {calls} calls: "
                         "the last {extra} are not played",
                         doors.size() - CallsInScript),
                     {{"file", file},
                      {"doors", std::to_string(doors.size())},
                      {"calls", std::to_string(CallsInScript)},
                      {"extra", std::to_string(doors.size() - CallsInScript)}});
  return {std::make_unique<ScriptPolicy>(file, std::move(doors)), {}, warning};
}

}  // namespace demon
