// A whole run through the entry points in which atoms land exactly on the
// partition, x = 100, in mid-run: such an atom counts as left, did not
// cross (so the door does not matter), and leaves the partition in its next
// step whatever the door. The library must agree with the plain model after
// every call, and the report with the model's figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/B_KORDUN.h"
#include "platform/testing/recorder.h"
#include "simulation/B_DEMON.h"
#include "tests/reference/reference_chamber.h"
#include "tests/unit/chamber_fixture.h"

namespace {

namespace recorder = platform::testing;

class PartitionLandingTest : public kordun_test::ChamberTest {
 protected:
  void SetUp() override {
    ChamberTest::SetUp();
    recorder::ClearShownTexts();
  }
};

// Atoms planted to reach x = 100 exactly: from the left and from the right
// (1.5 is exact in binary, so every position on the way is too), and one
// that bounces off the far wall first.
struct Plant {
  int index;
  reference::Atom atom;
  int landsAfter;  // the call after which it stands on x = 100
};
constexpr Plant Plants[] = {
    {0, {97.0f, 40.0f, 1.5f, 0.25f}, 2},
    {1, {103.0f, 60.0f, -1.5f, -0.25f}, 2},
    {2, {198.0f, 50.0f, 2.0f, 0.5f}, 51},  // 200, 198 off the wall, then 2 a step
};

uint8_t DoorOf(int call) { return static_cast<uint8_t>(call % 3 == 0 ? 0 : call % 27); }

TEST_F(PartitionLandingTest, AtomsOnThePartitionAgreeWithTheModelForAWholeRun) {
  TStatusBlock* block = nullptr;
  M_BEGIN(&block);
  ASSERT_NE(block, nullptr);
  reference::Chamber model;
  model.Begin();
  // The block's counts after M_BEGIN are the last movement's: the model
  // starts from them too.
  model.snapshot.leftAtoms = block->LeftAtoms;
  model.snapshot.rightAtoms = block->RightAtoms;
  model.snapshot.leftTemperature = block->LeftTemperature;
  model.snapshot.rightTemperature = block->RightTemperature;
  for (const Plant& plant : Plants) {
    model.snapshot.atoms[plant.index] = plant.atom;
    B_DEMON::Atoms[plant.index] = {plant.atom.x, plant.atom.y, plant.atom.vx, plant.atom.vy};
  }

  int landings = 0;
  for (int call = 1; call <= 1000; ++call) {
    ASSERT_TRUE(model.Call(DoorOf(call)));
    M_RAB(DoorOf(call));
    ASSERT_EQ(block->StepsLeft, model.snapshot.stepsLeft) << "call " << call;
    ASSERT_EQ(block->LeftAtoms, model.snapshot.leftAtoms) << "call " << call;
    ASSERT_EQ(block->RightAtoms, model.snapshot.rightAtoms) << "call " << call;
    ASSERT_EQ(std::memcmp(&block->LeftTemperature, &model.snapshot.leftTemperature, 4), 0);
    ASSERT_EQ(std::memcmp(&block->RightTemperature, &model.snapshot.rightTemperature, 4), 0);
    ASSERT_EQ(std::memcmp(block->Atoms, model.snapshot.atoms.data(), sizeof block->Atoms), 0)
        << "call " << call;
    for (const Plant& plant : Plants) {
      if (call != plant.landsAfter) continue;
      EXPECT_EQ(block->Atoms[plant.index].X, 100.0f) << "atom " << plant.index;
      ++landings;
    }
  }
  EXPECT_EQ(landings, 3);
  // Each planted atom left the partition in the step after its landing, in
  // the direction it was going (the door was closed or open alike).
  M_RAB(0);
  ASSERT_EQ(recorder::ShownTexts().size(), 2u);
  const reference::ReportNumbers numbers = reference::ReportFor(model.snapshot);
  EXPECT_NE(recorder::ShownTexts()[1].find(" " + std::to_string(numbers.atomDifference) + "\r\n"),
            std::string::npos)
      << recorder::ShownTexts()[1];
}

// Two steps of an atom that lands on the partition far from the door: it
// goes on through in the next step, the door closed or open.
TEST_F(PartitionLandingTest, AnAtomOnThePartitionCountsLeftAndLeavesWhateverTheDoor) {
  for (const uint8_t door : {uint8_t{0}, uint8_t{25}}) {
    SCOPED_TRACE(int(door));
    TStatusBlock* block = nullptr;
    M_BEGIN(&block);
    B_DEMON::Atoms[0] = {98.5f, 90.0f, 1.5f, 0.0f};
    M_RAB(door);
    EXPECT_EQ(block->Atoms[0].X, 100.0f);
    M_RAB(door);
    EXPECT_EQ(block->Atoms[0].X, 101.5f) << "it left the partition to the right";
    EXPECT_EQ(block->Atoms[0].VX, 1.5f);
  }
}

}  // namespace
