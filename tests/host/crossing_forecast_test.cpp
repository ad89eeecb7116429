// The automatic demons' view of the next step: the forecast for planted
// atoms, and against the real library over whole runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>

#include "host/loader/kordun_library.h"
#include "host/policies/crossing_forecast.h"
#include "host/policies/door_tally.h"

namespace {

using demon::Approach;
using demon::Crossing;
using demon::ForecastCrossing;
using demon::NeverPasses;

TEST(CrossingForecast, GivesTheLeastDoorForPlantedAtoms) {
  const struct {
    const char* what;
    TAtom atom;
    Approach approach;
    int leastDoor;  // only for a crossing atom
    bool endsRight;
  } cases[] = {
      {"y 45 to 46 passes a door of 10 (and 5)", {99, 45, 2, 1}, Approach::LeftToRight, 5, false},
      {"y 30 to 32 needs 19", {99, 30, 2, 2}, Approach::LeftToRight, 19, false},
      {"y 30 to 41 passes a door of 10", {99, 30, 2, 11}, Approach::LeftToRight, 10, false},
      {"a range over the centre passes any open door",
       {99, 40, 2, 20},
       Approach::LeftToRight,
       1,
       false},
      {"the limits are exclusive: 60 to 62 needs 11",
       {99, 60, 2, 2},
       Approach::LeftToRight,
       11,
       false},
      {"fractional bounds round up", {99, 47.5f, 2, 0.25f}, Approach::LeftToRight, 3, false},
      {"far from the door: never", {99, 90, 2, 2}, Approach::LeftToRight, NeverPasses, false},
      {"76 is beyond the widest opening",
       {99, 76, 2, 0.5f},
       Approach::LeftToRight,
       NeverPasses,
       false},
      {"right to left by the same rule", {101, 45, -2, 1}, Approach::RightToLeft, 5, true},
      {"judged after a bounce off the floor", {99, 10, 2, -50}, Approach::LeftToRight, 11, false},
      {"judged after a bounce off the ceiling", {99, 99, 2, 30}, Approach::LeftToRight, 22, false},
      {"on the partition: free to the right", {100, 50, 2, 1}, Approach::Stays, 0, true},
      {"on the partition: free to the left", {100, 50, -2, 1}, Approach::Stays, 0, false},
      {"landing on the partition counts left", {98, 50, 2, 1}, Approach::Stays, 0, false},
      // 98 + (2 + 2^-22) is above 100 in double precision, but the chamber
      // stores it as a single: exactly 100.
      {"a step rounded onto the partition",
       {98, 50, std::nextafter(2.0f, 3.0f), 1},
       Approach::Stays,
       0,
       false},
      {"from the right landing on it counts left", {102, 50, -2, 1}, Approach::Stays, 0, false},
      {"short of the partition", {90, 50, 2, 1}, Approach::Stays, 0, false},
      {"off the right wall, still right", {199, 50, 3, 1}, Approach::Stays, 0, true},
      {"off the left wall, still left", {1, 50, -3, 1}, Approach::Stays, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Crossing crossing = ForecastCrossing(c.atom);
    EXPECT_EQ(crossing.approach, c.approach);
    if (c.approach != Approach::Stays) {
      EXPECT_EQ(crossing.leastDoor, c.leastDoor);
    }
    EXPECT_EQ(crossing.endsRight, c.endsRight);
  }
}

// Runs the library with doors from `door` and checks, after every call,
// that exactly the atoms the forecast said a door of that width lets through
// changed chamber (and those landing on or leaving the partition went where
// it said).
template <typename DoorSource>
void ForecastMatchesTheLibrary(DoorSource door) {
  const demon::LoadResult loaded = demon::LoadKordunLibrary(KORDUN_LIBRARY_PATH);
  ASSERT_EQ(loaded.error, "");
  TStatusBlock* block = nullptr;
  loaded.library.begin(&block);
  ASSERT_NE(block, nullptr);
  int crossings = 0, passes = 0;
  for (int call = 1; call < 1000; ++call) {
    const TStatusBlock before = *block;
    const uint8_t width = door(call);
    const int opening = width > 25 ? 25 : width;
    loaded.library.step(width);
    for (int i = 0; i < 1000; ++i) {
      const Crossing crossing = ForecastCrossing(before.Atoms[i]);
      const bool wasRight = before.Atoms[i].X > 100;
      const bool isRight = block->Atoms[i].X > 100;
      const bool passes_ = crossing.approach != Approach::Stays && opening >= crossing.leastDoor;
      ASSERT_EQ(isRight, passes_ ? !wasRight : crossing.endsRight)
          << "call " << call << " atom " << i << " door " << int(width);
      crossings += crossing.approach != Approach::Stays;
      passes += passes_;
    }
  }
  // The runs must have put the rule to work on both outcomes.
  EXPECT_GT(crossings, 1000);
  EXPECT_GT(passes, 100);
}

TEST(CrossingForecast, AgreesWithTheLibraryForEveryAtomAndCall) {
  std::mt19937 random(7);
  ForecastMatchesTheLibrary([&](int) { return static_cast<uint8_t>(random() % 32); });
  ForecastMatchesTheLibrary([](int call) { return static_cast<uint8_t>(call % 27); });
}

TEST(DoorTally, GathersEveryCrossingByItsLeastDoor) {
  TStatusBlock block{};
  // Every atom far from the partition but one group of planted crossings.
  for (TAtom& atom : block.Atoms) atom = {20, 50, 1, 1};
  block.Atoms[0] = {99, 45, 2, 1};       // left to right, door 5, speed 3
  block.Atoms[1] = {99, 44, 2, 2};       // left to right, door 5, speed 4
  block.Atoms[2] = {101.5f, 30, -2, 1};  // right to left, door 20, speed 3
  block.Atoms[3] = {99, 90, 2, 2};       // passes no door: counted only as left
  block.Atoms[4] = {150, 50, 1, 1};      // right, not crossing
  const demon::DoorTally tally = demon::TallyDoors(block);
  // The turned-back atom 2 stays on the right, so it counts there.
  EXPECT_EQ(tally.left.count, 998);
  EXPECT_EQ(tally.right.count, 2);
  EXPECT_DOUBLE_EQ(tally.right.speed, 3 + 2);
  EXPECT_EQ(tally.leftToRight[5].count, 2);
  EXPECT_DOUBLE_EQ(tally.leftToRight[5].speed, 7);
  EXPECT_EQ(tally.rightToLeft[20].count, 1);
  int listed = 0;
  for (int door = 1; door <= 25; ++door)
    listed += tally.leftToRight[door].count + tally.rightToLeft[door].count;
  EXPECT_EQ(listed, 3);
}

// The tally in its plainest form: the full forecast for every atom.
demon::DoorTally PlainTally(const TStatusBlock& block) {
  demon::DoorTally tally;
  for (const TAtom& atom : block.Atoms) {
    const Crossing crossing = ForecastCrossing(atom);
    (crossing.endsRight ? tally.right : tally.left).Add(atom);
    if (crossing.approach == Approach::Stays || crossing.leastDoor == NeverPasses) continue;
    (crossing.approach == Approach::LeftToRight ? tally.leftToRight
                                                : tally.rightToLeft)[crossing.leastDoor]
        .Add(atom);
  }
  return tally;
}

// The far atoms are summed in single precision and in another order than the
// plain tally's, so the speed sums may differ slightly; counts and NaNs must not.
bool SameGroup(const demon::AtomGroup& a, const demon::AtomGroup& b) {
  if (a.count != b.count) return false;
  if (std::isnan(a.speed) || std::isnan(b.speed)) return std::isnan(a.speed) && std::isnan(b.speed);
  return std::fabs(a.speed - b.speed) <= 1e-5 * std::fabs(b.speed);
}

bool SameTally(const demon::DoorTally& a, const demon::DoorTally& b) {
  if (!SameGroup(a.left, b.left) || !SameGroup(a.right, b.right)) return false;
  for (int door = 0; door <= demon::WidestDoor; ++door)
    if (!SameGroup(a.leftToRight[door], b.leftToRight[door]) ||
        !SameGroup(a.rightToLeft[door], b.rightToLeft[door]))
      return false;
  return true;
}

TEST(DoorTally, ShortcutForFarAtomsAgreesWithThePlainTally) {
  // Atoms around the band where the shortcut hands over to the full
  // forecast, with speeds up to 50 and some that are not numbers at all.
  std::mt19937 random(11);
  const float xs[] = {0,   1,      48,  50.5f,  94,  98.9f, 99,  99.5f,
                      100, 100.5f, 101, 101.1f, 106, 150,   199, 200};
  const float speeds[] = {0, 0.1f, 1, 2, 2.5f, 5.09f, 20, 50, -0.1f, -1, -2, -5.09f, -50};
  for (int trial = 0; trial < 200; ++trial) {
    TStatusBlock block{};
    for (TAtom& atom : block.Atoms) {
      atom.X = xs[random() % std::size(xs)];
      if (random() % 2) atom.X = std::nextafter(atom.X, (random() % 2) ? 0.0f : 200.0f);
      atom.Y = static_cast<float>(random() % 101);
      atom.VX = speeds[random() % std::size(speeds)];
      atom.VY = speeds[random() % std::size(speeds)];
      if (random() % 50 == 0) atom.VY = std::nanf("");
    }
    ASSERT_TRUE(SameTally(demon::TallyDoors(block), PlainTally(block))) << "trial " << trial;
  }
  // A step from just beyond |VX| of the partition that the rounding to
  // single puts exactly on it, where it counts as left.
  TStatusBlock block{};
  const float x = std::nextafter(102.0f, 200.0f);  // 102 + 2^-17
  const float vx = -(2.0f + 0x1p-17f - 0x1p-20f);  // a little less than x - 100
  for (TAtom& atom : block.Atoms) atom = {x, 50, vx, 1};
  ASSERT_EQ(static_cast<float>(double{x} + double{vx}), 100.0f);
  EXPECT_TRUE(SameTally(demon::TallyDoors(block), PlainTally(block)));
}

}  // namespace
