// demon against hostile files: libraries cut short or without the exports,
// scripts of a million lines or of binary bytes, outputs in folders that do
// not exist. Each is answered with a message naming the file and the right
// exit code, never with a crash, and no output file appears.
#include <elf.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/host/demon_process.h"

namespace {

using demon_test::ProcessResult;
using demon_test::RunDemon;
using demon_test::ScratchFolder;

constexpr int Done = 0;
constexpr int Usage = 2;
constexpr int LibraryProblem = 3;

// Where the last segment the loader maps from B_KORDUN.so ends in the file.
uint64_t EndOfLoadedSegments(const std::string& library) {
  const std::string image = demon_test::ReadFile(library);
  if (image.size() < sizeof(ElfW(Ehdr))) return 0;
  ElfW(Ehdr) header;
  std::memcpy(&header, image.data(), sizeof header);
  uint64_t end = 0;
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    const std::size_t at = header.e_phoff + static_cast<std::size_t>(i) * sizeof segment;
    if (at + sizeof segment > image.size()) return 0;
    std::memcpy(&segment, image.data() + at, sizeof segment);
    if (segment.p_type == PT_LOAD)
      end = std::max<uint64_t>(end, segment.p_offset + segment.p_filesz);
  }
  return end;
}

// Runs demon with a good --json output beside the bad input and checks the
// answer: the exit code, every part of the message, no output at all.
void ExpectRefused(const std::vector<std::string>& arguments, int exitCode,
                   const std::vector<std::string>& message, const ScratchFolder& folder,
                   const std::vector<std::string>& filesBefore) {
  std::vector<std::string> withJson = arguments;
  withJson.insert(withJson.begin() + 1, {"--json", folder.File("summary.json")});
  const ProcessResult result = RunDemon(withJson);
  EXPECT_NE(result.exitCode, -1) << "demon crashed:\n" << result.err;
  EXPECT_EQ(result.exitCode, exitCode) << result.err;
  for (const std::string& part : message)
    EXPECT_NE(result.err.find(part), std::string::npos) << "'" << part << "' in:\n" << result.err;
  // One line of message and a hint at most: no line of the input echoed whole.
  EXPECT_LT(result.err.size(), 600u) << result.err.substr(0, 600);
  EXPECT_EQ(result.out, "") << "no run was made";
  EXPECT_EQ(folder.Files(), filesBefore) << "no output was written";
}

TEST(HostileLibrary, ACutShortLibraryIsRefusedBeforeTheLoaderTouchesIt) {
  const std::string image = demon_test::ReadFile(KORDUN_LIBRARY_PATH);
  const uint64_t loaded = EndOfLoadedSegments(KORDUN_LIBRARY_PATH);
  ASSERT_GT(loaded, 4096u);
  // Inside the ELF header, inside the program headers, inside each part of
  // the loaded segments, and one byte short of their end.
  const uint64_t cuts[] = {0, 3, 16, 63, 64, 100, 1000, 4096, loaded / 2, loaded - 1};
  for (const uint64_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " bytes");
    ScratchFolder folder;
    const std::string library = folder.File("B_KORDUN.so");
    demon_test::WriteFile(library, image.substr(0, cut));
    ExpectRefused({"run", "--library", library}, LibraryProblem,
                  {"cannot load the library " + library}, folder, {"B_KORDUN.so"});
  }
}

TEST(HostileLibrary, FilesThatAreNoLibraryOrLackTheExports) {
  struct Case {
    const char* what;
    std::string content;  // written to the file demon is told to load
    std::string message;
  };
  std::mt19937 random(5);
  std::string noise(70000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string image = demon_test::ReadFile(KORDUN_LIBRARY_PATH);
  std::string badHeaders = image;  // its program headers said to lie past the end
  ElfW(Ehdr) header;
  std::memcpy(&header, badHeaders.data(), sizeof header);
  header.e_phoff = 1u << 30;
  std::memcpy(badHeaders.data(), &header, sizeof header);
  const Case cases[] = {
      {"random bytes", noise, "cannot load the library"},
      {"an ELF magic and nothing else",
       "\x7f"
       "ELF",
       "cannot load the library"},
      {"program headers past the end", badHeaders, "cannot load the library"},
      {"a library without the exports", demon_test::ReadFile(KORDUN_WITHOUT_EXPORTS_PATH),
       "has no export M_BEGIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string library = folder.File("lib.so");
    demon_test::WriteFile(library, c.content);
    ExpectRefused({"run", "--library", library}, LibraryProblem, {library, c.message}, folder,
                  {"lib.so"});
  }
  ScratchFolder folder;
  ExpectRefused({"run", "--library", folder.Path().string()}, LibraryProblem,
                {"cannot load the library " + folder.Path().string()}, folder, {});
}

TEST(HostileScript, AMillionLinesPlayTheirFirstThousandDoors) {
  ScratchFolder folder;
  const std::string script = folder.File("million.doors");
  std::string lines;
  for (int line = 0; line < 1000000; ++line) lines += std::to_string(line % 26) + "\n";
  demon_test::WriteFile(script, lines);
  // The same run from a script of just the doors the calls use.
  const std::string thousand = folder.File("thousand.doors");
  std::string first;
  for (int line = 0; line < 1000; ++line) first += std::to_string(line % 26) + "\n";
  demon_test::WriteFile(thousand, first);
  const ProcessResult million =
      RunDemon({"run", "-q", "--policy", "script:" + script, "--json", folder.File("a.json")});
  const ProcessResult plain =
      RunDemon({"run", "-q", "--policy", "script:" + thousand, "--json", folder.File("b.json")});
  ASSERT_EQ(million.exitCode, Done) << million.err.substr(0, 600);
  ASSERT_EQ(plain.exitCode, Done) << plain.err.substr(0, 600);
  const std::string a = demon_test::ReadFile(folder.File("a.json"));
  const std::string b = demon_test::ReadFile(folder.File("b.json"));
  ASSERT_NE(a, "");
  // The summaries differ only in the script's name.
  const auto fingerprint = [](const std::string& json) {
    const std::size_t at = json.find("\"final_block_fnv1a\"");
    return at == std::string::npos ? std::string() : json.substr(at, json.find('\n', at) - at);
  };
  EXPECT_NE(fingerprint(a), "") << a;
  EXPECT_EQ(fingerprint(a), fingerprint(b));
}

TEST(HostileScript, BadLinesAreNamedAndQuotedSafely) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> message;
  };
  std::string lastBad;
  for (int line = 1; line < 1000000; ++line) lastBad += std::to_string(line % 26) + "\n";
  lastBad += "x\n";
  std::mt19937 random(8);
  std::string binary(100000, '\0');
  for (char& c : binary) c = static_cast<char>(random() % 255 + 1);  // some line breaks
  binary[0] = '\x1b';  // an escape sequence must not reach the terminal as one
  const Case cases[] = {
      {"a bad line after a million good ones", lastBad, {"line 1000000", "'x'"}},
      {"binary bytes", binary, {"line 1", "'\\x1b"}},
      {"a NUL inside a line",
       std::string("1\n2\0"
                   "3\n",
                   5),
       {"line 2", "'2\\x003'", "not a door"}},
      {"a line of ten million digits", std::string(10000000, '7'), {"line 1", "10000000 bytes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string script = folder.File("run.doors");
    demon_test::WriteFile(script, c.content);
    std::vector<std::string> message = c.message;
    message.push_back(script);
    ExpectRefused({"run", "--policy", "script:" + script}, Usage, message, folder, {"run.doors"});
    if (c.content.find('\x1b') != std::string::npos) {
      const ProcessResult result = RunDemon({"run", "--policy", "script:" + script});
      EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << "raw bytes echoed";
    }
  }
}

TEST(HostileOutput, EveryOutputInAMissingFolderIsRefusedBeforeTheRun) {
  const std::vector<std::string> options = {"--csv", "--plot", "--record", "--json"};
  for (const std::string& option : options) {
    SCOPED_TRACE(option);
    ScratchFolder folder;
    demon_test::WriteFile(folder.File("file"), "");
    // Every name ends in .svg, which --plot asks for and the others accept.
    for (const std::string& path :
         {folder.File("missing/run.svg"), folder.File("missing/deeper/run.svg"),
          folder.File("file/run.svg")}) {
      // The other outputs, asked for in a folder that exists, must not
      // appear either.
      std::vector<std::string> arguments = {"run", "-q"};
      for (const std::string& other : options)
        arguments.insert(
            arguments.end(),
            {other, other == option ? path : folder.File("good" + other.substr(2) + ".svg")});
      const ProcessResult result = RunDemon(arguments);
      EXPECT_NE(result.exitCode, -1) << "demon crashed";
      EXPECT_EQ(result.exitCode, Usage) << path << "\n" << result.err;
      EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(folder.Files(), (std::vector<std::string>{"file"})) << path;
    }
  }
}

}  // namespace

namespace {

// A library whose StepsLeft never falls: demon makes the run's 1000 calls
// and no more (nor the report call), names the library, and writes nothing.
TEST(HostileLibrary, OneThatNeverFinishesGetsTheRunsCallsAndIsNamed) {
  ScratchFolder folder;
  const ProcessResult result = RunDemon(
      {"run", "-q", "--library", KORDUN_NEVER_FINISHING_PATH, "--csv", folder.File("run.csv")});
  EXPECT_EQ(result.exitCode, LibraryProblem) << result.err;
  for (const char* part :
       {KORDUN_NEVER_FINISHING_PATH, "did not finish its run",
        "StepsLeft reads 1000 after 1000 calls", "fake library: 1000 M_RAB calls"})
    EXPECT_NE(result.err.find(part), std::string::npos) << part << " in:\n" << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{});
}

// Script files as editors and people write them: a byte-order mark, comments
// after a door. Odd but playable scripts are run with a warning.
TEST(HostileScript, MarksCommentsAndOddLengthsAreTakenWithWarnings) {
  ScratchFolder folder;
  std::string thousandOne;
  for (int line = 0; line < 1001; ++line) thousandOne += "7\n";
  struct Case {
    const char* what;
    std::string content;
    const char* warning;  // empty: none
  };
  const Case cases[] = {
      {"a byte-order mark and comments",
       "\xEF\xBB\xBF"
       "25 # wide open\n0#shut\n  # note\n",
       ""},
      {"no door at all", "# nothing yet\n\n", "holds no door"},
      {"an empty file", "", "holds no door"},
      {"more doors than calls", thousandOne, "holds 1001 doors, but a run makes 1000 calls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = folder.File("run.doors");
    demon_test::WriteFile(script, c.content);
    const ProcessResult result =
        RunDemon({"run", "-q", "--no-report", "--policy", "script:" + script});
    EXPECT_EQ(result.exitCode, Done) << result.err;
    if (*c.warning == '\0') {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_NE(result.err.find("demon: warning: the script " + script), std::string::npos)
          << result.err;
      EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    }
  }
  ExpectRefused({"run", "--policy", "script:" + folder.Path().string()}, Usage,
                {"cannot read the script " + folder.Path().string() + ": it is a folder"}, folder,
                {"run.doors"});
}

}  // namespace

namespace {

// A device that never ends is no script: it is refused once it has grown
// past any script's size, not read to the end of memory.
TEST(HostileScript, AnEndlessFileIsRefusedOnceItOutgrowsAnyScript) {
  if (!std::filesystem::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  ScratchFolder folder;
  ExpectRefused({"run", "--policy", "script:/dev/zero"}, Usage,
                {"cannot read the script /dev/zero", "longer than 16 MiB"}, folder, {});
  // Just over the limit in lines that are each a good door.
  std::string lines;
  while (lines.size() <= (std::size_t{16} << 20)) lines += "25 # the door wide open, once more\n";
  demon_test::WriteFile(folder.File("huge.doors"), lines);
  ExpectRefused({"run", "--policy", "script:" + folder.File("huge.doors")}, Usage,
                {"longer than 16 MiB"}, folder, {"huge.doors"});
}

// script:- reads the doors from standard input, as "-" writes an output to
// standard output: a recorded run piped back in replays it.
TEST(HostileScript, ADashReadsTheScriptFromStandardInput) {
  const ProcessResult recorded = RunDemon({"run", "-q", "-p", "pressure", "--record", "-"});
  ASSERT_EQ(recorded.exitCode, Done) << recorded.err;
  const ProcessResult original =
      RunDemon({"run", "-q", "--no-report", "-p", "pressure", "--json", "-"});
  demon_test::Launch piped;
  piped.input = recorded.out;
  const ProcessResult replay = demon_test::RunDemonWith(
      {"run", "-q", "--no-report", "-p", "script:-", "--json", "-"}, piped);
  ASSERT_EQ(replay.exitCode, Done) << replay.err;
  const auto fingerprint = [](const std::string& json) {
    const std::size_t at = json.find("\"final_block_fnv1a\"");
    return at == std::string::npos ? std::string() : json.substr(at, json.find('\n', at) - at);
  };
  EXPECT_NE(fingerprint(original.out), "");
  EXPECT_EQ(fingerprint(replay.out), fingerprint(original.out));
}

// No output may land on a file the run reads: the script it plays or the
// library it loads, however the two names are spelled.
TEST(HostileOutput, NoneOverwritesTheRunsInputs) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // "@" stands for the scratch folder
    std::string message;
  };
  const Case cases[] = {
      {"the csv over the script",
       {"run", "--policy", "script:@/mine.doors", "--csv", "@/mine.doors"},
       "--csv @/mine.doors would overwrite @/mine.doors, the script of --policy"},
      {"the record over the script, spelled another way",
       {"run", "--policy", "script:@/mine.doors", "--record", "@/./mine.doors"},
       "the script of --policy"},
      {"the json through a link to the script",
       {"run", "--policy", "script:@/mine.doors", "--json", "@/link.json"},
       "the script of --policy"},
      {"the record over a hard link of the script",
       {"run", "--policy", "script:@/hard.doors", "--record", "@/mine.doors"},
       "the script of --policy"},
      {"the record over the script of --then",
       {"run", "--policy", "script:@/other.doors", "--then", "script:@/mine.doors", "--record",
        "@/mine.doors"},
       "the script of --then"},
      {"the plot over the library",
       {"run", "--library", "@/lib.svg", "--plot", "@/lib.svg"},
       "--plot @/lib.svg would overwrite @/lib.svg, the library of --library"},
      {"the played run's record over its script",
       {"play", "--policy", "script:@/mine.doors", "--record", "@/mine.doors"},
       "the script of --policy"},
      {"the played run's csv over the library",
       {"play", "--library", "@/lib.svg", "--csv", "@/lib.svg"},
       "the library of --library"},
  };
  const std::string script = "# mine, with a comment\n25\n0\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string at = folder.Path().string();
    demon_test::WriteFile(folder.File("mine.doors"), script);
    demon_test::WriteFile(folder.File("other.doors"), "3\n");
    demon_test::WriteFile(folder.File("lib.svg"), "not a library");
    std::filesystem::create_symlink(folder.File("mine.doors"), folder.File("link.json"));
    std::filesystem::create_hard_link(folder.File("mine.doors"), folder.File("hard.doors"));
    std::vector<std::string> arguments;
    for (std::string argument : c.arguments) {
      for (std::size_t i = 0; (i = argument.find('@', i)) != std::string::npos; i += at.size())
        argument.replace(i, 1, at);
      arguments.push_back(argument);
    }
    std::string message = c.message;
    for (std::size_t i = 0; (i = message.find('@', i)) != std::string::npos; i += at.size())
      message.replace(i, 1, at);
    const ProcessResult result = RunDemon(arguments);
    EXPECT_EQ(result.exitCode, Usage) << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << message << " in:\n" << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(demon_test::ReadFile(folder.File("mine.doors")), script);
    EXPECT_EQ(folder.Files(), (std::vector<std::string>{"hard.doors", "lib.svg", "link.json",
                                                        "mine.doors", "other.doors"}));
  }
}

}  // namespace
