#include "host/run_command.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "host/exit_codes.h"
#include "host/loader/kordun_library.h"
#include "host/output/atomic_file.h"
#include "host/output/progress_bar.h"
#include "host/output/run_files.h"
#include "host/output/summary_text.h"
#include "host/output/terminal.h"
#include "host/policies/door_policy.h"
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
  std::fprintf(stderr, "demon: %s\n", message.c_str());
  return ExitLibrary;
}

}  // namespace

int RunHeadless(const RunOptions& options) {
  PolicyResult made = MakePolicy(options.policy);
  if (!made.policy) return UsageError("--policy: " + made.error, "run");
  DoorPolicy& policy = *made.policy;
  const std::string name = policy.Name();

  // Every output file is opened before the run, so a path that cannot be
  // written costs no run and leaves nothing behind.
  std::vector<Output> outputs;
  const auto want = [&](const std::string& path, auto text) {
    if (path.empty()) return true;
    std::string error;
    std::optional<AtomicFile> file = AtomicFile::Create(path, error);
    if (!file) {
      UsageError(error, "run");
      return false;
    }
    outputs.push_back({std::move(*file), text});
    return true;
  };
  if (!want(options.csv,
            [](const RunSession& s, const RunSummary&) { return CsvTable(s.Trace()); }) ||
      !want(options.plot,
            [&](const RunSession& s, const RunSummary&) { return SvgPlot(s.Trace(), name); }) ||
      !want(options.record,
            [&](const RunSession& s, const RunSummary&) { return DoorRecord(s.Trace(), name); }) ||
      !want(options.json, [](const RunSession&, const RunSummary& r) { return JsonSummary(r); }))
    return ExitUsage;

  const std::string path = options.library.empty() ? DefaultKordunLibraryPath() : options.library;
  const LoadResult loaded = LoadKordunLibrary(path);
  if (!loaded.error.empty()) return LibraryError(loaded.error);

  RunSession session(loaded.library);
  ProgressBar progress(!options.quiet && StandardErrorIsTerminal(), CallsPerRun);
  if (!PlayWholeRun(session, policy,
                    [&](const CallRecord& record) { progress.Update(record.call); }))
    return LibraryError("the library " + path + " handed out no status block");
  progress.Finish();

  const RunSummary summary = Summarize(session, name);
  std::fputs(SummaryText(summary).c_str(), stdout);
  std::fflush(stdout);

  for (Output& output : outputs) {
    std::string error;
    if (!output.file.Commit(output.text(session, summary), error)) {
      std::fprintf(stderr, "demon: %s\n", error.c_str());
      return ExitUsage;
    }
  }

  session.ShowReport();
  return ExitSuccess;
}

}  // namespace demon
