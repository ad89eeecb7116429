// demon's command line: what the user asked for, or the help or usage
// message already printed.
#pragma once

#include <string>

namespace demon {

// The options of `demon run`.
struct RunOptions {
  std::string policy = "temperature";  // a written policy, see door_policy.h
  std::string library;                 // empty: the library beside demon
  bool quiet = false;                  // no progress bar
  std::string csv;                     // each empty when not asked for
  std::string plot;
  std::string record;
  std::string json;
};

enum class Action {
  Default,  // no subcommand
  Run,      // demon run
  Exit,     // help was shown or the line was wrong: exit with exitCode
};

struct Command {
  Action action = Action::Default;
  RunOptions run;  // for Default, the global options and defaults
  int exitCode = 0;
};

// Parses the arguments. Prints the help (exit code 0) or a usage message
// naming the problem (exit code 2) itself.
Command ParseCommandLine(int argc, const char* const* argv);

// Prints "demon: message" and a pointer to the help to standard error, and
// returns the usage exit code.
int UsageError(const std::string& message, const std::string& command = "");

}  // namespace demon
