// The figures both windows show, as text in the chosen language with its
// decimal separator (host/output/local_figures.h): the chambers'
// temperatures, the run's lines under them, and a run's cells in the marks
// to beat and the scoreboard. The SDL window and the Windows one both print
// these, so neither writes a figure its own way.
#pragma once

#include <string>

#include "host/session/run_summary.h"

namespace demon::play {

// A chamber's temperature, to a thousandth.
std::string TemperatureText(float temperature);

// The lines under the chambers: the report's two figures, the gas's entropy
// change, and the least information the demon must have recorded.
std::string ReportLine(const RunSummary& run);
std::string EntropyLine(const RunSummary& run);
std::string LeastBitsLine(const RunSummary& run);

// A run's cells in the marks to beat and the scoreboard.
struct RunCells {
  std::string atoms;   // right minus left, signed
  std::string heat;    // |T R - T L| x 1000, whole
  std::string change;  // dS/k to a tenth, signed
  std::string bits;    // the least information recorded, to a tenth
};
RunCells CellsOf(const RunSummary& run);

}  // namespace demon::play
