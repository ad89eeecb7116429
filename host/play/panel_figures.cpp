#include "host/play/panel_figures.h"

#include "host/language/text.h"
#include "host/output/local_figures.h"
#include "host/play/window_text.h"

namespace demon::play {

std::string TemperatureText(float temperature) {
  return LocalFixed(static_cast<double>(temperature), 3);
}

std::string ReportLine(const RunSummary& run) {
  return Format(Text().report, {{"atoms", LocalChange(run.atomDifference, 0)},
                                {"heat", LocalFixed(run.temperatureDifference, 0)}});
}

std::string EntropyLine(const RunSummary& run) {
  return Format(Text().entropyChange, {{"change", LocalChange(run.entropyChange, 2)}});
}

std::string LeastBitsLine(const RunSummary& run) {
  return Format(Text().leastBits, {{"bits", LocalFixed(run.informationBits, 1)}});
}

RunCells CellsOf(const RunSummary& run) {
  return {LocalChange(run.atomDifference, 0), LocalFixed(run.temperatureDifference, 0),
          LocalChange(run.entropyChange, 1), LocalFixed(run.informationBits, 1)};
}

}  // namespace demon::play
