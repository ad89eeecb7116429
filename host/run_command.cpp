#include "host/run_command.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "host/exit_codes.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"
#include "host/output/atomic_file.h"
#include "host/output/output_paths.h"
#include "host/output/progress_bar.h"
#include "host/output/run_files.h"
#include "host/output/summary_text.h"
#include "host/output/terminal.h"
#include "host/planner_report.h"
#include "host/policies/door_policy.h"
#include "host/policies/planner_policy.h"
#include "host/session/run_session.h"
#include "host/session/run_summary.h"
#include "host/session/whole_run.h"

namespace demon {
namespace {

// An output file asked for on the command line, with what goes into it.
struct Output {
  AtomicFile file;
  std::function<std::string(const RunSession&, const RunSummary&)> text;
};

int LibraryError(const std::string& message) {
  WriteText(stderr, "demon: " + message + "\n");
  return ExitLibrary;
}

// A library that would not load: what the loader said, and how to name
// another one.
int LoadError(const std::string& message, bool givenPath) {
  return LibraryError(
      message + "\n" +
      (givenPath
           ? std::string(Tr("Give the chamber library's path with --library PATH."))
           : Format(Tr("demon looks for {file} beside itself; give another with --library PATH."),
                    {{"file", std::string(KordunLibraryFileName())}})));
}

}  // namespace

int RunHeadless(const RunOptions& options) {
  const bool terminal = !options.quiet && StandardErrorIsTerminal();
  PolicyResult made =
      MakeHandOver(options.policy, options.then, SettingsFor(options.planning, terminal));
  if (!made.policy) return UsageError("--policy: " + made.error, "run");
  DoorPolicy& policy = *made.policy;
  const std::string name = policy.Name();
  if (!made.warning.empty())
    WriteText(stderr,
              "demon: " + Format(Tr("warning: {warning}"), {{"warning", made.warning}}) + "\n");

  // Two outputs in one file would keep only the last: refused before the run.
  const NamedOutput named[] = {{"--csv", options.csv},
                               {"--plot", options.plot},
                               {"--record", options.record},
                               {"--json", options.json}};
  if (const std::string clash = OutputClash(named); !clash.empty()) return UsageError(clash, "run");
  // Nor may an output overwrite what the run reads.
  const std::string path = options.library.empty() ? DefaultKordunLibraryPath() : options.library;
  const NamedInput inputs[] = {{"--policy", std::string(ScriptFile(options.policy))},
                               {"--then", std::string(ScriptFile(options.then))},
                               {"--library", path}};
  if (const std::string clash = OutputOverInput(named, inputs); !clash.empty())
    return UsageError(clash, "run");
  bool standardOutputTaken = false;
  for (const NamedOutput& output : named) standardOutputTaken |= output.path == StandardOutputName;

  // Every output file is opened before the run, so a path that cannot be
  // written costs no run and leaves nothing behind.
  std::vector<Output> outputs;
  const auto want = [&](const std::string& target, auto text) {
    if (target.empty()) return true;
    std::string error;
    std::optional<AtomicFile> file = AtomicFile::Create(target, error);
    if (!file) {
      UsageError(error, "run");
      return false;
    }
    outputs.push_back({std::move(*file), text});
    return true;
  };
  if (!want(options.csv, [](const RunSession& s, const RunSummary&) { return CsvTable(s); }) ||
      !want(options.plot,
            [&](const RunSession& s, const RunSummary&) { return SvgPlot(s.Trace(), name); }) ||
      !want(options.record,
            [&](const RunSession& s, const RunSummary&) { return DoorRecord(s.Trace(), name); }) ||
      !want(options.json, [](const RunSession&, const RunSummary& r) { return JsonSummary(r); }))
    return ExitUsage;

  const LoadResult loaded = LoadKordunLibrary(path);
  if (!loaded.error.empty()) return LoadError(loaded.error, !options.library.empty());

  RunSession session(loaded.library);
  ProgressBar progress(terminal, CallsPerRun);
  if (!PlayWholeRun(session, policy,
                    [&](const CallRecord& record) { progress.Update(record.call); }))
    return LibraryError(NoStatusBlock(path));
  progress.Finish();
  if (session.Overran())
    return LibraryError(
        Format(Tr("the library {library} did not finish its run: StepsLeft reads {left} after "
                  "{calls} calls (it should count down to 0)"),
               {{"library", path},
                {"left", std::to_string(session.Block().StepsLeft)},
                {"calls", std::to_string(KORDUN_CALLS_PER_RUN)}}));

  // An output on standard output keeps it to itself: the figures go to
  // standard error then, beside the progress bar.
  const RunSummary summary = Summarize(session, name);
  std::FILE* figures = standardOutputTaken ? stderr : stdout;
  WriteText(figures, SummaryText(summary));
  if (const PlannerPolicy* planner = FindPlanner(policy); planner && planner->Planned())
    WriteText(figures, PlanText(*planner->Planned(), planner->PlannedAt()));
  std::fflush(figures);

  for (Output& output : outputs) {
    std::string error;
    if (!output.file.Commit(output.text(session, summary), error)) {
      WriteText(stderr, "demon: " + error + "\n");
      return ExitUsage;
    }
  }

  if (!options.noReport) session.ShowReport();
  return ExitSuccess;
}

}  // namespace demon
