#include "host/command_line.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include "host/exit_codes.h"
#include "host/language/text.h"
#include "host/output/number_format.h"
#include "host/output/output_paths.h"
#include "host/output/terminal.h"
#include "host/parse_errors.h"
#include "host/policies/door_policy.h"

namespace demon {
namespace {

std::string Description() {
  return Tr(
      "demon drives the B_KORDUN chamber library: 1000 atoms in a 200 x 100 box, a partition at\n"
      "x = 100 with a door whose half-width (0..25) the demon sets every call. A run is 1000\n"
      "calls of M_RAB; the call after it shows the library's report.");
}

std::string EntropyNote() {
  return Tr(
      "Entropy: each chamber is taken as a two-dimensional ideal gas, S/k = N ln(A/N) +\n"
      "N ln(E/N) + const, with A = 100 x 100 and E = sum (VX^2 + VY^2) / 2 of its atoms. demon\n"
      "shows the change of the gas's S/k since the start of the run and, when it fell, the least\n"
      "information the demon must have recorded: -dS / ln 2 bits. The atoms never collide, so\n"
      "this is an estimate, not an equilibrium entropy.");
}

std::string ClosedDoorNote() {
  return Tr(
      "A closed door (--policy closed) still ends with 16 more atoms on the left: the layout\n"
      "puts five atoms exactly on x = 100, which counts as left, and they move right in the\n"
      "first step whatever the door, so the counts and the entropy change a little. The CSV's\n"
      "row for call 0 shows the layout before that step.");
}

std::string ReportNote() {
  return Tr(
      "After the run demon makes one more call, in which the library itself shows its report:\n"
      "two message windows that wait for OK where a display is present, and otherwise the\n"
      "text on standard error. --no-report skips that call (for scripts and batch runs).");
}

std::string PolicyLine(std::string_view syntax, std::string_view summary) {
  std::string line(syntax);
  line.resize(std::max<std::size_t>(line.size(), 16), ' ');
  return "  " + line + "  " + std::string(summary) + "\n";
}

std::string PolicyHelp() {
  std::string text = Tr("Policies (--policy):\n");
  for (const PolicyKind& kind : PolicyKinds()) text += PolicyLine(kind.syntax, Tr(kind.summary));
  return text;
}

std::string MissingValue(const std::string& value) {
  return Format(Tr("the value is missing (got '{value}')"), {{"value", value}});
}

// CLI11 takes the next argument as an option's value whatever it looks like,
// so `--csv --quiet` would write a file named "--quiet". A value that starts
// with a dash is taken as a forgotten value instead.
const CLI::Validator NotAnOption(
    [](std::string& value) -> std::string {
      if (!value.empty() && value.front() == '-') return MissingValue(value);
      return {};
    },
    "", "value");

// An output's file name: not empty, not a forgotten value, "-" for standard
// output where the output allows it, and the extension of its format.
CLI::Validator OutputName(bool standardOutput, std::span<const std::string_view> extensions = {},
                          std::string_view format = {}) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        if (value.empty()) return Tr("the file name is empty");
        if (value == StandardOutputName) {
          if (standardOutput) return {};
          return Tr("cannot write to standard output ('-'): give a file name");
        }
        if (value.front() == '-') return MissingValue(value);
        if (!extensions.empty()) return ExtensionProblem(value, extensions, format);
        return {};
      },
      "", "output");
}

constexpr std::array<std::string_view, 1> SvgExtensions = {".svg"};
constexpr std::array<std::string_view, 1> PngExtensions = {".png"};

// A whole number low..high, with a plain message for anything else rather
// than CLI11's own (whose ranges print as 309-digit numbers).
template <typename Number>
CLI::Validator WholeNumber(Number low, Number high) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        Number number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        if (error == std::errc() && stop == end && number >= low && number <= high) return {};
        return Format(
            Tr("give a whole number from {low} to {high} (got '{value}')"),
            {{"low", std::to_string(low)}, {"high", std::to_string(high)}, {"value", value}});
      },
      "", "range");
}

// A number low..high, said in the same words as WholeNumber's.
CLI::Validator NumberIn(double low, double high) {
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        double number = 0.0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        if (error == std::errc() && stop == end && number >= low && number <= high) return {};
        return Format(Tr("give a number from {low} to {high} (got '{value}')"),
                      {{"low", LocalNumber(GeneralText(low, 15))},
                       {"high", LocalNumber(GeneralText(high, 15))},
                       {"value", value}});
      },
      "", "range");
}

// Which of demon's commands has an option of this name ("--csv",
// "--fps=3"); empty when none has.
std::string CommandOf(std::string_view argument, std::span<CLI::App* const> commands) {
  const std::string name(argument.substr(0, argument.find('=')));
  for (CLI::App* command : commands)
    if (command->get_option_no_throw(name) != nullptr) return command->get_name();
  return {};
}

// A mistake CLI11 would name only as "not expected": a command that does
// not exist, or an option written for the other command (or before its
// command). The message is empty when there is none; the command is the one
// whose help would put it right.
struct Misplaced {
  std::string message;
  std::string command;
};

Misplaced MisplacedWord(int argc, const char* const* argv, CLI::App& app,
                        std::span<CLI::App* const> commands) {
  CLI::App* command = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument.size() > 1 && argument.front() == '-') {
      const std::string name(argument.substr(0, argument.find('=')));
      CLI::App& where = command != nullptr ? *command : app;
      if (const CLI::Option* option = where.get_option_no_throw(name)) {
        // The option's value, whatever it looks like, is not a word to check.
        if (option->get_items_expected_max() > 0 && name.size() == argument.size()) ++i;
        continue;
      }
      const std::string owner = CommandOf(argument, commands);
      if (owner.empty()) continue;  // unknown everywhere: CLI11 names it
      if (command == nullptr)
        return {Format(Tr("{option} is an option of 'demon {command}': write it after '{command}'"),
                       {{"option", name}, {"command", owner}}),
                owner};
      return {Format(Tr("{option} belongs to 'demon {command}', not to 'demon {other}'"),
                     {{"option", name}, {"command", owner}, {"other", command->get_name()}}),
              command->get_name()};
    }
    if (command != nullptr) continue;  // CLI11 names a stray word after a command
    for (CLI::App* named : commands)
      if (argument == named->get_name()) command = named;
    if (command == nullptr)
      return {Format(Tr("unknown command '{command}' (commands: run, play, bound)"),
                     {{"command", std::string(argument)}}),
              ""};
  }
  return {};
}

// The value of --lang wherever it was written, before the parse reads it.
std::optional<std::string> LanguageArgument(int argc, const char* const* argv) {
  std::optional<std::string> language;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "--lang" && i + 1 < argc)
      language = argv[++i];
    else if (argument.starts_with("--lang="))
      language = std::string(argument.substr(7));
  }
  return language;
}

}  // namespace

int UsageError(const std::string& message, const std::string& command) {
  const std::string help = command.empty() ? "demon --help" : "demon " + command + " --help";
  WriteText(stderr, "demon: " + message + "\n" +
                        Format(Tr("Run '{help}' for the options."), {{"help", help}}) + "\n");
  return ExitUsage;
}

Command ParseCommandLine(int argc, const char* const* argv) {
  Command command;
  // The language first: every text below, the help among them, is in it.
  if (const std::optional<std::string> language = LanguageArgument(argc, argv)) {
    if (!UseLanguage(*language)) {
      command.action = Action::Exit;
      command.exitCode =
          UsageError(Format(Tr("--lang: unknown language '{language}' (known: {languages})"),
                            {{"language", *language}, {"languages", LanguageList()}}));
      return command;
    }
  }
  RunOptions& options = command.run;

  CLI::App app(Description(), "demon");
  // CLI11's own words in the help, in the user's language.
  const auto formatter = app.get_formatter();
  // TRANSLATORS: the help's own words: the heading of the usage line, and
  // the markers of options and commands in it (written in capitals there).
  formatter->label("Usage", Tr("Usage"));
  formatter->label("OPTIONS", Tr("OPTIONS"));
  formatter->label("SUBCOMMAND", Tr("SUBCOMMAND"));
  formatter->label("SUBCOMMANDS", Tr("SUBCOMMANDS"));
  formatter->label("REQUIRED", Tr("REQUIRED"));
  // TRANSLATORS: the heading of the help's list of options.
  const std::string optionsGroup = Tr("Options");
  app.option_defaults()->group(optionsGroup);
  app.set_help_flag("-h,--help", Tr("print this help and exit"));
  app.set_version_flag("--version", "demon " DEMON_VERSION, Tr("print demon's version and exit"));
  app.footer(
      Tr("Commands: run, play, bound ('demon run --help', 'demon play --help', ...).\n"
         "Without a command demon opens the window (`demon play`) when a display is present\n"
         "(DISPLAY or WAYLAND_DISPLAY) and the window was built in, and otherwise runs\n"
         "`demon run --policy temperature`.\n"
         "Messages and help follow --lang, else the user's language (LC_ALL, LC_MESSAGES, LANG;\n"
         "on Windows the language of the system's menus), else English.\n"
         "Exit codes: 0 done, 2 bad command line or output file, 3 library problem."));
  // --library may stand before or after the command: both fill one value.
  const auto addLibrary = [&](CLI::App& where) {
    where
        .add_option("--library", options.library,
                    Tr("the chamber library to load (default: the B_KORDUN beside demon)"))
        ->type_name("PATH")
        ->check(NotAnOption);
  };
  addLibrary(app);
  // Read before the parse too (LanguageArgument), so that the help is
  // already in it; like --library, it may stand before or after the command.
  const auto addLanguage = [&](CLI::App& where) {
    where
        .add_option("--lang", command.language,
                    Format(Tr("the language of messages and help: {languages}"),
                           {{"languages", LanguageList()}}))
        ->type_name("CODE")
        ->check(NotAnOption);
  };
  addLanguage(app);

  // The planner's search, for run and bound alike.
  const auto addPlanning = [](CLI::App& where, PlanningOptions& planning) {
    where
        .add_option("--budget", planning.budget,
                    Tr("planner: seconds of search at most; it stops as soon as it "
                       "reaches the bound"))
        ->type_name("SECONDS")
        ->check(NumberIn(0.0, 1e6))
        ->capture_default_str();
    where
        .add_option("--threads", planning.threads,
                    Tr("planner: search threads, 1..1024 (default: every core)"))
        ->type_name("N")
        ->check(WholeNumber(1, 1024));
    where
        .add_option("--seed", planning.seed,
                    Tr("planner: the search's seed (same seed, same plan)"))
        ->type_name("N")
        ->check(WholeNumber<uint64_t>(0, UINT64_MAX))
        ->capture_default_str();
  };

  // A command in the help's list, with its help flag among the options and
  // --library of its own.
  // TRANSLATORS: the heading of the help's list of commands.
  const std::string commands = Tr("Commands");
  const auto addCommand = [&](const char* name, const std::string& description) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->group(commands);
    sub->get_help_ptr()->group(optionsGroup);  // made before the defaults applied
    addLibrary(*sub);
    addLanguage(*sub);
    return sub;
  };
  CLI::App* run = addCommand("run", Tr("run the chamber headless with a policy"));
  run->add_option("--policy,-p", options.policy, Tr("who sets the door (see below)"))
      ->type_name("POLICY")
      ->check(NotAnOption)
      ->capture_default_str();
  run->add_option("--then", options.then,
                  Tr("the policy that takes over once --policy ends (after a script's "
                     "lines)"))
      ->type_name("POLICY")
      ->check(NotAnOption);
  addPlanning(*run, options.planning);
  run->add_flag("--quiet,-q", options.quiet, Tr("no progress bar on standard error"));
  run->add_flag("--no-report", options.noReport,
                Tr("skip the further call in which the library shows its report"));
  run->add_option("--csv", options.csv,
                  Tr("write a row per call (and call 0, the layout): call, door, steps "
                     "left, counts, temperatures, dS; - for standard output"))
      ->type_name("FILE")
      ->check(OutputName(true));
  run->add_option("--plot", options.plot,
                  Tr("draw counts, temperatures, the door and dS over the run as SVG"))
      ->type_name("FILE.svg")
      ->check(OutputName(false, SvgExtensions, "SVG"));
  run->add_option("--record", options.record,
                  Tr("write every call's door; --policy script:FILE replays the run; - "
                     "for standard output"))
      ->type_name("FILE")
      ->check(OutputName(true));
  run->add_option("--json", options.json,
                  Tr("write the run's summary as JSON; - for standard output"))
      ->type_name("FILE")
      ->check(OutputName(true));
  run->footer(PolicyHelp() + "\n" +
              Tr("Output files are written whole or not at all, each to a file of its "
                 "own.\nWith - for standard output the figures go to standard error.") +
              "\n\n" + ReportNote() + "\n\n" + ClosedDoorNote() + "\n\n" + EntropyNote());

  PlayOptions& play = command.play;
  CLI::App* playCommand = addCommand("play", Tr("play the demon in a window, or watch one"));
  playCommand
      ->add_option("--policy,-p", play.policy,
                   Tr("who sets the door: human (you: Space or the mouse) or a policy below"))
      ->type_name("POLICY")
      ->check(NotAnOption)
      ->capture_default_str();
  playCommand->add_option("--fps", play.fps, Tr("calls per second (1..120)"))
      ->type_name("N")
      ->check(WholeNumber(1, 120))
      ->capture_default_str();
  playCommand
      ->add_option("--frames", play.frames,
                   Tr("stop after N calls, 1..1000000 (for tests and demos)"))
      ->type_name("N")
      ->check(WholeNumber(1, 1000000));
  playCommand
      ->add_option("--screenshot", play.screenshot,
                   Tr("write the last frame as PNG and exit without the report windows"))
      ->type_name("FILE.png")
      ->check(OutputName(false, PngExtensions, "PNG"));
  // The played run kept as `demon run` keeps it: written when the run ends,
  // when the window closes, and on S.
  playCommand
      ->add_option("--record", play.record,
                   Tr("keep the played run's doors; --policy script:FILE replays it"))
      ->type_name("FILE")
      ->check(OutputName(false));
  playCommand->add_option("--csv", play.csv, Tr("keep the played run's table, a row per call"))
      ->type_name("FILE")
      ->check(OutputName(false));
  playCommand->footer(
      Tr("Keys: hold Space (or the left mouse button over the chamber) to open the door;\n"
         "Up/Down or the wheel set its half-width 0..25; P pause, N one call while paused,\n"
         "R restart, A next demon to watch, B the planning demon takes over from this call,\n"
         "+/- calls per second, E the demon's eye,\n"
         "S save the run (to --record/--csv, else demon-run-<time>.doors/.csv), F12\n"
         "screenshot, Esc quit. A person's run starts paused: P starts it.\n\n") +
      PolicyHelp() + PolicyLine("human", Tr("you set the door (the default)")) + "\n" +
      ClosedDoorNote() + "\n\n" + EntropyNote());

  BoundOptions& bound = command.bound;
  CLI::App* boundCommand = addCommand(
      "bound", Tr("the best each goal could still reach: its upper bound and a planned run"));
  boundCommand
      ->add_option("--policy,-p", bound.policy,
                   Tr("play this policy until it ends (a script:FILE), then take the "
                      "bounds (default: from the start of a run)"))
      ->type_name("POLICY")
      ->check(NotAnOption);
  boundCommand->add_option("--then", bound.then, Tr("a further policy played until it ends"))
      ->type_name("POLICY")
      ->check(NotAnOption);
  addPlanning(*boundCommand, bound.planning);
  boundCommand->add_flag("--quiet,-q", bound.quiet, Tr("no progress bar on standard error"));
  boundCommand->footer(
      Tr("For each goal (pressure: right - left atoms; temperature: (right - left) x 1000 with\n"
         "the right hot; report: the library's |right - left| x 1000) demon bound prints the\n"
         "highest value any doors could still reach and the value of the best plan it finds,\n"
         "replayed with the chamber's exact step. docs/planner.md explains the bound.\n\n") +
      PolicyHelp());

  app.require_subcommand(0, 1);

  CLI::App* const everyCommand[] = {run, playCommand, boundCommand};
  const Misplaced misplaced = MisplacedWord(argc, argv, app, everyCommand);
  if (!misplaced.message.empty()) {
    command.action = Action::Exit;
    command.exitCode = UsageError(misplaced.message, misplaced.command);
    return command;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    command.action = Action::Exit;
    // Help and version requests come through here too, with code 0.
    if (error.get_exit_code() == 0) {
      // Through a buffer, so the help reaches a console as its own text.
      std::ostringstream out, err;
      command.exitCode = app.exit(error, out, err);
      WriteText(stdout, out.str());
      WriteText(stderr, err.str());
      return command;
    }
    CLI::App* const parsed = run->parsed()            ? run
                             : playCommand->parsed()  ? playCommand
                             : boundCommand->parsed() ? boundCommand
                                                      : &app;
    command.exitCode =
        UsageError(ParseErrorText(error, *parsed), parsed == &app ? "" : parsed->get_name());
    return command;
  }
  // Both commands share the one --library value, wherever it was written.
  play.library = options.library;
  bound.library = options.library;
  command.action = run->parsed()            ? Action::Run
                   : playCommand->parsed()  ? Action::Play
                   : boundCommand->parsed() ? Action::Bound
                                            : Action::Default;
  return command;
}

}  // namespace demon
