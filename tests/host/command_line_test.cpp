// demon as a user meets it: help, the default run, and every bad input
// answered with a message that names the problem and the right exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/demon_process.h"

namespace {

using demon_test::ProcessResult;
using demon_test::RunDemon;
using demon_test::ScratchFolder;

constexpr int Usage = 2;
constexpr int LibraryProblem = 3;

TEST(DemonHelp, ListsEveryCommandOptionAndPolicy) {
  const ProcessResult main = RunDemon({"--help"});
  EXPECT_EQ(main.exitCode, 0);
  for (const char* item : {"--help", "--library", "run", "Exit codes"})
    EXPECT_NE(main.out.find(item), std::string::npos) << item << " in\n" << main.out;

  const ProcessResult run = RunDemon({"run", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* item :
       {"--help", "--library", "--policy", "--quiet", "--csv", "--plot", "--record", "--json",
        "temperature", "pressure", "closed", "open", "fixed:N", "alternate:A,B", "random:SEED",
        "script:FILE", "never collide", "estimate",
        // The report is the library's, and waits where there is a display.
        "--no-report", "library itself shows its report", "wait for OK",
        // Why a closed door still changes the counts.
        "five atoms exactly on x = 100", "call 0", "- for standard output"})
    EXPECT_NE(run.out.find(item), std::string::npos) << item << " in\n" << run.out;

  const ProcessResult play = RunDemon({"play", "--help"});
  EXPECT_EQ(play.exitCode, 0);
  for (const char* item : {"--fps", "--frames", "--screenshot", "FILE.png", "human",
                           "five atoms exactly on x = 100", "+/- calls per second"})
    EXPECT_NE(play.out.find(item), std::string::npos) << item << " in\n" << play.out;
  // --fps counts calls: the window draws at the display's own rate.
  EXPECT_EQ(play.out.find("frames per second"), std::string::npos) << play.out;
}

// The help and the messages follow the locale; English stays the default.
TEST(DemonLanguage, RussianWhereTheLocaleAsksForItEnglishOtherwise) {
  const demon_test::Environment russian = {{"LC_ALL", "ru_RU.UTF-8"}};
  const demon_test::Environment byLang = {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}};
  for (const demon_test::Environment& environment : {russian, byLang}) {
    const ProcessResult help = RunDemon({"run", "--help"}, environment);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* item :
         {"Политики (--policy):", "кто задаёт дверцу", "--no-report", "Запуск", "Параметры"})
      EXPECT_NE(help.out.find(item), std::string::npos) << item << " in\n" << help.out;
    EXPECT_EQ(help.out.find("Options"), std::string::npos) << help.out;
    const ProcessResult unknown = RunDemon({"frobnicate"}, environment);
    EXPECT_EQ(unknown.exitCode, Usage);
    EXPECT_NE(unknown.err.find("неизвестная команда 'frobnicate'"), std::string::npos)
        << unknown.err;
    ScratchFolder folder;
    demon_test::WriteFile(folder.File("bad.doors"), "3\nwide\n");
    const ProcessResult script =
        RunDemon({"run", "-p", "script:" + folder.File("bad.doors")}, environment);
    EXPECT_EQ(script.exitCode, Usage);
    EXPECT_NE(script.err.find("сценарий " + folder.File("bad.doors") +
                              ", строка 2: 'wide' - не полуширина дверцы"),
              std::string::npos)
        << script.err;
    const ProcessResult missing = RunDemon({"run", "--csv"}, environment);
    EXPECT_EQ(missing.exitCode, Usage);
    EXPECT_NE(missing.err.find("--csv: не хватает значения"), std::string::npos) << missing.err;
    const ProcessResult run = RunDemon({"run", "-q", "-p", "closed", "--no-report"}, environment);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("разность атомов (справа - слева): -16"), std::string::npos) << run.out;
  }
  // LC_ALL=C (RunDemon's default) decides before a Russian LANG.
  const ProcessResult english = RunDemon({"frobnicate"}, {{"LANG", "ru_RU.UTF-8"}});
  EXPECT_NE(english.err.find("unknown command 'frobnicate' (commands: run, play, bound)"),
            std::string::npos)
      << english.err;
  const ProcessResult help = RunDemon({"run", "--help"});
  EXPECT_NE(help.out.find("Policies (--policy):"), std::string::npos);
  EXPECT_EQ(help.out.find("Политики"), std::string::npos);
}

TEST(DemonNoReport, SkipsTheLibrarysReportCall) {
  const ProcessResult with = RunDemon({"run", "-q", "-p", "closed"});
  const ProcessResult without = RunDemon({"run", "-q", "-p", "closed", "--no-report"});
  ASSERT_EQ(with.exitCode, 0) << with.err;
  ASSERT_EQ(without.exitCode, 0) << without.err;
  EXPECT_NE(with.err.find("ВСЕ!"), std::string::npos) << with.err;
  EXPECT_EQ(without.err, "");
  EXPECT_EQ(with.out, without.out);
}

TEST(DemonDefault, WithoutACommandRunsTheTemperatureDemonAndShowsTheReport) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--library", KORDUN_LIBRARY_PATH}}) {
    const ProcessResult result = RunDemon(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("policy temperature, 1000 calls"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("entropy change"), std::string::npos) << result.out;
    // The library's own report, on standard error without a display.
    EXPECT_NE(result.err.find("ВСЕ!"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Разность температур "), std::string::npos) << result.err;
    // Standard error is a file here: no progress bar redraws.
    EXPECT_EQ(result.err.find('\r'), std::string::npos);
  }
}

// The figures reach standard output before the library's report opens: a
// box would otherwise stand over a terminal that has not shown them yet, and
// a pipe would get them only after the boxes are closed.
TEST(DemonReport, ComesAfterTheFiguresAreWritten) {
  demon_test::Launch merged;
  merged.errorIntoOutput = true;
  const ProcessResult result = demon_test::RunDemonWith({"run", "-q", "-p", "closed"}, merged);
  ASSERT_EQ(result.exitCode, 0) << result.out;
  const std::size_t figures = result.out.find("atom difference (right - left)");
  const std::size_t report = result.out.find("ВСЕ!");
  ASSERT_NE(figures, std::string::npos) << result.out;
  ASSERT_NE(report, std::string::npos) << result.out;
  EXPECT_LT(figures, report) << result.out;
}

// A bare --library name is a file in the current folder, as a path with a
// folder would be: never a library of that name on the system's search path.
TEST(DemonLibrary, ABareNameIsTheFileInTheCurrentFolder) {
  ScratchFolder here, elsewhere;
  const std::string name = "B_KORDUN.so";
  // The search path holds a library of that name that lacks the exports.
  std::filesystem::copy_file(KORDUN_WITHOUT_EXPORTS_PATH, elsewhere.File(name));
  demon_test::Launch launch;
  launch.environment = {{"LD_LIBRARY_PATH", elsewhere.Path().string()}};
  launch.workingFolder = here.Path().string();

  const ProcessResult absent =
      demon_test::RunDemonWith({"run", "-q", "--no-report", "--library", name}, launch);
  EXPECT_EQ(absent.exitCode, LibraryProblem) << absent.err;
  EXPECT_NE(absent.err.find("cannot load the library " + name), std::string::npos) << absent.err;

  std::filesystem::copy_file(KORDUN_LIBRARY_PATH, here.File(name));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"run", "-q", "--no-report", "--library", name},
        {"bound", "-q", "--budget", "0", "--library", name}}) {
    SCOPED_TRACE(arguments[0]);
    const ProcessResult present = demon_test::RunDemonWith(arguments, launch);
    EXPECT_EQ(present.exitCode, 0) << present.err;
  }
}

struct BadInput {
  const char* what;
  std::vector<std::string> arguments;  // "@" stands for a scratch folder
  int exitCode;
  std::vector<std::string> message;  // each must appear on standard error
};

const std::vector<BadInput>& BadInputs() {
  static const std::vector<BadInput> inputs = {
      {"unknown policy",
       {"run", "--policy", "sorting"},
       Usage,
       {"unknown policy 'sorting'", "temperature"}},
      {"door above 255", {"run", "--policy", "fixed:300"}, Usage, {"fixed:300", "'300'", "0..255"}},
      {"door not a number", {"run", "--policy", "fixed:ten"}, Usage, {"'ten'", "not a door"}},
      {"fixed without a door",
       {"run", "--policy", "fixed"},
       Usage,
       {"needs an argument", "fixed:N"}},
      {"closed with an argument", {"run", "--policy", "closed:3"}, Usage, {"takes no argument"}},
      {"alternate with one door",
       {"run", "--policy", "alternate:4"},
       Usage,
       {"alternate:4", "A,B"}},
      {"alternate out of range",
       {"run", "--policy", "alternate:4,256"},
       Usage,
       {"'256'", "0..255"}},
      {"random seed not a number", {"run", "--policy", "random:x"}, Usage, {"random:x", "seed"}},
      {"missing script", {"run", "--policy", "script:@/none.txt"}, Usage, {"@/none.txt"}},
      {"bad script line",
       {"run", "--policy", "script:@/bad.txt"},
       Usage,
       {"@/bad.txt", "line 3", "'wide'"}},
      {"script door above 255",
       {"run", "--policy", "script:@/high.txt"},
       Usage,
       {"@/high.txt", "line 2", "'999'"}},
      {"unknown option", {"run", "--fast"}, Usage, {"--fast"}},
      // The planner's seed takes the range random:SEED is as strict about.
      {"negative seed",
       {"run", "--seed", "-3"},
       Usage,
       {"--seed", "from 0 to 18446744073709551615", "'-3'"}},
      {"seed too large",
       {"bound", "--seed", "999999999999999999999999"},
       Usage,
       {"--seed", "from 0 to 18446744073709551615"}},
      {"unknown command", {"play-later"}, Usage, {"play-later"}},
      {"unknown command named",
       {"frobnicate"},
       Usage,
       {"unknown command 'frobnicate' (commands: run, play, bound)"}},
      {"unknown command after a global option",
       {"--library", "@/B_KORDUN.so", "frobnicate"},
       Usage,
       {"unknown command 'frobnicate'"}},
      {"option of play given to run",
       {"run", "--fps", "3"},
       Usage,
       {"--fps belongs to 'demon play', not to 'demon run'", "demon run --help"}},
      {"option of run given to play",
       {"play", "--json=@/x.json"},
       Usage,
       {"--json belongs to 'demon run', not to 'demon play'"}},
      {"option of run before the command",
       {"--policy", "closed", "run"},
       Usage,
       {"--policy is an option of 'demon run': write it after 'run'"}},
      {"no frames", {"play", "--frames", "0"}, Usage, {"--frames", "from 1 to 1000000", "'0'"}},
      {"frames past int",
       {"play", "--frames", "99999999999999999999"},
       Usage,
       {"--frames", "from 1 to 1000000"}},
      {"fps out of range", {"play", "--fps", "0"}, Usage, {"--fps", "from 1 to 120", "'0'"}},
      {"fps not a number", {"play", "--fps", "fast"}, Usage, {"--fps", "from 1 to 120"}},
      {"plot named as PNG",
       {"run", "--plot", "@/x.png"},
       Usage,
       {"--plot", "SVG", ".svg", "'@/x.png'"}},
      {"screenshot named as JPEG",
       {"play", "--screenshot", "@/s.jpg"},
       Usage,
       {"--screenshot", "PNG", ".png", "'@/s.jpg'"}},
      {"plot to standard output", {"run", "--plot", "-"}, Usage, {"--plot", "standard output"}},
      {"empty output name", {"run", "--record", ""}, Usage, {"--record", "empty"}},
      {"csv and record in one file",
       {"run", "--csv", "@/same", "--record", "@/same"},
       Usage,
       {"--csv @/same and --record @/same name the same file"}},
      {"one file spelled two ways",
       {"run", "--record", "@/./p.svg", "--plot", "@/p.svg"},
       Usage,
       {"--plot", "--record", "same file"}},
      {"csv over the json summary",
       {"run", "--csv", "@/summary.json"},
       Usage,
       {"--csv", "--json", "same file"}},
      {"two outputs to standard output",
       {"run", "--csv", "-", "--record", "-"},
       Usage,
       {"--csv and --record both write to standard output"}},
      {"missing option value", {"run", "--csv"}, Usage, {"--csv"}},
      {"option value forgotten", {"run", "--record", "--quiet"}, Usage, {"--record", "--quiet"}},
      {"missing policy value", {"run", "--policy"}, Usage, {"--policy"}},
      {"output in a missing folder",
       {"run", "--csv", "@/no/such/folder/run.csv"},
       Usage,
       {"@/no/such/folder/run.csv"}},
      {"output onto a folder", {"run", "--csv", "@"}, Usage, {"cannot write @", "folder"}},
      {"missing library",
       {"run", "--library", "@/B_KORDUN.so"},
       LibraryProblem,
       {"cannot load the library @/B_KORDUN.so", "--library PATH"}},
      {"a file that is not a library",
       {"run", "--library", "@/bad.txt"},
       LibraryProblem,
       {"cannot load the library @/bad.txt"}},
      {"a library without M_RAB",
       {"--library", KORDUN_WITHOUT_STEP_PATH, "run"},
       LibraryProblem,
       {KORDUN_WITHOUT_STEP_PATH, "no export M_RAB"}},
      // demon bound loads the library it is given, wherever --library stands.
      {"bound on a library without M_RAB",
       {"bound", "-q", "--budget", "0", "--library", KORDUN_WITHOUT_STEP_PATH},
       LibraryProblem,
       {KORDUN_WITHOUT_STEP_PATH, "no export M_RAB"}},
      {"bound on a missing library",
       {"--library", "@/B_KORDUN.so", "bound", "-q", "--budget", "0"},
       LibraryProblem,
       {"cannot load the library @/B_KORDUN.so"}},
  };
  return inputs;
}

std::string Substituted(std::string text, const std::string& folder) {
  for (std::size_t at = 0; (at = text.find('@', at)) != std::string::npos; at += folder.size())
    text.replace(at, 1, folder);
  return text;
}

TEST(DemonBadInput, EachIsNamedWithItsExitCodeAndNothingIsWritten) {
  for (const BadInput& input : BadInputs()) {
    SCOPED_TRACE(input.what);
    ScratchFolder folder;
    const std::string path = folder.Path().string();
    demon_test::WriteFile(folder.File("bad.txt"), "12\n\n wide \n");
    demon_test::WriteFile(folder.File("high.txt"), "# doors\n999\n");
    std::vector<std::string> arguments;
    for (const std::string& argument : input.arguments)
      arguments.push_back(Substituted(argument, path));
    // A good output asked for beside the bad input must not appear either.
    const auto run = std::find(arguments.begin(), arguments.end(), "run");
    if (run != arguments.end()) arguments.insert(run + 1, {"--json", folder.File("summary.json")});

    const ProcessResult result = RunDemon(arguments);
    EXPECT_EQ(result.exitCode, input.exitCode) << result.err;
    for (const std::string& part : input.message)
      EXPECT_NE(result.err.find(Substituted(part, path)), std::string::npos)
          << "'" << Substituted(part, path) << "' in:\n"
          << result.err;
    EXPECT_EQ(result.out, "") << "no run was made";
    // A message and a pointer to the help: short, whatever the input.
    EXPECT_LT(result.err.size(), 400u) << result.err;
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"bad.txt", "high.txt"}));
  }
}

}  // namespace
