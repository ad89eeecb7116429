#include "host/command_line.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdio>
#include <span>
#include <string_view>

#include "host/exit_codes.h"
#include "host/language/localized.h"
#include "host/output/output_paths.h"
#include "host/policies/door_policy.h"

namespace demon {
namespace {

std::string Description() {
  return Localized(
      "demon drives the B_KORDUN chamber library: 1000 atoms in a 200 x 100 box, a partition at\n"
      "x = 100 with a door whose half-width (0..25) the demon sets every call. A run is 1000\n"
      "calls of M_RAB; the call after it shows the library's report.",
      "demon управляет библиотекой камеры B_KORDUN: 1000 атомов в ящике 200 x 100, перегородка\n"
      "при x = 100 с дверцей, полуширину которой (0..25) демон задаёт при каждом вызове. Прогон -\n"
      "1000 вызовов M_RAB; следующий за ними вызов показывает отчёт библиотеки.");
}

std::string EntropyNote() {
  return Localized(
      "Entropy: each chamber is taken as a two-dimensional ideal gas, S/k = N ln(A/N) +\n"
      "N ln(E/N) + const, with A = 100 x 100 and E = sum (VX^2 + VY^2) / 2 of its atoms. demon\n"
      "shows the change of the gas's S/k since the start of the run and, when it fell, the least\n"
      "information the demon must have recorded: -dS / ln 2 bits. The atoms never collide, so\n"
      "this is an estimate, not an equilibrium entropy.",
      "Энтропия: каждая камера считается двумерным идеальным газом, S/k = N ln(A/N) +\n"
      "N ln(E/N) + const, где A = 100 x 100 и E = сумма (VX^2 + VY^2) / 2 по её атомам. demon\n"
      "показывает изменение S/k газа с начала прогона и, если оно отрицательно, наименьшее\n"
      "количество информации, которое демон должен был записать: -dS / ln 2 бит. Атомы никогда\n"
      "не сталкиваются, поэтому это оценка, а не равновесная энтропия.");
}

std::string ClosedDoorNote() {
  return Localized(
      "A closed door (--policy closed) still ends with 16 more atoms on the left: the layout\n"
      "puts five atoms exactly on x = 100, which counts as left, and they move right in the\n"
      "first step whatever the door, so the counts and the entropy change a little. The CSV's\n"
      "row for call 0 shows the layout before that step.",
      "Закрытая дверца (--policy closed) всё равно даёт слева на 16 атомов больше: пять атомов\n"
      "начинают ровно на x = 100, что считается левой камерой, и на первом шаге уходят вправо\n"
      "при любой дверце, поэтому счёт и энтропия немного меняются. Строка вызова 0 в CSV\n"
      "показывает расстановку до этого шага.");
}

std::string ReportNote() {
  return Localized(
      "After the run demon makes one more call, in which the library itself shows its report:\n"
      "two message windows that wait for OK where a display is present, and otherwise the\n"
      "text on standard error. --no-report skips that call (for scripts and batch runs).",
      "После прогона demon делает ещё один вызов, в котором библиотека сама показывает отчёт:\n"
      "два окна сообщений, ждущих OK, если есть дисплей, иначе текст в стандартный поток\n"
      "ошибок. --no-report пропускает этот вызов (для сценариев и пакетных запусков).");
}

// The policies' one-line summaries in Russian, by how each is written.
std::string_view RussianSummary(std::string_view syntax) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> Summaries = {{
      {"temperature", "автоматический демон: пускает быстрые атомы вправо, медленные влево"},
      {"pressure", "автоматический демон: клапан, открывается только чтобы перевести атомы вправо"},
      {"closed", "дверца всегда закрыта (0)"},
      {"open", "дверца всегда открыта полностью (25)"},
      {"fixed:N", "одна и та же полуширина N (0..255) при каждом вызове"},
      {"alternate:A,B", "A в нечётных вызовах, B в чётных (каждое 0..255)"},
      {"random:SEED", "полуширина 0..25 из генератора с зерном SEED при каждом вызове"},
      {"script:FILE",
       "по дверце 0..255 на строку для вызовов 1, 2, ... (# - комментарий), затем закрыто"},
      {"human", "дверцу задаёте вы (по умолчанию)"},
  }};
  for (const auto& [name, summary] : Summaries)
    if (name == syntax) return summary;
  return {};
}

std::string PolicyLine(std::string_view syntax, std::string_view summary) {
  std::string line(syntax);
  line.resize(std::max<std::size_t>(line.size(), 16), ' ');
  const std::string_view russian = RussianSummary(syntax);
  const bool inRussian = UserLanguage() == Language::Russian && !russian.empty();
  return "  " + line + "  " + std::string(inRussian ? russian : summary) + "\n";
}

std::string PolicyHelp() {
  std::string text = Localized("Policies (--policy):\n", "Политики (--policy):\n");
  for (const PolicyKind& kind : PolicyKinds()) text += PolicyLine(kind.syntax, kind.summary);
  return text;
}

std::string MissingValue(const std::string& value) {
  return Localized("the value is missing (got '", "не хватает значения (дано '") + value + "')";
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
        if (value.empty()) return Localized("the file name is empty", "пустое имя файла");
        if (value == StandardOutputName) {
          if (standardOutput) return {};
          return Localized("cannot write to standard output ('-'): give a file name",
                           "не пишет в стандартный вывод ('-'): дайте имя файла");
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
        return Localized("give a whole number from ", "нужно целое число от ") +
               std::to_string(low) + Localized(" to ", " до ") + std::to_string(high) +
               Localized(" (got '", " (дано '") + value + "')";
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
        return {name + Localized(" is an option of 'demon ", " - параметр команды 'demon ") +
                    owner + Localized("': write it after '", "': пишите его после '") + owner + "'",
                owner};
      return {name + Localized(" belongs to 'demon ", " относится к 'demon ") + owner +
                  Localized("', not to 'demon ", "', а не к 'demon ") + command->get_name() + "'",
              command->get_name()};
    }
    if (command != nullptr) continue;  // CLI11 names a stray word after a command
    for (CLI::App* named : commands)
      if (argument == named->get_name()) command = named;
    if (command == nullptr)
      return {Localized("unknown command '", "неизвестная команда '") + std::string(argument) +
                  Localized("' (commands: run, play, bound)", "' (команды: run, play, bound)"),
              ""};
  }
  return {};
}

// CLI11's own messages for the two mistakes people make most, in Russian
// where the user reads Russian; every other message as CLI11 words it.
std::string ParseErrorText(const CLI::ParseError& error) {
  const std::string text = error.what();
  if (UserLanguage() != Language::Russian) return text;
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    const std::size_t colon = text.find(": ");
    return "лишние аргументы: " + (colon == std::string::npos ? text : text.substr(colon + 2));
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
      text.find("required") != std::string::npos) {
    const std::size_t colon = text.find(':');
    return (colon == std::string::npos ? std::string() : text.substr(0, colon) + ": ") +
           "не хватает значения";
  }
  return text;
}

}  // namespace

int UsageError(const std::string& message, const std::string& command) {
  const std::string help = command.empty() ? "demon --help" : "demon " + command + " --help";
  std::fprintf(
      stderr, "demon: %s\n%s\n", message.c_str(),
      (Localized("Run '", "Параметры: '") + help + Localized("' for the options.", "'.")).c_str());
  return ExitUsage;
}

Command ParseCommandLine(int argc, const char* const* argv) {
  Command command;
  RunOptions& options = command.run;

  CLI::App app(Description(), "demon");
  // CLI11's own words in the help, in the user's language.
  const auto formatter = app.get_formatter();
  formatter->label("Usage", Localized("Usage", "Запуск"));
  formatter->label("OPTIONS", Localized("OPTIONS", "ПАРАМЕТРЫ"));
  formatter->label("SUBCOMMAND", Localized("SUBCOMMAND", "КОМАНДА"));
  formatter->label("SUBCOMMANDS", Localized("SUBCOMMANDS", "КОМАНДЫ"));
  formatter->label("REQUIRED", Localized("REQUIRED", "ОБЯЗАТЕЛЬНО"));
  const std::string optionsGroup = Localized("Options", "Параметры");
  app.option_defaults()->group(optionsGroup);
  app.set_help_flag("-h,--help",
                    Localized("print this help and exit", "показать эту справку и выйти"));
  app.set_version_flag(
      "--version", "demon " DEMON_VERSION,
      Localized("print demon's version and exit", "показать версию demon и выйти"));
  app.footer(Localized(
      "Commands: run, play, bound ('demon run --help', 'demon play --help', ...).\n"
      "Without a command demon opens the window (`demon play`) when a display is present\n"
      "(DISPLAY or WAYLAND_DISPLAY) and the window was built in, and otherwise runs\n"
      "`demon run --policy temperature`.\n"
      "Messages and help follow the locale (LC_ALL, LC_MESSAGES, LANG): Russian for ru_*,\n"
      "English otherwise.\n"
      "Exit codes: 0 done, 2 bad command line or output file, 3 library problem.",
      "Команды: run, play, bound ('demon run --help', 'demon play --help', ...).\n"
      "Без команды demon открывает окно (`demon play`), если есть дисплей (DISPLAY или\n"
      "WAYLAND_DISPLAY) и окно встроено, а иначе выполняет `demon run --policy temperature`.\n"
      "Сообщения и справка следуют локали (LC_ALL, LC_MESSAGES, LANG): русские для ru_*,\n"
      "иначе английские.\n"
      "Коды выхода: 0 готово, 2 ошибка в командной строке или файле вывода, 3 ошибка\n"
      "библиотеки."));
  // --library may stand before or after the command: both fill one value.
  const auto addLibrary = [&](CLI::App& where) {
    where
        .add_option("--library", options.library,
                    Localized("the chamber library to load (default: the B_KORDUN beside demon)",
                              "библиотека камеры (по умолчанию B_KORDUN рядом с demon)"))
        ->type_name("PATH")
        ->check(NotAnOption);
  };
  addLibrary(app);

  // The planner's search, for run and bound alike.
  const auto addPlanning = [](CLI::App& where, PlanningOptions& planning) {
    where
        .add_option("--budget", planning.budget,
                    Localized("planner: seconds of search at most; it stops as soon as it "
                              "reaches the bound",
                              "планировщик: не дольше стольких секунд поиска; он останавливается, "
                              "как только достигнет границы"))
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    where
        .add_option("--threads", planning.threads,
                    Localized("planner: search threads, 1..1024 (default: every core)",
                              "планировщик: потоков поиска, 1..1024 (по умолчанию все ядра)"))
        ->type_name("N")
        ->check(WholeNumber(1, 1024));
    where
        .add_option("--seed", planning.seed,
                    Localized("planner: the search's seed (same seed, same plan)",
                              "планировщик: зерно поиска (то же зерно - тот же план)"))
        ->type_name("N")
        ->check(WholeNumber<uint64_t>(0, UINT64_MAX))
        ->capture_default_str();
  };

  // A command in the help's list, with its help flag among the options and
  // --library of its own.
  const std::string commands = Localized("Commands", "Команды");
  const auto addCommand = [&](const char* name, const std::string& description) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->group(commands);
    sub->get_help_ptr()->group(optionsGroup);  // made before the defaults applied
    addLibrary(*sub);
    return sub;
  };
  CLI::App* run = addCommand(
      "run", Localized("run the chamber headless with a policy", "прогон камеры без окна"));
  run->add_option("--policy,-p", options.policy,
                  Localized("who sets the door (see below)", "кто задаёт дверцу (см. ниже)"))
      ->type_name("POLICY")
      ->check(NotAnOption)
      ->capture_default_str();
  run->add_option("--then", options.then,
                  Localized("the policy that takes over once --policy ends (after a script's "
                            "lines)",
                            "политика, которая сменяет --policy, когда та кончится (после строк "
                            "сценария)"))
      ->type_name("POLICY")
      ->check(NotAnOption);
  addPlanning(*run, options.planning);
  run->add_flag("--quiet,-q", options.quiet,
                Localized("no progress bar on standard error", "без индикатора хода"));
  run->add_flag("--no-report", options.noReport,
                Localized("skip the further call in which the library shows its report",
                          "не делать вызов, в котором библиотека показывает отчёт"));
  run->add_option("--csv", options.csv,
                  Localized("write a row per call (and call 0, the layout): call, door, steps "
                            "left, counts, temperatures, dS; - for standard output",
                            "строка на вызов (и вызов 0, расстановка): вызов, дверца, шаги, "
                            "счёт, температуры, dS; - для стандартного вывода"))
      ->type_name("FILE")
      ->check(OutputName(true));
  run->add_option("--plot", options.plot,
                  Localized("draw counts, temperatures, the door and dS over the run as SVG",
                            "график счёта, температур, дверцы и dS за прогон в SVG"))
      ->type_name("FILE.svg")
      ->check(OutputName(false, SvgExtensions, "SVG"));
  run->add_option("--record", options.record,
                  Localized("write every call's door; --policy script:FILE replays the run; - "
                            "for standard output",
                            "записать дверцу каждого вызова; --policy script:FILE повторит "
                            "прогон; - для стандартного вывода"))
      ->type_name("FILE")
      ->check(OutputName(true));
  run->add_option("--json", options.json,
                  Localized("write the run's summary as JSON; - for standard output",
                            "итоги прогона в JSON; - для стандартного вывода"))
      ->type_name("FILE")
      ->check(OutputName(true));
  run->footer(PolicyHelp() + "\n" +
              Localized("Output files are written whole or not at all, each to a file of its "
                        "own.\nWith - for standard output the figures go to standard error.",
                        "Файлы вывода пишутся целиком или не пишутся вовсе, каждый в свой "
                        "файл.\nПри - для стандартного вывода итоги идут в поток ошибок.") +
              "\n\n" + ReportNote() + "\n\n" + ClosedDoorNote() + "\n\n" + EntropyNote());

  PlayOptions& play = command.play;
  CLI::App* playCommand = addCommand("play", Localized("play the demon in a window, or watch one",
                                                       "играть за демона в окне или смотреть"));
  playCommand
      ->add_option("--policy,-p", play.policy,
                   Localized("who sets the door: human (you: Space or the mouse) or a policy below",
                             "кто задаёт дверцу: human (вы: пробел или мышь) или политика ниже"))
      ->type_name("POLICY")
      ->check(NotAnOption)
      ->capture_default_str();
  playCommand
      ->add_option("--fps", play.fps,
                   Localized("calls per second (1..120)", "вызовов в секунду (1..120)"))
      ->type_name("N")
      ->check(WholeNumber(1, 120))
      ->capture_default_str();
  playCommand
      ->add_option("--frames", play.frames,
                   Localized("stop after N calls, 1..1000000 (for tests and demos)",
                             "остановиться после N вызовов, 1..1000000 (для тестов и показа)"))
      ->type_name("N")
      ->check(WholeNumber(1, 1000000));
  playCommand
      ->add_option("--screenshot", play.screenshot,
                   Localized("write the last frame as PNG and exit without the report windows",
                             "сохранить последний кадр в PNG и выйти без окон отчёта"))
      ->type_name("FILE.png")
      ->check(OutputName(false, PngExtensions, "PNG"));
  // The played run kept as `demon run` keeps it: written when the run ends,
  // when the window closes, and on S.
  playCommand
      ->add_option("--record", play.record,
                   Localized("keep the played run's doors; --policy script:FILE replays it",
                             "сохранить дверцы сыгранного прогона; --policy script:FILE "
                             "повторит его"))
      ->type_name("FILE")
      ->check(OutputName(false));
  playCommand
      ->add_option("--csv", play.csv,
                   Localized("keep the played run's table, a row per call",
                             "сохранить таблицу сыгранного прогона, строка на вызов"))
      ->type_name("FILE")
      ->check(OutputName(false));
  playCommand->footer(
      Localized(
          "Keys: hold Space (or the left mouse button over the chamber) to open the door;\n"
          "Up/Down or the wheel set its half-width 0..25; P pause, N one call while paused,\n"
          "R restart, A next demon to watch, B the planning demon takes over from this call,\n"
          "+/- calls per second, E the demon's eye,\n"
          "S save the run (to --record/--csv, else demon-run-<time>.doors/.csv), F12\n"
          "screenshot, Esc quit. A person's run starts paused: P starts it.\n\n",
          "Клавиши: держите пробел (или левую кнопку мыши над камерой), чтобы открыть дверцу;\n"
          "вверх/вниз или колесо задают полуширину 0..25; P пауза, N один вызов на паузе,\n"
          "R заново, A следующий демон, B планирующий демон берёт дверцу с этого вызова,\n"
          "+/- вызовов в секунду, E глаз демона,\n"
          "S сохранить прогон (в --record/--csv, иначе demon-run-<время>.doors/.csv), F12\n"
          "снимок окна, Esc выход. Прогон человека начинается с паузы: P запускает его.\n\n") +
      PolicyHelp() +
      PolicyLine("human", Localized("you set the door (the default)", "дверцу задаёте вы")) + "\n" +
      ClosedDoorNote() + "\n\n" + EntropyNote());

  BoundOptions& bound = command.bound;
  CLI::App* boundCommand = addCommand(
      "bound", Localized("the best each goal could still reach: its upper bound and a planned run",
                         "лучшее, чего ещё может достичь каждая цель: её верхняя граница и план"));
  boundCommand
      ->add_option("--policy,-p", bound.policy,
                   Localized("play this policy until it ends (a script:FILE), then take the "
                             "bounds (default: from the start of a run)",
                             "играть эту политику до её конца (script:FILE), затем взять границы "
                             "(по умолчанию: с начала прогона)"))
      ->type_name("POLICY")
      ->check(NotAnOption);
  boundCommand
      ->add_option(
          "--then", bound.then,
          Localized("a further policy played until it ends", "следующая политика, до её конца"))
      ->type_name("POLICY")
      ->check(NotAnOption);
  addPlanning(*boundCommand, bound.planning);
  boundCommand->add_flag("--quiet,-q", bound.quiet,
                         Localized("no progress bar on standard error", "без индикатора хода"));
  boundCommand->footer(
      Localized(
          "For each goal (pressure: right - left atoms; temperature: (right - left) x 1000 with\n"
          "the right hot; report: the library's |right - left| x 1000) demon bound prints the\n"
          "highest value any doors could still reach and the value of the best plan it finds,\n"
          "replayed with the chamber's exact step. docs/planner.md explains the bound.\n\n",
          "Для каждой цели (pressure: атомов справа минус слева; temperature: (справа - слева)\n"
          "x 1000, горячая правая; report: |справа - слева| x 1000 из отчёта библиотеки) demon\n"
          "bound печатает наибольшее значение, достижимое любыми дверцами, и значение лучшего\n"
          "найденного плана, повторённого точным шагом камеры. Граница объяснена в\n"
          "docs/planner.md.\n\n") +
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
      command.exitCode = app.exit(error);
      return command;
    }
    const std::string where = run->parsed()            ? "run"
                              : playCommand->parsed()  ? "play"
                              : boundCommand->parsed() ? "bound"
                                                       : "";
    command.exitCode = UsageError(ParseErrorText(error), where);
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
