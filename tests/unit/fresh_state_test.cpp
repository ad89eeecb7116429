// A process that has never called M_BEGIN: its own program, so that no other
// test can have started a run first.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdlib>

#include "library/B_KORDUN.h"
#include "platform/testing/recorder.h"
#include "simulation/B_DEMON.h"

namespace {

TEST(FreshState, ReportBeforeAnyBeginShowsZeros) {
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(STRUK, nullptr);
  EXPECT_EQ(B_DEMON::StepsLeft, 0);
  EXPECT_EQ(B_DEMON::AtomCount, 1000);
  M_RAB(25);
  EXPECT_EQ(STRUK, nullptr);
  EXPECT_EQ(B_DEMON::StepsLeft, 0);
  const auto& shown = platform::testing::ShownTexts();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "\xC2\xD1\xC5!");
  EXPECT_NE(shown[1].find(" 0\r\n"), std::string::npos);
  EXPECT_EQ(shown[1].substr(shown[1].size() - 4), " 0\r\n");
  EXPECT_EQ(shown[1].find(" -"), std::string::npos);
}

}  // namespace
