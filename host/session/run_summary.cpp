#include "host/session/run_summary.h"

#include <cmath>

#include "library/B_KORDUN.h"

namespace demon {

uint64_t BlockFingerprint(const TStatusBlock& block) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
  uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < sizeof block; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

double ReportTemperatureDifference(const TStatusBlock& block) {
  // The report's own arithmetic: the difference of the two singles taken in
  // double precision, then scaled.
  return std::fabs(static_cast<double>(block.RightTemperature) -
                   static_cast<double>(block.LeftTemperature)) *
         static_cast<double>(KORDUN_REPORT_SCALE);
}

RunSummary Summarize(const RunSession& session, const std::string& policy) {
  const TStatusBlock& block = session.Block();
  RunSummary summary;
  summary.policy = policy;
  summary.library = session.Library().path;
  summary.calls = static_cast<int>(session.Trace().size());
  summary.leftAtoms = block.LeftAtoms;
  summary.rightAtoms = block.RightAtoms;
  summary.leftTemperature = block.LeftTemperature;
  summary.rightTemperature = block.RightTemperature;
  summary.atomDifference = block.RightAtoms - block.LeftAtoms;
  summary.temperatureDifference = ReportTemperatureDifference(block);
  summary.entropyChange = session.Ledger().Change(block);
  summary.informationBits = LeastInformationBits(summary.entropyChange);
  summary.blockHash = BlockFingerprint(block);
  return summary;
}

}  // namespace demon
