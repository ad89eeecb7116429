#include <cinttypes>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "host/output/run_files.h"

namespace demon {

std::string JsonSummary(const RunSummary& summary) {
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, summary.blockHash);
  const nlohmann::ordered_json json = {
      {"policy", summary.policy},
      {"library", summary.library},
      {"calls", summary.calls},
      {"left_atoms", summary.leftAtoms},
      {"right_atoms", summary.rightAtoms},
      {"left_temperature", summary.leftTemperature},
      {"right_temperature", summary.rightTemperature},
      {"atom_difference", summary.atomDifference},
      {"temperature_difference", summary.temperatureDifference},
      {"entropy_change", summary.entropyChange},
      {"information_bits", summary.informationBits},
      {"final_block_fnv1a", hash},
  };
  // A policy or path that is not valid UTF-8 is written with replacement
  // characters rather than stopping the run.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

}  // namespace demon
