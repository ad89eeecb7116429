#include <cmath>
#include <cstring>
#include <string>

#include "tests/unit/chamber_fixture.h"

namespace {

using B_DEMON::TAtom;
using kordun_test::ChamberTest;

// One planted atom, one step: where it ends up and which chamber counts it.
struct StepCase {
  const char* rule;
  uint8_t door;
  TAtom before;
  TAtom after;
};

// x = 100 counts as left; every crossing decision compares the old position
// with the new one after the wall bounces.
const StepCase StepCases[] = {
    // outer walls: reflected by the overshoot, velocity component flipped
    {"left wall", 0, {1, 50, -3, 1}, {2, 51, 3, 1}},
    {"right wall", 0, {199, 50, 3, 1}, {198, 51, -3, 1}},
    {"floor", 0, {50, 1, 1, -3}, {51, 2, 1, 3}},
    {"ceiling", 0, {50, 99, 1, 3}, {51, 98, 1, -3}},
    {"corner", 0, {199.5f, 99.5f, 1, 1}, {199.5f, 99.5f, -1, -1}},
    // landing exactly on a wall: no reflection yet
    {"lands on x = 0", 0, {2, 50, -2, 1}, {0, 51, -2, 1}},
    {"lands on x = 200", 0, {198, 50, 2, 1}, {200, 51, 2, 1}},
    {"lands on y = 0", 0, {50, 2, 1, -2}, {51, 0, 1, -2}},
    {"lands on y = 100", 0, {50, 98, 1, 2}, {51, 100, 1, 2}},
    {"leaves x = 0", 0, {0, 50, -2, 1}, {2, 51, 2, 1}},
    // the closed partition, from both sides
    {"closed from the left", 0, {99, 50, 3, 0.5f}, {98, 50.5f, -3, 0.5f}},
    {"closed from the right", 0, {101, 50, -3, 0.5f}, {102, 50.5f, 3, 0.5f}},
    {"on x = 100 moves right", 0, {100, 10, 3, 1}, {103, 11, 3, 1}},
    {"on x = 100 moves left", 0, {100, 10, -3, 1}, {97, 11, -3, 1}},
    {"lands on x = 100", 0, {98, 10, 2, 1}, {100, 11, 2, 1}},
    {"from x = 100 on the right", 0, {102, 10, -2, 1}, {100, 11, -2, 1}},
    // the door looks only at the y-range of the step
    {"d 10, y 45 to 46 passes", 10, {99, 45, 2, 1}, {101, 46, 2, 1}},
    {"d 10, y 30 to 32 turned back", 10, {99, 30, 2, 2}, {99, 32, -2, 2}},
    {"d 10, y 30 to 41 passes", 10, {99, 30, 2, 11}, {101, 41, 2, 11}},
    {"d 10, right to left passes", 10, {101, 55, -2, -1}, {99, 54, -2, -1}},
    {"d 10, right to left turned back", 10, {101, 70, -2, -1}, {101, 69, 2, -1}},
    // the floor bounce comes before the door test
    {"d 10, VY -50 from y 10 turned back", 10, {99, 10, 2, -50}, {99, 40, -2, 50}},
    {"d 25, VY -50 from y 10 passes", 25, {99, 10, 2, -50}, {101, 40, 2, 50}},
    // the opening's limits are exclusive
    {"d 10, both at 60 and above", 10, {99, 60, 2, 2}, {99, 62, -2, 2}},
    {"d 10, both at 40 and below", 10, {99, 38, 2, 2}, {99, 40, -2, 2}},
    {"d 10, from 60 down to 59 passes", 10, {99, 60, 2, -1}, {101, 59, 2, -1}},
    {"d 10, jumps over the opening", 10, {99, 30, 2, 40}, {101, 70, 2, 40}},
    {"d 1, inside (49, 51) passes", 1, {99, 50, 2, 0.5f}, {101, 50.5f, 2, 0.5f}},
    {"d 1, on 51 turned back", 1, {99, 51, 2, 0}, {99, 51, -2, 0}},
    // door 0 closes, whatever the y-range
    {"d 0, through the centre turned back", 0, {99, 49, 2, 2}, {99, 51, -2, 2}},
    // wider doors act as 25: the opening stays (25, 75)
    {"d 25, on 75 turned back", 25, {99, 75, 2, 0}, {99, 75, -2, 0}},
    {"d 26, on 75 turned back", 26, {99, 75, 2, 0}, {99, 75, -2, 0}},
    {"d 255, on 75 turned back", 255, {99, 75, 2, 0}, {99, 75, -2, 0}},
    {"d 255, on 74 passes", 255, {99, 74, 2, 0}, {101, 74, 2, 0}},
    {"d 255, on 25 turned back", 255, {101, 25, -2, 0}, {101, 25, 2, 0}},
    // a reflection off the partition is computed in double, then rounded
    {"turned back by a fraction",
     0,
     {99.9f, 20, 0.3f, 0},
     {static_cast<float>(100.0 - (static_cast<double>(99.9f + 0.3f) - 100.0)), 20, -0.3f, 0}},
};

bool SameBits(const TAtom& a, const TAtom& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Show(const TAtom& a) {
  return "(" + std::to_string(a.X) + ", " + std::to_string(a.Y) + ", " + std::to_string(a.VX) +
         ", " + std::to_string(a.VY) + ")";
}

using StepRulesTest = ChamberTest;

TEST_F(StepRulesTest, PlantedAtoms) {
  for (const StepCase& c : StepCases) {
    B_DEMON::AtomCount = 1;
    B_DEMON::StepsLeft = 10;
    B_DEMON::Atoms[0] = c.before;
    B_DEMON::StepChamber(c.door);

    const TAtom& after = B_DEMON::Atoms[0];
    EXPECT_TRUE(SameBits(after, c.after)) << c.rule << ": got " << Show(after);
    EXPECT_EQ(B_DEMON::StepsLeft, 9) << c.rule;
    const bool right = c.after.X > 100.0f;
    EXPECT_EQ(B_DEMON::RightAtoms, right ? 1 : 0) << c.rule;
    EXPECT_EQ(B_DEMON::LeftAtoms, right ? 0 : 1) << c.rule;
    // One atom's temperature is its own |VX| + |VY|; the empty side reads 0.
    const float own =
        static_cast<float>(std::fabs(double{c.after.VX}) + std::fabs(double{c.after.VY}));
    EXPECT_EQ(right ? B_DEMON::RightTemperature : B_DEMON::LeftTemperature, own) << c.rule;
    EXPECT_EQ(right ? B_DEMON::LeftTemperature : B_DEMON::RightTemperature, 0.0f) << c.rule;
  }
}

TEST_F(StepRulesTest, EveryDoorFrom25On_ActsAs25) {
  NewLayout();
  for (int step = 0; step < 40; ++step) B_DEMON::StepChamber(25);
  TAtom start[B_DEMON::AtomCapacity];
  std::memcpy(start, B_DEMON::Atoms, sizeof start);
  const int32_t stepsLeft = B_DEMON::StepsLeft;

  B_DEMON::StepChamber(25);
  TAtom wide[B_DEMON::AtomCapacity];
  std::memcpy(wide, B_DEMON::Atoms, sizeof wide);
  const int32_t right = B_DEMON::RightAtoms;
  const float rightTemperature = B_DEMON::RightTemperature;

  for (int door = 26; door <= 255; ++door) {
    std::memcpy(B_DEMON::Atoms, start, sizeof start);
    B_DEMON::StepsLeft = stepsLeft;
    B_DEMON::StepChamber(static_cast<uint8_t>(door));
    ASSERT_EQ(std::memcmp(wide, B_DEMON::Atoms, sizeof wide), 0) << "door " << door;
    ASSERT_EQ(B_DEMON::RightAtoms, right) << "door " << door;
    ASSERT_EQ(B_DEMON::RightTemperature, rightTemperature) << "door " << door;
  }
}

TEST_F(StepRulesTest, TheCountdownsLastCallMovesNothing) {
  NewLayout();
  B_DEMON::StepChamber(10);
  TAtom before[B_DEMON::AtomCapacity];
  std::memcpy(before, B_DEMON::Atoms, sizeof before);
  const int32_t left = B_DEMON::LeftAtoms;
  const float leftTemperature = B_DEMON::LeftTemperature;

  B_DEMON::StepsLeft = 1;
  B_DEMON::StepChamber(10);
  EXPECT_EQ(B_DEMON::StepsLeft, 0);
  EXPECT_EQ(std::memcmp(before, B_DEMON::Atoms, sizeof before), 0);
  EXPECT_EQ(B_DEMON::LeftAtoms, left);
  EXPECT_EQ(B_DEMON::LeftTemperature, leftTemperature);
}

TEST_F(StepRulesTest, ClosedDoorKeepsEveryAtomOnItsSide) {
  NewLayout();
  // The five atoms on x = 100 leave it to the right in the first step.
  B_DEMON::StepChamber(0);
  bool right[B_DEMON::AtomCapacity];
  for (int i = 0; i < B_DEMON::AtomCapacity; ++i) right[i] = B_DEMON::Atoms[i].X > 100.0f;
  EXPECT_EQ(B_DEMON::LeftAtoms, 508);
  EXPECT_EQ(B_DEMON::RightAtoms, 492);
  EXPECT_NEAR(B_DEMON::LeftTemperature, 5.29, 0.005);
  EXPECT_NEAR(B_DEMON::RightTemperature, 5.33, 0.005);

  for (int step = 2; step < 1000; ++step) {
    B_DEMON::StepChamber(0);
    ASSERT_EQ(B_DEMON::LeftAtoms, 508);
    for (int i = 0; i < B_DEMON::AtomCapacity; ++i) {
      const TAtom& atom = B_DEMON::Atoms[i];
      ASSERT_EQ(atom.X > 100.0f, right[i]) << "atom " << i << " in step " << step;
      ASSERT_TRUE(atom.X >= 0 && atom.X <= 200 && atom.Y >= 0 && atom.Y <= 100) << i;
    }
  }
}

TEST_F(StepRulesTest, TallyRoundsOncePerAtom) {
  // Two atoms whose |VX| + |VY| lose a bit when added to the sum one at a time.
  B_DEMON::AtomCount = 2;
  B_DEMON::StepsLeft = 10;
  B_DEMON::Atoms[0] = {10, 10, 1.0f, 0.0f};
  B_DEMON::Atoms[1] = {20, 10, 0x1p-24f, 0x1p-24f};
  B_DEMON::StepChamber(0);
  // Once-rounded: 1 + 2^-23 is exact in single. Twice-rounded it would be 1.
  EXPECT_EQ(B_DEMON::LeftTemperature, static_cast<float>((1.0 + 0x1p-23) / 2.0));
}

}  // namespace
