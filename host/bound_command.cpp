#include "host/bound_command.h"

#include <cstdio>

#include "host/exit_codes.h"
#include "host/language/text.h"
#include "host/loader/kordun_library.h"
#include "host/output/terminal.h"
#include "host/planner/interrupt.h"
#include "host/planner/progress.h"
#include "host/planner_report.h"
#include "host/session/run_session.h"

namespace demon {
namespace {

// Pads to a width in characters: a Russian heading's UTF-8 letters are two
// bytes each.
std::string Padded(std::string text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

}  // namespace

int RunBound(const BoundOptions& options) {
  const bool terminal = !options.quiet && StandardErrorIsTerminal();
  std::unique_ptr<DoorPolicy> policy;
  if (!options.policy.empty()) {
    PolicyResult made =
        MakeHandOver(options.policy, options.then, SettingsFor(options.planning, terminal));
    if (!made.policy) return UsageError("--policy: " + made.error, "bound");
    if (!made.warning.empty())
      WriteText(stderr,
                "demon: " + Format(Tr("warning: {warning}"), {{"warning", made.warning}}) + "\n");
    if (made.policy->LastCall() == DoorPolicy::NeverEnds)
      return UsageError(Format(Tr("--policy: '{policy}' never ends, so no state is left to bound "
                                  "(a script:FILE ends)"),
                               {{"policy", made.policy->Name()}}),
                        "bound");
    policy = std::move(made.policy);
  } else if (!options.then.empty()) {
    return UsageError(Tr("--then needs a --policy to take over from"), "bound");
  }

  const std::string path = options.library.empty() ? DefaultKordunLibraryPath() : options.library;
  const LoadResult loaded = LoadKordunLibrary(path);
  if (!loaded.error.empty()) {
    WriteText(stderr, "demon: " + loaded.error + "\n");
    return ExitLibrary;
  }
  RunSession session(loaded.library);
  if (!session.Begin()) {
    WriteText(stderr, "demon: " + NoStatusBlock(path) + "\n");
    return ExitLibrary;
  }
  int calls = 0;
  if (policy) {
    policy->Reset();
    while (!session.Finished() && calls < policy->LastCall()) {
      ++calls;
      session.Call(policy->Decide(session.Block(), calls));
    }
  }

  const TStatusBlock& block = session.Block();
  WriteText(stdout,
            Format(TrN("after {calls} call ({left} left): the best each goal could still reach\n",
                       "after {calls} calls ({left} left): the best each goal could still reach\n",
                       static_cast<unsigned long>(calls)),
                   {{"calls", std::to_string(calls)}, {"left", std::to_string(block.StepsLeft)}}));
  WriteText(stdout, Padded(TrC("table heading", "goal"), 13) +
                        Padded(TrC("table heading", "bound"), 18) +
                        Padded(TrC("table heading", "planned"), 18) + "\n");
  const PlannerSettings settings = SettingsFor(options.planning, terminal);
  // One Ctrl-C ends the search of every goal: the bounds need none, and
  // each goal's best plan so far is printed.
  const InterruptStop interrupt;
  for (const planner::Objective objective :
       {planner::Objective::Pressure, planner::Objective::Temperature,
        planner::Objective::Report}) {
    planner::SearchOptions search = settings.search;
    search.stop = &interrupt.Flag();
    PlanningProgress progress(objective, search.budgetSeconds, terminal);
    if (terminal)
      search.progress = [&](double spent, double best) { progress.Update(spent, best); };
    const planner::Plan plan = planner::PlanRun(block, objective, search);
    progress.Finish();
    // Where the plan is not proven, the bound beside it is the tightest
    // the planner has, and the line says which it is.
    const char* which =
        plan.boundSource == planner::BoundSource::ExactSolver
            ? Tr("the bound is the exact solver's")
        : plan.boundSource == planner::BoundSource::Coupled ? Tr("the bound is the coupled one")
        : plan.boundSource == planner::BoundSource::Grouped ? Tr("the bound is the grouped one")
                                                            : Tr("the bound is the per-atom one");
    // TRANSLATORS: a plan's verdict, then which bound it is measured against.
    const char* unproven = Tr("{verdict}; {which}");
    const std::string verdict =
        plan.boundReached ? std::string(Tr("the bound is reached"))
        : plan.proven     ? std::string(Tr("proven best"))
        : plan.stopped
            ? Format(unproven, {{"verdict", Tr("not proven (search stopped)")}, {"which", which}})
            : Format(unproven, {{"verdict", Tr("not proven")}, {"which", which}});
    WriteText(stdout, Padded(std::string(ObjectiveName(objective)), 13) +
                          Padded(FigureText(objective, plan.bound), 18) +
                          Padded(FigureText(objective, plan.value), 18) + verdict + "\n");
    std::fflush(stdout);
  }
  return ExitSuccess;
}

}  // namespace demon
