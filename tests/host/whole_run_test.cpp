// Whole runs through the real library, driven by the host's own loader,
// session and policies: the known runs come out bit for bit, and the
// automatic demons reach their goals.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/loader/kordun_library.h"
#include "host/output/number_format.h"
#include "host/policies/door_policy.h"
#include "host/session/run_summary.h"
#include "host/session/whole_run.h"
#include "tests/support/whole_runs.h"

namespace {

using demon::RunSummary;

const demon::KordunLibrary& Library() {
  static const demon::LoadResult loaded = demon::LoadKordunLibrary(KORDUN_LIBRARY_PATH);
  return loaded.library;
}

class WholeRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(Library().begin, nullptr) << "cannot load the library"; }

  static RunSummary Run(const std::string& policyText) {
    demon::PolicyResult made = demon::MakePolicy(policyText);
    EXPECT_TRUE(made.policy) << made.error;
    if (!made.policy) return {};
    demon::RunSession session(Library());
    EXPECT_TRUE(demon::PlayWholeRun(session, *made.policy));
    return demon::Summarize(session, made.policy->Name());
  }
};

TEST_F(WholeRunTest, PoliciesReproduceTheKnownRuns) {
  const struct {
    const char* policyText;
    const kordun_test::WholeRun& run;
  } cases[] = {
      {"closed", kordun_test::WholeRuns[0]},    {"fixed:0", kordun_test::WholeRuns[0]},
      {"open", kordun_test::WholeRuns[1]},      {"fixed:25", kordun_test::WholeRuns[1]},
      {"fixed:255", kordun_test::WholeRuns[1]}, {"alternate:0,10", kordun_test::WholeRuns[2]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.policyText);
    const RunSummary summary = Run(c.policyText);
    EXPECT_EQ(summary.calls, 1000);
    EXPECT_EQ(summary.leftAtoms, c.run.leftAtoms);
    EXPECT_EQ(summary.rightAtoms, c.run.rightAtoms);
    EXPECT_EQ(std::to_string(summary.atomDifference), c.run.atomDifference);
    EXPECT_EQ(demon::GeneralText(summary.temperatureDifference, 15), c.run.temperatureDifference);
    EXPECT_EQ(summary.blockHash, c.run.finalBlockHash);
  }
}

TEST_F(WholeRunTest, TheTemperatureDemonWarmsTheRightChamber) {
  const RunSummary summary = Run("temperature");
  EXPECT_GT(summary.rightTemperature, summary.leftTemperature);
  EXPECT_GE(summary.temperatureDifference, 2400.0);
  // Sorting the gas by speed lowers its entropy: the demon owes bits.
  EXPECT_LT(summary.entropyChange, 0.0);
  EXPECT_GT(summary.informationBits, 0.0);
  std::printf("temperature demon: atom difference %d, temperature difference %s\n",
              summary.atomDifference,
              demon::GeneralText(summary.temperatureDifference, 15).c_str());
}

TEST_F(WholeRunTest, ThePressureDemonPilesTheGasUpOnTheRight) {
  const RunSummary summary = Run("pressure");
  EXPECT_GE(summary.atomDifference, 690);
  EXPECT_LT(summary.entropyChange, 0.0);
  std::printf("pressure demon: atom difference %d, temperature difference %s\n",
              summary.atomDifference,
              demon::GeneralText(summary.temperatureDifference, 15).c_str());
}

TEST_F(WholeRunTest, TheBlindPoliciesReachNeitherGoal) {
  // The goals take a demon that sees the atoms: none of the blind policies
  // comes near them (so the two tests above measure the demons, not luck).
  for (const char* policyText : {"closed", "open", "alternate:0,25", "random:1", "random:2"}) {
    SCOPED_TRACE(policyText);
    const RunSummary summary = Run(policyText);
    EXPECT_LT(summary.temperatureDifference, 2400.0);
    EXPECT_LT(summary.atomDifference, 690);
  }
}

TEST_F(WholeRunTest, ARunRestartedInMidRunIsTheSameAsAFreshOne) {
  for (const char* policyText : {"random:9", "temperature", "pressure"}) {
    SCOPED_TRACE(policyText);
    const RunSummary fresh = Run(policyText);
    demon::PolicyResult made = demon::MakePolicy(policyText);
    ASSERT_TRUE(made.policy);
    demon::RunSession session(Library());
    ASSERT_TRUE(session.Begin());
    made.policy->Reset();
    for (int call = 1; call <= 300; ++call)
      session.Call(made.policy->Decide(session.Block(), call));
    ASSERT_TRUE(demon::PlayWholeRun(session, *made.policy));
    EXPECT_EQ(demon::Summarize(session, policyText).blockHash, fresh.blockHash);
    // The trace and the ledger start over with the run.
    ASSERT_EQ(session.Trace().size(), 1000u);
    for (int call = 1; call <= 1000; ++call) {
      EXPECT_EQ(session.Trace()[call - 1].call, call);
      EXPECT_EQ(session.Trace()[call - 1].stepsLeft, 1000 - call);
    }
    EXPECT_DOUBLE_EQ(demon::Summarize(session, policyText).entropyChange, fresh.entropyChange);
  }
}

// The session's start record is the layout, counted from the atoms: the
// block's counts still hold the last movement's until the first call.
TEST_F(WholeRunTest, TheStartRecordIsTheLayoutNotTheStaleCounts) {
  demon::RunSession session(Library());
  demon::PolicyResult made = demon::MakePolicy("open");
  ASSERT_TRUE(demon::PlayWholeRun(session, *made.policy));
  ASSERT_TRUE(session.Begin());
  EXPECT_EQ(session.Block().LeftAtoms, 487) << "the last run's figures";
  const demon::CallRecord& start = session.Start();
  EXPECT_EQ(start.call, 0);
  EXPECT_EQ(start.stepsLeft, 1000);
  EXPECT_EQ(start.leftAtoms, 513);
  EXPECT_EQ(start.rightAtoms, 487);
  EXPECT_EQ(start.entropyChange, 0.0);
  // The first closed call moves the five atoms on x = 100 to the right.
  EXPECT_EQ(session.Call(0).leftAtoms, 508);
  // The layout's own means of |VX| + |VY| (the block holds the last run's).
  EXPECT_NEAR(start.leftTemperature, 5.2962, 1e-3);
  EXPECT_NEAR(start.rightTemperature, 5.3248, 1e-3);
}

// A library whose StepsLeft never falls gets the run's 1000 calls and no
// more, and the session says it overran.
TEST(WholeRunCap, ALibraryThatNeverFinishesGetsTheRunsCallsAndNoMore) {
  const demon::LoadResult loaded = demon::LoadKordunLibrary(KORDUN_NEVER_FINISHING_PATH);
  ASSERT_EQ(loaded.error, "");
  void* handle = dlopen(KORDUN_NEVER_FINISHING_PATH, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  using Count = long (*)();
  const auto calls = reinterpret_cast<Count>(dlsym(handle, "kordun_fake_calls"));
  ASSERT_NE(calls, nullptr);
  demon::RunSession session(loaded.library);
  demon::PolicyResult made = demon::MakePolicy("open");
  ASSERT_TRUE(demon::PlayWholeRun(session, *made.policy));
  EXPECT_EQ(session.Trace().size(), 1000u);
  EXPECT_EQ(calls(), 1000);
  EXPECT_TRUE(session.Finished());
  EXPECT_TRUE(session.Overran());
  EXPECT_EQ(session.Block().StepsLeft, 1000);
  dlclose(handle);

  // The real library finishes: it never overruns.
  demon::RunSession real(Library());
  ASSERT_TRUE(demon::PlayWholeRun(real, *made.policy));
  EXPECT_FALSE(real.Overran());
  EXPECT_EQ(real.Trace().size(), 1000u);
}

}  // namespace
