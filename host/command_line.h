// demon's command line: what the user asked for, or the help or usage
// message already printed.
#pragma once

#include <cstdint>
#include <string>

namespace demon {

// How the planning demon (planner:GOAL) searches.
struct PlanningOptions {
  double budget = 10.0;  // seconds at most; the search stops at the bound
  int threads = 0;       // 0: every core
  uint64_t seed = 1;
};

// The options of `demon run`.
struct RunOptions {
  std::string policy = "temperature";  // a written policy, see door_policy.h
  std::string then;                    // the policy that takes over once `policy` ends; empty: none
  PlanningOptions planning;
  std::string library;    // empty: the library beside demon
  bool quiet = false;     // no progress bar
  bool noReport = false;  // skip the call that shows the library's report
  std::string csv;        // each empty when not asked for; "-": standard output
  std::string plot;
  std::string record;
  std::string json;
};

// The options of `demon play`.
struct PlayOptions {
  std::string policy = "human";  // "human" (the person plays) or a written policy
  int fps = 30;                  // calls per second while not paused
  int frames = 0;                // stop after this many calls; 0: play on
  std::string screenshot;        // write the last frame here as PNG; empty: none
  std::string record;            // keep the played run's doors here; empty: none
  std::string csv;               // and its table here; empty: none
  std::string library;           // empty: the library beside demon
};

// The options of `demon bound`.
struct BoundOptions {
  std::string policy;  // played until it ends, then the bounds are taken; empty: the start
  std::string then;
  PlanningOptions planning;
  std::string library;
  bool quiet = false;
};

enum class Action {
  Default,  // no subcommand
  Run,      // demon run
  Play,     // demon play
  Bound,    // demon bound
  Exit,     // help was shown or the line was wrong: exit with exitCode
};

struct Command {
  Action action = Action::Default;
  RunOptions run;    // for Default, the global options and defaults
  PlayOptions play;  // for Play, and for Default where the window opens
  BoundOptions bound;
  std::string language;  // --lang as written; empty: the user's language
  int exitCode = 0;
};

// Parses the arguments. Prints the help (exit code 0) or a usage message
// naming the problem (exit code 2) itself.
Command ParseCommandLine(int argc, const char* const* argv);

// Prints "demon: message" and a pointer to the help to standard error, and
// returns the usage exit code. Messages follow the user's language.
int UsageError(const std::string& message, const std::string& command = "");

}  // namespace demon
