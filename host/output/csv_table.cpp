#include "host/output/number_format.h"
#include "host/output/run_files.h"

namespace demon {

std::string CsvTable(const std::vector<CallRecord>& trace) {
  std::string text =
      "call,door,steps_left,left_atoms,right_atoms,left_temperature,right_temperature,"
      "entropy_change\n";
  for (const CallRecord& row : trace) {
    text += std::to_string(row.call) + ',' + std::to_string(row.door) + ',' +
            std::to_string(row.stepsLeft) + ',' + std::to_string(row.leftAtoms) + ',' +
            std::to_string(row.rightAtoms) + ',' + ShortestText(row.leftTemperature) + ',' +
            ShortestText(row.rightTemperature) + ',' + ShortestText(row.entropyChange) + '\n';
  }
  return text;
}

}  // namespace demon
