// The fast StepChamber against the straightforward step and the plain
// reference model, bit for bit, on many planted states: every door, atoms
// on the walls, the partition and the door's limits, speeds up to 50 and
// beyond, states outside the box, and atom counts that leave short groups.
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "simulation/group_width.h"
#include "simulation/scalar_step.h"
#include "tests/reference/reference_chamber.h"
#include "tests/unit/chamber_fixture.h"

namespace {

using B_DEMON::TAtom;
using kordun_test::ChamberTest;

// What one step leaves behind, for comparing bits.
struct Outcome {
  TAtom atoms[B_DEMON::AtomCapacity];
  int32_t stepsLeft, leftAtoms, rightAtoms;
  float leftTemperature, rightTemperature;
};

Outcome Capture() {
  Outcome o;
  std::memcpy(o.atoms, B_DEMON::Atoms, sizeof o.atoms);
  o.stepsLeft = B_DEMON::StepsLeft;
  o.leftAtoms = B_DEMON::LeftAtoms;
  o.rightAtoms = B_DEMON::RightAtoms;
  o.leftTemperature = B_DEMON::LeftTemperature;
  o.rightTemperature = B_DEMON::RightTemperature;
  return o;
}

// The first difference between two outcomes over count atoms, or "".
std::string Difference(const Outcome& a, const Outcome& b, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (std::memcmp(&a.atoms[i], &b.atoms[i], sizeof(TAtom)) != 0)
      return "atom " + std::to_string(i);
  if (a.stepsLeft != b.stepsLeft) return "StepsLeft";
  if (a.leftAtoms != b.leftAtoms || a.rightAtoms != b.rightAtoms) return "counts";
  if (std::memcmp(&a.leftTemperature, &b.leftTemperature, 4) != 0) return "LeftTemperature";
  if (std::memcmp(&a.rightTemperature, &b.rightTemperature, 4) != 0) return "RightTemperature";
  return "";
}

// Values a planted coordinate is drawn from: the exact boundaries and
// their neighbours, and anything in between.
float Pick(std::mt19937& random, const float* specials, int count, float low, float high) {
  if (random() % 2 == 0) return specials[random() % count];
  return std::uniform_real_distribution<float>(low, high)(random);
}

TAtom PlantedAtom(std::mt19937& random, uint8_t door, float maxSpeed, bool outsideTheBox) {
  const float d = static_cast<float>(door > 25 ? 25 : door);
  const float xs[] = {0.0f,
                      100.0f,
                      200.0f,
                      std::nextafter(100.0f, 0.0f),
                      std::nextafter(100.0f, 200.0f),
                      std::nextafter(0.0f, 1.0f),
                      std::nextafter(200.0f, 0.0f),
                      99.0f,
                      101.0f,
                      1.0f,
                      199.0f};
  const float ys[] = {0.0f,
                      100.0f,
                      25.0f,
                      75.0f,
                      50.0f,
                      50.0f - d,
                      50.0f + d,
                      std::nextafter(50.0f - d, 0.0f),
                      std::nextafter(50.0f + d, 100.0f),
                      1.0f,
                      99.0f};
  const float speeds[] = {0.0f, -0.0f, 50.0f, -50.0f, 1.0f, -1.0f, 0x1p-24f, 5.1f, -5.1f, 2.0f};
  TAtom atom;
  atom.X = Pick(random, xs, 11, 0.0f, 200.0f);
  atom.Y = Pick(random, ys, 11, 0.0f, 100.0f);
  atom.VX = Pick(random, speeds, 10, -maxSpeed, maxSpeed);
  atom.VY = Pick(random, speeds, 10, -maxSpeed, maxSpeed);
  if (outsideTheBox && random() % 8 == 0) {
    const float far[] = {-0.0f, -1.0f, -60.0f, 201.0f, 260.0f, 1e30f, -1e-30f, 0x1p-149f};
    (random() % 2 == 0 ? atom.X : atom.Y) = far[random() % 8];
  }
  return atom;
}

struct Planting {
  const char* name;
  float maxSpeed;      // velocities drawn up to this magnitude
  bool outsideTheBox;  // some atoms planted off the box
};

const Planting Plantings[] = {
    {"speeds of a run", 5.1f, false},
    {"speeds up to 50", 50.0f, false},
    {"speeds up to 80", 80.0f, false},
    {"off the box", 50.0f, true},
};

const int32_t AtomCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 63, 64, 67, 997, 999, 1000};

// Every test runs with the groups the CPU picks (eight atoms where it has
// AVX2) and again with the four-atom groups forced, so that a machine with
// AVX2 checks both.
class FastStepTest : public ChamberTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ChamberTest::SetUp();
    B_DEMON::internal::UseEightAtomGroups(GetParam());
  }
  void TearDown() override {
    B_DEMON::internal::UseEightAtomGroups(true);
    ChamberTest::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Groups, FastStepTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "Widest" : "FourAtoms");
                         });

TEST(GroupWidth, EightAtomGroupsWhereTheCpuHasAvx2) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(B_DEMON::internal::EightAtomGroupsAvailable(), __builtin_cpu_supports("avx2") != 0);
#else
  EXPECT_FALSE(B_DEMON::internal::EightAtomGroupsAvailable());
#endif
}

TEST_P(FastStepTest, AgreesBitForBitWithTheStraightforwardStepAndTheModel) {
  std::mt19937 random(4);
  reference::Chamber model;
  for (const Planting& planting : Plantings) {
    for (int door = 0; door <= 255; ++door) {
      for (const int32_t count : AtomCounts) {
        if (count > 100 && door % 16 != 0 && door != 25) continue;  // keeps the test short
        const auto doorByte = static_cast<uint8_t>(door);
        for (int32_t i = 0; i < B_DEMON::AtomCapacity; ++i)
          B_DEMON::Atoms[i] =
              PlantedAtom(random, doorByte, planting.maxSpeed, planting.outsideTheBox);
        B_DEMON::AtomCount = count;
        B_DEMON::StepsLeft = 10;
        B_DEMON::LeftAtoms = B_DEMON::RightAtoms = -1;
        const Outcome before = Capture();

        B_DEMON::StepChamberScalar(doorByte);
        const Outcome straightforward = Capture();

        std::memcpy(B_DEMON::Atoms, before.atoms, sizeof before.atoms);
        B_DEMON::StepsLeft = 10;
        B_DEMON::StepChamber(doorByte);
        const Outcome fast = Capture();

        const std::string where = std::string(planting.name) + ", door " + std::to_string(door) +
                                  ", " + std::to_string(count) + " atoms: ";
        ASSERT_EQ(Difference(fast, straightforward, B_DEMON::AtomCapacity), "") << where;

        std::memcpy(model.snapshot.atoms.data(), before.atoms, sizeof before.atoms);
        model.atomCount = count;
        model.snapshot.stepsLeft = 10;
        model.Step(doorByte);
        Outcome modelled = fast;
        std::memcpy(modelled.atoms, model.snapshot.atoms.data(), sizeof modelled.atoms);
        modelled.stepsLeft = model.snapshot.stepsLeft;
        modelled.leftAtoms = model.snapshot.leftAtoms;
        modelled.rightAtoms = model.snapshot.rightAtoms;
        modelled.leftTemperature = model.snapshot.leftTemperature;
        modelled.rightTemperature = model.snapshot.rightTemperature;
        ASSERT_EQ(Difference(fast, modelled, B_DEMON::AtomCapacity), "") << where << "vs the model";
      }
    }
  }
}

TEST_P(FastStepTest, WholeRunsAgreeAfterEveryStep) {
  // The seed layout driven by changing doors: the states a run really has.
  for (int run = 0; run < 3; ++run) {
    NewLayout();
    for (int step = 1; step < 1000; ++step) {
      const auto door = static_cast<uint8_t>((step * (run + 7)) % 40);
      const Outcome before = Capture();
      B_DEMON::StepChamberScalar(door);
      const Outcome straightforward = Capture();
      std::memcpy(B_DEMON::Atoms, before.atoms, sizeof before.atoms);
      B_DEMON::StepsLeft = before.stepsLeft;
      B_DEMON::StepChamber(door);
      ASSERT_EQ(Difference(Capture(), straightforward, B_DEMON::AtomCapacity), "")
          << "run " << run << ", step " << step;
    }
  }
}

// The tally's chain: sums that land exactly on powers of two, start on
// them, cross many binades, and additions that fall exactly halfway
// between two singles. Every atom here stays in the range the fast step
// takes (speeds 2^-8 to 50, inside the box), so these exercise its biased
// sums, not the fallback.

// Plants atom i with speeds |VX| = vx, |VY| = vy in the left (x = 50) or
// the right (x = 150) chamber at y = 50, moving so that it stays there.
void PlantInChamber(int32_t i, float vx, float vy, bool right, std::mt19937& random) {
  TAtom& atom = B_DEMON::Atoms[i];
  atom.X = right ? 150.0f : 50.0f;
  atom.Y = 50.0f;
  atom.VX = random() % 2 == 0 ? vx : -vx;
  atom.VY = random() % 2 == 0 ? vy : -vy;
}

// Steps the planted state with the fast and the straightforward step and
// returns the first difference, or "".
std::string StepBothWays(int32_t count, uint8_t door) {
  B_DEMON::AtomCount = count;
  B_DEMON::StepsLeft = 10;
  const Outcome before = Capture();
  B_DEMON::StepChamberScalar(door);
  const Outcome straightforward = Capture();
  std::memcpy(B_DEMON::Atoms, before.atoms, sizeof before.atoms);
  B_DEMON::StepsLeft = 10;
  B_DEMON::StepChamber(door);
  return Difference(Capture(), straightforward, B_DEMON::AtomCapacity);
}

// How many of the additions the rule makes over the planted atoms of one
// chamber (in array order) fall exactly halfway between two singles.
int TiesInChamber(int32_t count, bool right) {
  float sum = 0.0f;
  int ties = 0;
  for (int32_t i = 0; i < count; ++i) {
    const TAtom& atom = B_DEMON::Atoms[i];
    if ((atom.X > 100.0f) != right) continue;
    const double exact = (double{sum} + std::fabs(atom.VX)) + std::fabs(atom.VY);
    const float rounded = static_cast<float>(exact);
    const double below = std::nextafter(rounded, 0.0f);
    const double above = std::nextafter(rounded, 1e30f);
    if (exact != rounded && (exact - below == rounded - exact || above - exact == exact - rounded))
      ++ties;
    sum = rounded;
  }
  return ties;
}

TEST_P(FastStepTest, SumsThatLandExactlyOnPowersOfTwo) {
  // |VX| + |VY| = 1 (or 2, 4): every sum is a whole number and lands on
  // each power of two, the top of one binade and the start of the next.
  std::mt19937 random(1);
  for (const float share : {1.0f, 2.0f, 4.0f, 0.25f}) {
    for (int32_t i = 0; i < B_DEMON::AtomCapacity; ++i)
      PlantInChamber(i, share / 2, share / 2, random() % 3 == 0, random);
    for (const int32_t count : AtomCounts)
      ASSERT_EQ(StepBothWays(count, 0), "") << "share " << share << ", " << count << " atoms";
  }
}

TEST_P(FastStepTest, SumsThatStartOnAPowerOfTwo) {
  // The first atom of each chamber brings its sum to exactly 2^k; the
  // following ones add shares with low bits, across the next binades.
  std::mt19937 random(2);
  for (const float first : {0x1p-7f, 0.5f, 1.0f, 8.0f, 32.0f, 64.0f}) {
    PlantInChamber(0, first / 2, first / 2, false, random);
    PlantInChamber(1, first / 2, first / 2, true, random);
    for (int32_t i = 2; i < B_DEMON::AtomCapacity; ++i)
      PlantInChamber(i, 1.0f + std::ldexp(static_cast<float>(random() % 4096), -20),
                     0x1p-8f * static_cast<float>(1 + random() % 256), random() % 2 == 0, random);
    for (const int32_t count : AtomCounts)
      ASSERT_EQ(StepBothWays(count, 25), "") << "first " << first << ", " << count << " atoms";
  }
}

TEST_P(FastStepTest, AdditionsThatTieHalfwayBetweenTwoSingles) {
  // 32 shares of 32 bring the left sum to 1024, whose spacing is 2^-13;
  // each later share 1.5 + k * 2^-14 with k odd then falls exactly halfway,
  // and ties go to the even neighbour. The right chamber climbs to just
  // below 2048 and then ties on the way up to exactly 2048, the top of the
  // binade: 2046.5 - 2^-13 + 1.5 + 2^-14 = 2048 - 2^-14.
  std::mt19937 random(3);
  int32_t i = 0;
  for (; i < 32; ++i) PlantInChamber(i, 16.0f, 16.0f, false, random);
  for (int k = 0; k < 63; ++k, ++i) PlantInChamber(i, 16.0f, 16.0f, true, random);
  PlantInChamber(i++, 15.25f, 15.25f - 0x1p-13f, true, random);
  PlantInChamber(i++, 1.0f + 0x1p-14f, 0.5f, true, random);
  for (; i < B_DEMON::AtomCapacity; ++i) {
    const float odd = static_cast<float>(2 * (random() % 64) + 1);
    PlantInChamber(i, 1.0f + odd * 0x1p-14f, 0.5f, i % 3 == 0, random);
  }
  // The planting does what it says: most left additions are exact ties,
  // and so is the right one that reaches 2048 (above it the spacing is
  // 2^-12 and the shares no longer tie).
  EXPECT_GT(TiesInChamber(B_DEMON::AtomCapacity, false), 300);
  EXPECT_EQ(TiesInChamber(B_DEMON::AtomCapacity, true), 1);
  for (const int32_t count : AtomCounts) ASSERT_EQ(StepBothWays(count, 0), "") << count << " atoms";
}

TEST_P(FastStepTest, SharesWithLowBitsAcrossManyBinades) {
  // Speeds that are multiples of 2^-16 from 2^-8 to 50, so that additions
  // round down, round up and tie in every binade the sums pass through,
  // including the limits of the range the fast step takes and just outside.
  std::mt19937 random(5);
  const float edges[] = {0x1p-8f, std::nextafter(0x1p-8f, 0.0f), 50.0f,
                         std::nextafter(50.0f, 99.0f)};
  for (int round = 0; round < 40; ++round) {
    for (int32_t i = 0; i < B_DEMON::AtomCapacity; ++i) {
      float speeds[2];
      for (float& speed : speeds) {
        const float scale = std::ldexp(1.0f, static_cast<int>(random() % 14) - 8);
        speed = std::ldexp(std::floor(std::ldexp(
                               scale * (1.0f + static_cast<float>(random() % 1000) / 1000.0f), 16)),
                           -16);
        if (speed < 0x1p-8f) speed = 0x1p-8f;
        if (speed > 50.0f) speed = 50.0f;
        if (round % 4 == 3 && random() % 200 == 0) speed = edges[random() % 4];
      }
      PlantInChamber(i, speeds[0], speeds[1], random() % 2 == 0, random);
      B_DEMON::Atoms[i].X = std::uniform_real_distribution<float>(0.0f, 200.0f)(random);
      B_DEMON::Atoms[i].Y = std::uniform_real_distribution<float>(0.0f, 100.0f)(random);
    }
    for (const int32_t count : AtomCounts)
      ASSERT_EQ(StepBothWays(count, static_cast<uint8_t>(round)), "")
          << "round " << round << ", " << count << " atoms";
  }
}

}  // namespace
