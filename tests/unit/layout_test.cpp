/*
 * Pins the starting layout of the 1000 atoms: whole-number positions, velocities from 0.1 up to
 * 5.1, and the same bits whenever the run seed is set again. The expected figures belong to that
 * seed, so a change in the order or number of random draws breaks them. The tests also cover what
 * a new layout resets, keeps or clamps in the module's shared state.
 */
#include <cstring>

#include "tests/unit/chamber_fixture.h"

namespace {

using B_DEMON::Atoms;
using kordun_test::ChamberTest;

using LayoutTest = ChamberTest;

TEST_F(LayoutTest, FirstAtomsOfTheRunSeed) {
  NewLayout();
  EXPECT_EQ(Atoms[0].X, 47.0f);
  EXPECT_EQ(Atoms[0].Y, 22.0f);
  EXPECT_NEAR(Atoms[0].VX, 3.27, 0.005);
  EXPECT_NEAR(Atoms[0].VY, 3.25, 0.005);
  EXPECT_EQ(Atoms[1].X, 42.0f);
  EXPECT_EQ(Atoms[1].Y, 88.0f);
  EXPECT_EQ(Atoms[2].X, 118.0f);
  EXPECT_EQ(Atoms[2].Y, 86.0f);
}

// X falls in 1 to 200 and Y in 1 to 100, so an atom can start on the right wall or the ceiling but
// not at 0. The 513 on the left include the 5 on x = 100.
TEST_F(LayoutTest, StatisticsOfTheWholeLayout) {
  NewLayout();
  int left = 0, onPartition = 0, onRightWall = 0, onCeiling = 0, onLeftWallOrFloor = 0;
  for (const B_DEMON::TAtom& atom : Atoms) {
    left += atom.X <= 100.0f;
    onPartition += atom.X == 100.0f;
    onRightWall += atom.X == 200.0f;
    onCeiling += atom.Y == 100.0f;
    onLeftWallOrFloor += atom.X == 0.0f || atom.Y == 0.0f;
    EXPECT_EQ(atom.X, static_cast<float>(static_cast<int>(atom.X)));
    EXPECT_EQ(atom.Y, static_cast<float>(static_cast<int>(atom.Y)));
    EXPECT_GE(atom.VX, 0.1f);
    EXPECT_LT(atom.VX, 5.1f);
    EXPECT_GE(atom.VY, 0.1f);
    EXPECT_LT(atom.VY, 5.1f);
  }
  EXPECT_EQ(left, 513);
  EXPECT_EQ(onPartition, 5);
  EXPECT_EQ(onRightWall, 4);
  EXPECT_EQ(onCeiling, 11);
  EXPECT_EQ(onLeftWallOrFloor, 0);
}

TEST_F(LayoutTest, VelocitiesAreRoundedOnceFromDouble) {
  // Working draw * 5 + 0.1 in single precision would differ in the last place
  // for about half the atoms; the layout must hold the once-rounded value.
  platform::RandSeed(B_DEMON::RunSeed);
  B_DEMON::InitChamber();
  // Rewinds the generator so that the loop replays the draws the layout used.
  platform::RandSeed(B_DEMON::RunSeed);
  int singleStepDiffers = 0;
  for (const B_DEMON::TAtom& atom : Atoms) {
    // The two position draws are discarded, but they must be made: each atom takes X, Y, VX, VY in
    // that order.
    platform::RandomBelow(200);
    platform::RandomBelow(100);
    const double draw = platform::RandomReal();
    ASSERT_EQ(atom.VX, static_cast<float>(draw * 5.0 + 0.1));
    singleStepDiffers += atom.VX != static_cast<float>(draw) * 5.0f + 0.1f;
    ASSERT_EQ(atom.VY, static_cast<float>(platform::RandomReal() * 5.0 + 0.1));
  }
  EXPECT_GT(singleStepDiffers, 200);
}

TEST_F(LayoutTest, RepeatsBitForBitAndKeepsTheLastCounts) {
  NewLayout();
  B_DEMON::TAtom first[B_DEMON::AtomCapacity];
  std::memcpy(first, Atoms, sizeof first);
  B_DEMON::StepChamber(7);
  // Makes sure the 1000 checked below comes from the new layout.
  B_DEMON::StepsLeft = 0;
  const int32_t left = B_DEMON::LeftAtoms;
  const float leftTemperature = B_DEMON::LeftTemperature;

  NewLayout();
  EXPECT_EQ(std::memcmp(first, Atoms, sizeof first), 0);
  EXPECT_EQ(B_DEMON::StepsLeft, 1000);
  EXPECT_EQ(B_DEMON::LeftAtoms, left);
  EXPECT_EQ(B_DEMON::LeftTemperature, leftTemperature);
}

TEST_F(LayoutTest, AtomCountIsClampedIntoRange) {
  const struct {
    int32_t count;
    int32_t clamped;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {1000, 1000}, {1001, 1000}, {1 << 30, 1000}};
  for (const auto& c : cases) {
    B_DEMON::AtomCount = c.count;
    NewLayout();
    EXPECT_EQ(B_DEMON::AtomCount, c.clamped) << c.count;
  }
}

}  // namespace
