// A run ended by a signal (Ctrl-C, kill, a closed terminal) ends as the
// signal says and leaves nothing behind: no output's temporary file, no
// half-written output. A signal demon was started to ignore stays ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/host/demon_process.h"

namespace {

using demon_test::ProcessResult;
using demon_test::ScratchFolder;

std::vector<std::string> SlowRunWithFiles(const ScratchFolder& folder) {
  return {"run",       "-q",
          "-p",        "closed",
          "--library", KORDUN_SLOW_PATH,
          "--csv",     folder.File("e.csv"),
          "--json",    folder.File("g.json"),
          "--record",  folder.File("r.doors"),
          "--plot",    folder.File("p.svg")};
}

TEST(EndingSignals, EndTheRunAndLeaveNoFileBehind) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder folder;
    demon_test::Launch launch;
    launch.signal = signal;
    // Once the run is under way and every output's temporary file is made.
    launch.signalWhen = [&] { return folder.Files().size() == 4; };
    const ProcessResult result = demon_test::RunDemonWith(SlowRunWithFiles(folder), launch);
    EXPECT_EQ(result.endedBy, signal) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.Files(), std::vector<std::string>{});
  }
}

// A pipe that closes before the outputs are written (`| head -1`) ends the
// run as SIGPIPE does, and the outputs still to come leave nothing.
TEST(EndingSignals, AClosedPipeLeavesNoFileBehind) {
  ScratchFolder folder;
  demon_test::Launch launch;
  launch.outputClosed = true;
  const ProcessResult result =
      demon_test::RunDemonWith({"run", "-q", "-p", "closed", "--csv", "-", "--json",
                                folder.File("g.json"), "--plot", folder.File("p.svg")},
                               launch);
  EXPECT_EQ(result.endedBy, SIGPIPE) << result.err;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{});
}

TEST(EndingSignals, OneDemonWasStartedToIgnoreStaysIgnored) {
  ScratchFolder folder;
  demon_test::Launch launch;
  launch.ignoredSignals = {SIGHUP};
  launch.signal = SIGHUP;
  launch.signalWhen = [&] { return folder.Files().size() == 4; };
  std::vector<std::string> arguments = SlowRunWithFiles(folder);
  arguments.push_back("--no-report");
  const ProcessResult result = demon_test::RunDemonWith(arguments, launch);
  EXPECT_EQ(result.endedBy, 0);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"e.csv", "g.json", "p.svg", "r.doors"}));
}

}  // namespace
