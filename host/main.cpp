// demon: the host program for the B_KORDUN chamber library.
#include "host/command_line.h"
#include "host/exit_codes.h"
#include "host/run_command.h"

int main(int argc, char** argv) {
  const demon::Command command = demon::ParseCommandLine(argc, argv);
  switch (command.action) {
    case demon::Action::Exit:
      return command.exitCode;
    case demon::Action::Run:
      return demon::RunHeadless(command.run);
    case demon::Action::Default:
      // Without a command: the window once demon has one and a display is
      // present (`demon play`); until then, and always without a display,
      // the temperature demon headless (command.run holds its defaults and
      // any global option such as --library).
      return demon::RunHeadless(command.run);
  }
  return demon::ExitUsage;
}
