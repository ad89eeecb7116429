// The run's life as a host sees it through the three entry points, linked
// statically with the recording window and heap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/B_KORDUN.h"
#include "platform/testing/recorder.h"
#include "simulation/B_DEMON.h"
#include "tests/support/block_hash.h"
#include "tests/support/whole_runs.h"

namespace {

namespace recorder = platform::testing;

// Compares raw bytes, so a float that went from 0.0 to -0.0 counts as a change, where == would
// call the two equal.
bool SameBlock(const TStatusBlock& a, const TStatusBlock& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class EntryPointsTest : public ::testing::Test {
 protected:
  void SetUp() override { recorder::ClearShownTexts(); }
  // Runs after a failed ASSERT as well, so a test that stops early cannot leave allocation failing
  // or its hook installed for the next one.
  void TearDown() override {
    recorder::SetAllocationFails(false);
    recorder::SetWhileShown(nullptr);
  }
};

TEST_F(EntryPointsTest, BeginFillsANewBlock) {
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block, STRUK);
  EXPECT_EQ(block->StepsLeft, 1000);
  EXPECT_EQ(block->Atoms[0].X, 47.0f);
  EXPECT_EQ(block->Atoms[0].Y, 22.0f);
  EXPECT_EQ(std::memcmp(block->Atoms, B_DEMON::Atoms, sizeof block->Atoms), 0);
}

TEST_F(EntryPointsTest, TheLifeOfARun) {
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  for (int call = 1; call <= 999; ++call) {
    const TStatusBlock before = *block;
    M_RAB(static_cast<uint8_t>(call % 30));
    ASSERT_EQ(block->StepsLeft, 1000 - call);
    ASSERT_FALSE(SameBlock(before, *block)) << "call " << call << " moved nothing";
    ASSERT_EQ(block->LeftAtoms + block->RightAtoms, 1000);
  }
  // Call 1000 only counts down.
  TStatusBlock last = *block;
  // The copy was taken with one step left. Only its counter is set to 0 below, so atoms, counts
  // and temperatures must all come through this call untouched.
  M_RAB(12);
  last.StepsLeft = 0;
  EXPECT_TRUE(SameBlock(last, *block));
  EXPECT_TRUE(recorder::ShownTexts().empty());

  // Every later call reports and changes nothing.
  for (int call = 1001; call <= 1003; ++call) {
    // The cast wraps the door: 1001 becomes 233, then 234 and 235.
    M_RAB(static_cast<uint8_t>(call));
    EXPECT_TRUE(SameBlock(last, *block));
    EXPECT_EQ(B_DEMON::StepsLeft, 0);
  }
  // Three reports of two texts each. The loop compares texts 2 and 4 with 0, and 3 and 5 with 1,
  // so each report must repeat the first.
  ASSERT_EQ(recorder::ShownTexts().size(), 6u);
  for (int i = 2; i < 6; ++i) EXPECT_EQ(recorder::ShownTexts()[i], recorder::ShownTexts()[i % 2]);
}

TEST_F(EntryPointsTest, SecondBeginStartsANewBlockAndLeavesTheOldOne) {
  TStatusBlock* first = nullptr;
  M_BEGIN(&first);
  const TStatusBlock initial = *first;
  for (int call = 0; call < 10; ++call) M_RAB(25);
  const TStatusBlock replaced = *first;

  TStatusBlock* second = nullptr;
  M_BEGIN(&second);
  ASSERT_NE(second, first);
  EXPECT_EQ(STRUK, second);
  EXPECT_EQ(second->StepsLeft, 1000);
  // Ten steps have moved the module's atoms since the first layout was copied, so equality here
  // means M_BEGIN laid them out afresh and identically.
  EXPECT_EQ(std::memcmp(second->Atoms, initial.Atoms, sizeof initial.Atoms), 0);
  // Counts and temperatures stay those of the last movement until the next step.
  EXPECT_EQ(second->LeftAtoms, replaced.LeftAtoms);
  EXPECT_EQ(second->RightTemperature, replaced.RightTemperature);

  for (int call = 0; call < 10; ++call) M_RAB(3);
  // The second run's steps must write through STRUK to the new block alone.
  EXPECT_TRUE(SameBlock(*first, replaced));
}

TEST_F(EntryPointsTest, NullBlockPointerStillStartsTheRun) {
  M_BEGIN(nullptr);
  ASSERT_NE(STRUK, nullptr);
  EXPECT_EQ(STRUK->StepsLeft, 1000);
  M_RAB(0);
  EXPECT_EQ(STRUK->StepsLeft, 999);
}

TEST_F(EntryPointsTest, FailedAllocationStartsARunWithoutABlock) {
  // Starts as a non-null value, the variable's own address, so that the null check below proves
  // M_BEGIN stored a null.
  TStatusBlock* block = reinterpret_cast<TStatusBlock*>(&block);
  recorder::SetAllocationFails(true);
  M_BEGIN(&block);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(STRUK, nullptr);
  // The run's own counter lives in B_DEMON, so it can be checked, and goes on counting, with no
  // block to show it.
  EXPECT_EQ(B_DEMON::StepsLeft, 1000);
  M_RAB(10);
  EXPECT_EQ(B_DEMON::StepsLeft, 999);

  recorder::SetAllocationFails(false);
  M_BEGIN(&block);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->StepsLeft, 1000);
}

TEST_F(EntryPointsTest, ReportWithinTheReportChangesNothing) {
  // A host's timer may call M_RAB from inside the modal wait.
  M_BEGIN(nullptr);
  for (int call = 0; call < 1000; ++call) M_RAB(7);
  const TStatusBlock finished = *STRUK;
  static int nested = 0;
  // The initialiser of a static runs only once per process, so a repeated test needs this reset.
  nested = 0;
  recorder::SetWhileShown([] {
    // The nested report shows texts too and so comes back here; the counter lets only the first
    // showing nest, or the calls would recurse without end. Two reports of two texts make the four
    // expected below.
    if (nested++ == 0) M_RAB(25);
  });
  M_RAB(25);
  EXPECT_EQ(recorder::ShownTexts().size(), 4u);
  EXPECT_TRUE(SameBlock(finished, *STRUK));
}

class WholeRunTest : public ::testing::TestWithParam<kordun_test::WholeRun> {};

TEST_P(WholeRunTest, EndsWithTheKnownFiguresAndBlock) {
  const kordun_test::WholeRun& run = GetParam();
  // This fixture does not derive from EntryPointsTest, so it must clear the recorded texts itself.
  recorder::ClearShownTexts();
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  // Calls count from 1 because the door functions do: ClosedThenTen gives 0 on odd calls and 10 on
  // even ones.
  for (int call = 1; call <= 1000; ++call) M_RAB(run.door(call));
  EXPECT_EQ(block->LeftAtoms, run.leftAtoms);
  EXPECT_EQ(block->RightAtoms, run.rightAtoms);
  EXPECT_EQ(kordun_test::Fnv1a(block, sizeof *block), run.finalBlockHash)
      << std::hex << kordun_test::Fnv1a(block, sizeof *block);

  M_RAB(0);
  ASSERT_EQ(recorder::ShownTexts().size(), 2u);
  const std::string& report = recorder::ShownTexts()[1];
  // The space before and the line end after pin the whole figure: " 18" is not found in "-18" or
  // "118". The difference is right minus left, as in 492 - 508 = -16.
  EXPECT_NE(report.find(std::string(" ") + run.atomDifference + "\r\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find(std::string(" ") + run.temperatureDifference + "\r\n"), std::string::npos)
      << report;
}

INSTANTIATE_TEST_SUITE_P(Doors, WholeRunTest, ::testing::ValuesIn(kordun_test::WholeRuns),
                         [](const ::testing::TestParamInfo<kordun_test::WholeRun>& param) {
                           std::string name = param.param.name;
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "doors 0 and 10" becomes "doors_0_and_10".
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
