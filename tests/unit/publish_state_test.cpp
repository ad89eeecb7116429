// The status block is written whole whatever the module's atom count: a
// host reads all 1000 records, so a copy of only the atoms in play would
// leave the rest stale.
#include <gtest/gtest.h>

#include <cstring>

#include "library/B_KORDUN.h"
#include "library/publish_state.h"
#include "simulation/B_DEMON.h"
#include "tests/unit/chamber_fixture.h"

namespace {

class PublishStateTest : public kordun_test::ChamberTest {};

TEST_F(PublishStateTest, CopiesEveryRecordWhateverTheAtomCount) {
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  ASSERT_NE(block, nullptr);
  for (const int32_t count : {1, 7, 500, 999, 1000, 0, -3, 5000}) {
    SCOPED_TRACE(count);
    // Every slot different from what the block holds now, the unused ones
    // included.
    std::memset(block->Atoms, 0xA5, sizeof block->Atoms);
    for (int i = 0; i < B_DEMON::AtomCapacity; ++i)
      B_DEMON::Atoms[i] = {float(i), float(count), -float(i), 0.5f};
    B_DEMON::AtomCount = count;
    B_DEMON::StepsLeft = 321;
    B_DEMON::LeftAtoms = count;
    B_DEMON::RightTemperature = 2.5f;
    kordun::PublishState();
    EXPECT_EQ(std::memcmp(block->Atoms, B_DEMON::Atoms, sizeof block->Atoms), 0);
    EXPECT_EQ(block->Atoms[999].X, 999.0f);
    EXPECT_EQ(block->StepsLeft, 321);
    EXPECT_EQ(block->LeftAtoms, count);
    EXPECT_EQ(block->RightTemperature, 2.5f);
  }
}

}  // namespace
