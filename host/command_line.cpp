#include "host/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "host/exit_codes.h"
#include "host/policies/door_policy.h"

namespace demon {
namespace {

constexpr const char* Description =
    "demon drives the B_KORDUN chamber library: 1000 atoms in a 200 x 100 box, a partition at\n"
    "x = 100 with a door whose half-width (0..25) the demon sets every call. A run is 1000\n"
    "calls of M_RAB; the call after it shows the library's report.";

constexpr const char* EntropyNote =
    "Entropy: each chamber is taken as a two-dimensional ideal gas, S/k = N ln(A/N) +\n"
    "N ln(E/N) + const, with A = 100 x 100 and E = sum (VX^2 + VY^2) / 2 of its atoms. demon\n"
    "shows the change of the gas's S/k since the start of the run and, when it fell, the least\n"
    "information the demon must have recorded: -dS / ln 2 bits. The atoms never collide, so\n"
    "this is an estimate, not an equilibrium entropy.";

std::string PolicyLine(std::string_view syntax, std::string_view summary) {
  std::string line(syntax);
  line.resize(std::max<std::size_t>(line.size(), 16), ' ');
  return "  " + line + "  " + std::string(summary) + "\n";
}

std::string PolicyHelp() {
  std::string text = "Policies (--policy):\n";
  for (const PolicyKind& kind : PolicyKinds()) text += PolicyLine(kind.syntax, kind.summary);
  return text;
}

// CLI11 takes the next argument as an option's value whatever it looks like,
// so `--csv --quiet` would write a file named "--quiet". A value that starts
// with a dash is taken as a forgotten value instead.
const CLI::Validator NotAnOption(
    [](std::string& value) -> std::string {
      if (!value.empty() && value.front() == '-')
        return "the value is missing (got '" + value + "')";
      return {};
    },
    "", "value");

}  // namespace

int UsageError(const std::string& message, const std::string& command) {
  const std::string help = command.empty() ? "demon --help" : "demon " + command + " --help";
  std::fprintf(stderr, "demon: %s\nRun '%s' for the options.\n", message.c_str(), help.c_str());
  return ExitUsage;
}

Command ParseCommandLine(int argc, const char* const* argv) {
  Command command;
  RunOptions& options = command.run;

  CLI::App app(Description, "demon");
  app.footer(
      "Without a command demon opens the window (`demon play`) when a display is present\n"
      "(DISPLAY or WAYLAND_DISPLAY) and the window was built in, and otherwise runs\n"
      "`demon run --policy temperature`.\n"
      "Exit codes: 0 done, 2 bad command line or output file, 3 library problem.");
  // --library may stand before or after the command: both fill one value.
  const auto addLibrary = [&](CLI::App& where) {
    where
        .add_option("--library", options.library,
                    "the chamber library to load (default: the B_KORDUN beside demon)")
        ->type_name("PATH")
        ->check(NotAnOption);
  };
  addLibrary(app);

  CLI::App* run = app.add_subcommand("run", "run the chamber headless with a policy");
  addLibrary(*run);
  run->add_option("--policy,-p", options.policy, "who sets the door (see below)")
      ->type_name("POLICY")
      ->check(NotAnOption)
      ->capture_default_str();
  run->add_flag("--quiet,-q", options.quiet, "no progress bar on standard error");
  run->add_option("--csv", options.csv,
                  "write a row per call: call, door, steps left, counts, temperatures, dS")
      ->type_name("FILE")
      ->check(NotAnOption);
  run->add_option("--plot", options.plot, "draw counts and temperatures over the run as SVG")
      ->type_name("FILE.svg")
      ->check(NotAnOption);
  run->add_option("--record", options.record,
                  "write every call's door; --policy script:FILE replays the run")
      ->type_name("FILE")
      ->check(NotAnOption);
  run->add_option("--json", options.json, "write the run's summary as JSON")
      ->type_name("FILE")
      ->check(NotAnOption);
  run->footer(PolicyHelp() + "\nOutput files are written whole or not at all.\n\n" + EntropyNote);

  PlayOptions& play = command.play;
  CLI::App* playCommand =
      app.add_subcommand("play", "play the demon in a window (Linux, with SDL2), or watch one");
  addLibrary(*playCommand);
  playCommand
      ->add_option("--policy,-p", play.policy,
                   "who sets the door: human (you: Space or the mouse) or a policy below")
      ->type_name("POLICY")
      ->check(NotAnOption)
      ->capture_default_str();
  playCommand->add_option("--fps", play.fps, "calls per second (1..120)")
      ->type_name("N")
      ->check(CLI::Range(1, 120))
      ->capture_default_str();
  playCommand->add_option("--frames", play.frames, "stop after N calls (for tests and demos)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  playCommand
      ->add_option("--screenshot", play.screenshot,
                   "write the last frame as PNG and exit without the report windows")
      ->type_name("FILE.png")
      ->check(NotAnOption);
  playCommand->footer(
      "Keys: hold Space (or the left mouse button over the chamber) to open the door;\n"
      "Up/Down or the wheel set its half-width 0..25; P pause, N one call while paused,\n"
      "R restart, A next demon to watch, +/- frames per second, Esc quit.\n\n" +
      PolicyHelp() + PolicyLine("human", "you set the door (the default)") + "\n" + EntropyNote);

  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    command.action = Action::Exit;
    // Help and version requests come through here too, with code 0.
    if (error.get_exit_code() == 0) {
      command.exitCode = app.exit(error);
      return command;
    }
    const std::string where = run->parsed() ? "run" : playCommand->parsed() ? "play" : "";
    command.exitCode = UsageError(error.what(), where);
    return command;
  }
  // Both commands share the one --library value, wherever it was written.
  play.library = options.library;
  command.action = run->parsed()           ? Action::Run
                   : playCommand->parsed() ? Action::Play
                                           : Action::Default;
  return command;
}

}  // namespace demon
