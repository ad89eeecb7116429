#include "host/session/run_summary.h"

#include <cmath>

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
  // The report's own arithmetic: the difference of the two singles taken in
  // double precision, then scaled.
  summary.temperatureDifference = std::fabs(static_cast<double>(block.RightTemperature) -
                                            static_cast<double>(block.LeftTemperature)) *
                                  1000.0;
  summary.entropyChange = session.Ledger().Change(block);
  summary.informationBits = LeastInformationBits(summary.entropyChange);
  summary.blockHash = BlockFingerprint(block);
  return summary;
}

}  // namespace demon
