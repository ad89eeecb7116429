#include "host/output/run_files.h"

namespace demon {

std::string DoorRecord(const std::vector<CallRecord>& trace, const std::string& policy) {
  // The comment names the run; script:FILE skips it. A policy name holds no
  // line break (it comes from one command-line argument), but a file name
  // might: keep the comment on its line whatever it holds.
  std::string name = policy;
  for (char& c : name)
    if (c == '\n' || c == '\r') c = ' ';
  std::string text = "# demon run --policy " + name + ": the door of every call\n";
  for (const CallRecord& row : trace) text += std::to_string(row.door) + '\n';
  return text;
}

}  // namespace demon
