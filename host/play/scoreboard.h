// The scoreboard: the person's run (or the watched demon's) against the
// closed door, the open door and each automatic demon. Every run starts from
// the same layout, so the others are run once, headless, on the same
// library before play begins; the library keeps one global run, so this
// must not happen while a played run is under way.
#pragma once

#include <string>
#include <vector>

#include "host/loader/kordun_library.h"
#include "host/session/run_summary.h"

namespace demon::play {

// The players the scoreboard holds every run against, as written.
inline constexpr const char* ReferencePlayers[] = {"closed", "open", "temperature", "pressure"};

// Runs each reference player through a whole run without a window and
// without the library's report. A player the library could not run (no
// block) is left out.
std::vector<RunSummary> RunReferencePlayers(const KordunLibrary& library);

struct ScoreRow {
  RunSummary summary;
  bool thisRun = false;  // the run just played, not a reference
};

// This run among the references, best sorter first: ranked by how far the
// gas's entropy fell (the lower the change, the more the demon sorted).
std::vector<ScoreRow> RankRuns(const std::vector<RunSummary>& references,
                               const RunSummary& thisRun);

}  // namespace demon::play
