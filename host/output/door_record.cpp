#include "host/output/run_files.h"

namespace demon {
namespace {

// The comment names the run; script:FILE skips it. A policy name holds no
// line break (it comes from one command-line argument), but a file name
// might: keep the comment on its line whatever it holds.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string Doors(const std::vector<CallRecord>& trace) {
  std::string text;
  for (const CallRecord& row : trace) text += std::to_string(row.door) + '\n';
  return text;
}

}  // namespace

std::string DoorRecord(const std::vector<CallRecord>& trace, const std::string& policy) {
  return "# demon run --policy " + OneLine(policy) + ": the door of every call\n" + Doors(trace);
}

std::string PlayedDoorRecord(const std::vector<CallRecord>& trace, const std::string& players) {
  return "# demon play, the door set by " + OneLine(players) +
         ": the door of every call; demon run --policy script:FILE replays it\n" + Doors(trace);
}

}  // namespace demon
