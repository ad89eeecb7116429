// The files `demon run` writes: each one whole, readable by the tools it is
// meant for, and a recorded run that plays back bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/output/atomic_file.h"
#include "host/output/progress_bar.h"
#include "host/output/run_files.h"
#include "tests/host/demon_process.h"

namespace {

using demon_test::ReadFile;
using demon_test::RunDemon;
using demon_test::ScratchFolder;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

bool XmlParses(const std::string& path) {
  const std::string command = std::string(XMLLINT_PATH) + " --noout '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

struct RunFiles {
  int exitCode;
  std::string csv, plot, record, json;
};

RunFiles RunWithFiles(const ScratchFolder& folder, const std::string& tag,
                      const std::string& policy) {
  const auto file = [&](const char* kind) { return folder.File(tag + "." + kind); };
  const demon_test::ProcessResult result =
      RunDemon({"run", "--quiet", "--policy", policy, "--csv", file("csv"), "--plot", file("svg"),
                "--record", file("doors"), "--json", file("json")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return {result.exitCode, ReadFile(file("csv")), file("svg"), ReadFile(file("doors")),
          ReadFile(file("json"))};
}

TEST(RunFiles, HoldEveryCallAndAgreeWithEachOther) {
  ScratchFolder folder;
  const RunFiles files = RunWithFiles(folder, "run", "temperature");
  ASSERT_EQ(files.exitCode, 0);
  EXPECT_EQ(folder.Files(),
            (std::vector<std::string>{"run.csv", "run.doors", "run.json", "run.svg"}));

  // The header, call 0 (the layout M_BEGIN made), then calls 1..1000.
  std::vector<std::string> rows = Lines(files.csv);
  ASSERT_EQ(rows.size(), 1002u);
  EXPECT_EQ(rows[0],
            "call,door,steps_left,left_atoms,right_atoms,left_temperature,right_temperature,"
            "entropy_change");
  // The layout puts 513 atoms at x <= 100, five of them on x = 100 exactly;
  // no door has been set yet and the entropy has not changed.
  const std::vector<std::string> start = Fields(rows[1]);
  ASSERT_EQ(start.size(), 8u) << rows[1];
  EXPECT_EQ((std::vector<std::string>(start.begin(), start.begin() + 5)),
            (std::vector<std::string>{"0", "", "1000", "513", "487"}));
  EXPECT_EQ(start[7], "0");
  rows.erase(rows.begin() + 1);
  const std::vector<std::string> doors = Lines(files.record);
  ASSERT_EQ(doors.size(), 1001u);
  EXPECT_EQ(doors[0].rfind("# ", 0), 0u) << "a comment line first";
  for (int call = 1; call <= 1000; ++call) {
    const std::vector<std::string> row = Fields(rows[call]);
    ASSERT_EQ(row.size(), 8u) << rows[call];
    EXPECT_EQ(row[0], std::to_string(call));
    EXPECT_EQ(row[1], doors[call]) << "call " << call;
    EXPECT_EQ(row[2], std::to_string(1000 - call));
    EXPECT_EQ(std::stoi(row[3]) + std::stoi(row[4]), 1000) << rows[call];
  }

  const nlohmann::json summary = nlohmann::json::parse(files.json);
  EXPECT_EQ(summary["policy"], "temperature");
  EXPECT_EQ(summary["calls"], 1000);
  const std::vector<std::string> last = Fields(rows[1000]);
  EXPECT_EQ(summary["left_atoms"], std::stoi(last[3]));
  EXPECT_EQ(summary["right_atoms"], std::stoi(last[4]));
  EXPECT_EQ(summary["atom_difference"], std::stoi(last[4]) - std::stoi(last[3]));
  EXPECT_FLOAT_EQ(summary["left_temperature"].get<float>(), std::stof(last[5]));
  EXPECT_DOUBLE_EQ(summary["entropy_change"].get<double>(), std::stod(last[7]));
  EXPECT_GE(summary["temperature_difference"].get<double>(), 2400.0);
  EXPECT_EQ(summary["final_block_fnv1a"].get<std::string>().size(), 16u);

  EXPECT_TRUE(XmlParses(files.plot));
  const std::string svg = ReadFile(files.plot);
  for (const char* label :
       {"<svg", ">call<", ">atoms<", ">temperature (mean |VX| + |VY|)<", ">left chamber<",
        ">right chamber<", ">door half-width (26..255 open as 25)<",
        ">entropy change of the gas, dS/k<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
}

TEST(RunFiles, ARecordedRunPlaysBackBitForBit) {
  for (const char* policy : {"temperature", "pressure", "random:5"}) {
    SCOPED_TRACE(policy);
    ScratchFolder folder;
    const RunFiles original = RunWithFiles(folder, "first", policy);
    const RunFiles replay = RunWithFiles(folder, "replay", "script:" + folder.File("first.doors"));
    const nlohmann::json first = nlohmann::json::parse(original.json);
    const nlohmann::json second = nlohmann::json::parse(replay.json);
    EXPECT_EQ(first["final_block_fnv1a"], second["final_block_fnv1a"]);
    EXPECT_EQ(original.csv, replay.csv);
    // The replay's own record is the same doors again.
    std::vector<std::string> recorded = Lines(original.record);
    std::vector<std::string> replayed = Lines(replay.record);
    ASSERT_EQ(recorded.size(), 1001u);
    ASSERT_EQ(replayed.size(), 1001u);
    // Only the comment naming the policy differs.
    EXPECT_NE(recorded[0], replayed[0]);
    recorded.erase(recorded.begin());
    replayed.erase(replayed.begin());
    EXPECT_EQ(recorded, replayed);
  }
}

TEST(RunFiles, AnEarlierFileIsReplacedWhole) {
  ScratchFolder folder;
  const std::string path = folder.File("summary.json");
  demon_test::WriteFile(path, std::string(100000, 'x'));
  const demon_test::ProcessResult result = RunDemon({"run", "-q", "-p", "closed", "--json", path});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(nlohmann::json::parse(ReadFile(path))["atom_difference"], -16);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"summary.json"}));
}

TEST(AtomicFile, LeavesNothingWhenNotCommittedAndNothingHalfWhenCommitted) {
  ScratchFolder folder;
  const std::string path = folder.File("out.txt");
  std::string error;
  {
    std::optional<demon::AtomicFile> file = demon::AtomicFile::Create(path, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(folder.Files().size(), 1u) << "the temporary file is made at once";
  }
  EXPECT_TRUE(folder.Files().empty()) << "an abandoned file leaves nothing";
  {
    std::optional<demon::AtomicFile> file = demon::AtomicFile::Create(path, error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->Commit("whole\n", error)) << error;
    EXPECT_FALSE(file->Commit("again\n", error));
  }
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"out.txt"}));
  EXPECT_EQ(ReadFile(path), "whole\n");
  // A target that turns into a folder before the commit: the rename fails,
  // the temporary file goes, and the message names the path.
  const std::string late = folder.File("late");
  std::optional<demon::AtomicFile> file = demon::AtomicFile::Create(late, error);
  ASSERT_TRUE(file) << error;
  std::filesystem::create_directory(late);
  std::filesystem::create_directory(late + "/inside");
  EXPECT_FALSE(file->Commit("text", error));
  EXPECT_NE(error.find(late), std::string::npos) << error;
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"late", "out.txt"}));
}

TEST(AtomicFile, ReplacesTheFileALinkNamesAndWritesStreamsInPlace) {
  ScratchFolder folder;
  const std::string real = folder.File("real.csv");
  const std::string link = folder.File("link.csv");
  demon_test::WriteFile(real, "old\n");
  std::filesystem::create_symlink(real, link);
  std::string error;
  std::optional<demon::AtomicFile> file = demon::AtomicFile::Create(link, error);
  ASSERT_TRUE(file) << error;
  ASSERT_TRUE(file->Commit("new\n", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new\n");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"link.csv", "real.csv"}));

  // A device is written into, never renamed over.
  std::optional<demon::AtomicFile> null = demon::AtomicFile::Create("/dev/null", error);
  ASSERT_TRUE(null) << error;
  EXPECT_TRUE(null->Commit("gone\n", error)) << error;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(RunFiles, AFailedWriteAfterTheRunIsNamedAndSkipsTheReport) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const demon_test::ProcessResult result = RunDemon({"run", "-q", "--csv", "/dev/full"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("cannot write /dev/full"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("ВСЕ!"), std::string::npos) << result.err;
}

TEST(RunFiles, TextsStayWellFormedWhateverThePolicyIsCalled) {
  ScratchFolder folder;
  const std::string name = "script:odd <&> \"name\"\n.txt";
  std::vector<demon::CallRecord> trace(3);
  for (int i = 0; i < 3; ++i)
    trace[i] = {i + 1, static_cast<uint8_t>(i * 10), 999 - i, 500, 500, 5.25f, 5.5f, -0.5};

  demon_test::WriteFile(folder.File("plot.svg"), demon::SvgPlot(trace, name));
  EXPECT_TRUE(XmlParses(folder.File("plot.svg")));
  demon_test::WriteFile(folder.File("empty.svg"), demon::SvgPlot({}, "closed"));
  EXPECT_TRUE(XmlParses(folder.File("empty.svg")));

  demon::RunSummary summary;
  summary.policy = name;
  summary.library = "/tmp/\xff\xfe.so";  // not UTF-8
  EXPECT_EQ(nlohmann::json::parse(demon::JsonSummary(summary))["policy"], name);

  const std::vector<std::string> record = Lines(demon::DoorRecord(trace, name));
  EXPECT_EQ(record, (std::vector<std::string>{
                        "# demon run --policy script:odd <&> \"name\" .txt: the door of every call",
                        "0", "10", "20"}));
  const demon::CallRecord start{0, 0, 1000, 513, 487, 5.125f, 5.375f, 0.0};
  const std::string csv = demon::CsvTable(start, trace);
  EXPECT_EQ(csv.substr(csv.find('\n') + 1),
            "0,,1000,513,487,5.125,5.375,0\n"
            "1,0,999,500,500,5.25,5.5,-0.5\n2,10,998,500,500,5.25,5.5,-0.5\n"
            "3,20,997,500,500,5.25,5.5,-0.5\n");
}

}  // namespace

namespace {

std::string Drawn(bool enabled) {
  std::FILE* out = std::tmpfile();
  demon::ProgressBar bar(enabled, 1000, out);
  for (int call = 1; call <= 1000; ++call) bar.Update(call);
  bar.Finish();
  std::string text;
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

TEST(ProgressBar, RedrawsOnlyAsItFillsAndClearsItsLine) {
  EXPECT_EQ(Drawn(false), "");
  const std::string drawn = Drawn(true);
  EXPECT_NE(drawn.find("demon [" + std::string(40, '#') + "] 1000/1000"), std::string::npos);
  // One redraw per step of the bar (plus the first), not one per call.
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\r'), 41 + 2);
  EXPECT_EQ(drawn.back(), '\r') << "the line is left empty for what follows";
}

}  // namespace

namespace {

// "-" puts an output on standard output, whole and alone: the figures go to
// standard error then, so a pipe gets exactly the file.
TEST(RunFiles, ADashWritesAnOutputToStandardOutputAlone) {
  ScratchFolder folder;
  const std::string record = folder.File("run.doors");
  const demon_test::ProcessResult files =
      RunDemon({"run", "-q", "-p", "pressure", "--csv", folder.File("run.csv"), "--record", record,
                "--json", folder.File("run.json")});
  ASSERT_EQ(files.exitCode, 0) << files.err;
  struct Case {
    const char* option;
    std::string file;
  };
  const Case cases[] = {
      {"--csv", folder.File("run.csv")}, {"--record", record}, {"--json", folder.File("run.json")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const demon_test::ProcessResult piped =
        RunDemon({"run", "-q", "-p", "pressure", c.option, "-"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, ReadFile(c.file));
    EXPECT_NE(piped.err.find("policy pressure, 1000 calls"), std::string::npos) << piped.err;
    EXPECT_NE(piped.err.find("ВСЕ!"), std::string::npos) << "the report still comes";
  }
  // What came through the pipe replays the run.
  const demon_test::ProcessResult piped =
      RunDemon({"run", "-q", "-p", "pressure", "--record", "-"});
  demon_test::WriteFile(folder.File("piped.doors"), piped.out);
  const demon_test::ProcessResult replay = RunDemon(
      {"run", "-q", "-p", "script:" + folder.File("piped.doors"), "--json", "-", "--no-report"});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(nlohmann::json::parse(replay.out)["final_block_fnv1a"],
            nlohmann::json::parse(ReadFile(folder.File("run.json")))["final_block_fnv1a"]);
  EXPECT_EQ(replay.err.find("ВСЕ!"), std::string::npos);
}

}  // namespace
