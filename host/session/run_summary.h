// The figures of a finished run, as demon prints and saves them.
#pragma once

#include <cstdint>
#include <string>

#include "host/session/block_figures.h"
#include "host/session/run_session.h"

namespace demon {

struct RunSummary {
  std::string policy;   // as written, e.g. "fixed:10"
  std::string library;  // the path the library was loaded from
  int calls = 0;
  int32_t leftAtoms = 0;
  int32_t rightAtoms = 0;
  float leftTemperature = 0.0f;
  float rightTemperature = 0.0f;
  int32_t atomDifference = 0;          // right minus left, as the report shows it
  double temperatureDifference = 0.0;  // |right - left| x 1000, as the report shows it
  double entropyChange = 0.0;          // S/k of the gas, end minus start
  double informationBits = 0.0;        // the least the demon must have recorded
  uint64_t blockHash = 0;              // 64-bit FNV-1a of the final 16,020-byte block
};

// Sums up a session after its calls.
RunSummary Summarize(const RunSession& session, const std::string& policy);

}  // namespace demon
