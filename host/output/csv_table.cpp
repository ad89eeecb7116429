#include "host/output/number_format.h"
#include "host/output/run_files.h"

namespace demon {
namespace {

std::string Row(const CallRecord& row, const std::string& door) {
  return std::to_string(row.call) + ',' + door + ',' + std::to_string(row.stepsLeft) + ',' +
         std::to_string(row.leftAtoms) + ',' + std::to_string(row.rightAtoms) + ',' +
         ShortestText(row.leftTemperature) + ',' + ShortestText(row.rightTemperature) + ',' +
         ShortestText(row.entropyChange) + '\n';
}

}  // namespace

std::string CsvTable(const CallRecord& start, const std::vector<CallRecord>& trace) {
  std::string text =
      "call,door,steps_left,left_atoms,right_atoms,left_temperature,right_temperature,"
      "entropy_change\n";
  // Call 0 is the layout M_BEGIN made, before any door: no door to show.
  text += Row(start, "");
  for (const CallRecord& row : trace) text += Row(row, std::to_string(row.door));
  return text;
}

}  // namespace demon
