#include "host/play/scoreboard.h"

#include <algorithm>

#include "host/policies/door_policy.h"
#include "host/session/run_session.h"
#include "host/session/whole_run.h"

namespace demon::play {

std::vector<RunSummary> RunReferencePlayers(const KordunLibrary& library) {
  std::vector<RunSummary> summaries;
  for (const char* written : ReferencePlayers) {
    PolicyResult made = MakePolicy(written);
    if (!made.policy) continue;
    RunSession session(library);
    if (!PlayWholeRun(session, *made.policy)) continue;
    summaries.push_back(Summarize(session, made.policy->Name()));
  }
  return summaries;
}

std::vector<ScoreRow> RankRuns(const std::vector<RunSummary>& references,
                               const RunSummary& thisRun) {
  std::vector<ScoreRow> rows;
  rows.push_back({thisRun, true});
  for (const RunSummary& summary : references) rows.push_back({summary, false});
  // Stable, so this run stands above a reference with the very same change.
  std::stable_sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
    return a.summary.entropyChange < b.summary.entropyChange;
  });
  return rows;
}

}  // namespace demon::play
