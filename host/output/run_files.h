// The files `demon run` can write, each built whole as text from the run's
// trace and summary (see atomic_file.h for how they reach the disk).
#pragma once

#include <string>
#include <vector>

#include "host/session/run_session.h"
#include "host/session/run_summary.h"

namespace demon {

// A header, a row for the layout M_BEGIN made (call 0, no door), then one
// row per call: call, door, steps left, counts, temperatures and the gas's
// entropy change.
std::string CsvTable(const CallRecord& start, const std::vector<CallRecord>& trace);
inline std::string CsvTable(const RunSession& session) {
  return CsvTable(session.Start(), session.Trace());
}

// The door of every call, one per line after a comment line, in the form
// the policy script:FILE reads: playing it back repeats the run exactly.
std::string DoorRecord(const std::vector<CallRecord>& trace, const std::string& policy);

// The same for a run played in the window, whose comment names who played
// it ("human, then temperature") and how to replay it.
std::string PlayedDoorRecord(const std::vector<CallRecord>& trace, const std::string& players);

// The run's summary as a JSON object.
std::string JsonSummary(const RunSummary& summary);

// Counts and temperatures of both chambers, the door and the gas's entropy
// change over the run, as an SVG picture with labelled axes.
std::string SvgPlot(const std::vector<CallRecord>& trace, const std::string& policy);

}  // namespace demon
