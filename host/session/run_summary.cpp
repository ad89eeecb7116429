#include "host/session/run_summary.h"

namespace demon {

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
