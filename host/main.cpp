// demon: the host program for the B_KORDUN chamber library.
#include "host/bound_command.h"
#include "host/command_line.h"
#include "host/ending_signals.h"
#include "host/exit_codes.h"
#include "host/play_command.h"
#include "host/run_command.h"
#include "host/utf8_arguments.h"

int main(int argc, char** argv) {
  demon::EndCleanlyOnSignals();
  const demon::Utf8Arguments arguments(argc, argv);
  const demon::Command command = demon::ParseCommandLine(arguments.count(), arguments.values());
  switch (command.action) {
    case demon::Action::Exit:
      return command.exitCode;
    case demon::Action::Run:
      return demon::RunHeadless(command.run);
    case demon::Action::Bound:
      return demon::RunBound(command.bound);
    case demon::Action::Play:
      return demon::RunPlay(command.play);
    case demon::Action::Default:
      // Without a command: the window where one can open, and otherwise the
      // temperature demon headless (command.run holds its defaults and any
      // global option such as --library).
      if (demon::WindowAvailable()) return demon::RunPlay(command.play);
      return demon::RunHeadless(command.run);
  }
  return demon::ExitUsage;
}
