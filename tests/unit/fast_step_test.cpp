// The fast StepChamber against the straightforward step and the plain
// reference model, bit for bit, on many planted states: every door, atoms
// on the walls, the partition and the door's limits, speeds up to 50 and
// beyond, states outside the box, and atom counts that leave short groups.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "simulation/atom_rules.h"
#include "simulation/group_width.h"
#include "simulation/scalar_step.h"
#include "simulation/step_and_copy.h"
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

// What the plain model leaves after one step with door from before's
// atoms, count of them in play, at StepsLeft 10.
Outcome ModelStep(const Outcome& before, int32_t count, uint8_t door) {
  reference::Chamber model;
  std::memcpy(model.snapshot.atoms.data(), before.atoms, sizeof before.atoms);
  model.atomCount = count;
  model.snapshot.stepsLeft = 10;
  model.Step(door);
  Outcome modelled;
  std::memcpy(modelled.atoms, model.snapshot.atoms.data(), sizeof modelled.atoms);
  modelled.stepsLeft = model.snapshot.stepsLeft;
  modelled.leftAtoms = model.snapshot.leftAtoms;
  modelled.rightAtoms = model.snapshot.rightAtoms;
  modelled.leftTemperature = model.snapshot.leftTemperature;
  modelled.rightTemperature = model.snapshot.rightTemperature;
  return modelled;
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

        ASSERT_EQ(Difference(fast, ModelStep(before, count, doorByte), B_DEMON::AtomCapacity), "")
            << where << "vs the model";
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

// The tally's biased sums (speed_sums_sse2.h): sums planted to tie or to
// leave their binade at chosen atoms, so that every position of a group of
// eight (and so of each group of four, the chain's unit of checking) holds
// a tie or a crossing, in one chamber or in both, several crossings share a
// group, and sums land on and start from powers of two. Each planting is
// checked to do what it says.

// What the rule's addition of a planted atom must do to its chamber's sum.
enum class Aim { Tie, Land, Cross, CrossByTie };

struct Event {
  int32_t atom;
  bool right;
  Aim aim;
};

// The spacing of the singles at and just above sum (> 0).
double SpacingAt(float sum) { return double{std::nextafter(sum, 1e30f)} - sum; }

// The binade's top above sum (> 0): the next power of two.
double TopAbove(float sum) {
  int exponent = 0;
  std::frexp(sum, &exponent);
  return std::ldexp(1.0, exponent);
}

// Speeds vx + vy = share exactly, each a float in the fast step's range and
// below 45 (so that an atom planted at x = 50 or 150 stays in its
// chamber); false where share cannot be split so. vx is a multiple of
// unit, and vy, near 1, takes the finer bits.
bool Split(double share, double unit, float& vx, float& vy) {
  vx = static_cast<float>(std::floor((share - std::min(1.0, share / 2)) / unit) * unit);
  vy = static_cast<float>(share - vx);
  return double{vx} + vy == share && vx >= 0x1p-8f && vy >= 0x1p-8f && vx <= 45.0f && vy <= 45.0f;
}

// Plants the first count atoms in array order. An event's atom gets the
// share its aim needs; the others get shares with low bits that bring their
// chamber's sum close below the top of its binade before its next crossing
// event, or small ones. Returns how many events the rule's sums then show.
int PlantEvents(const std::vector<Event>& events, std::mt19937& random) {
  // The chambers first, so that the shares before an event know how many
  // atoms of its chamber are left to bring the sum up.
  bool inRight[B_DEMON::AtomCapacity];
  for (int32_t i = 0; i < B_DEMON::AtomCapacity; ++i) inRight[i] = random() % 2 == 0;
  for (const Event& event : events) inRight[event.atom] = event.right;
  float sums[2] = {0.0f, 0.0f};
  auto next = events.begin();
  for (int32_t i = 0; i < B_DEMON::AtomCapacity; ++i) {
    const Event* event = next != events.end() && next->atom == i ? &*next++ : nullptr;
    const bool right = inRight[i];
    float& sum = sums[right ? 1 : 0];
    float vx = 0.0f;
    float vy = 0.0f;
    bool planted = false;
    if (event && sum > 0.0f) {
      const double u = SpacingAt(sum);
      const double gap = TopAbove(sum) - sum;
      switch (event->aim) {
        case Aim::Tie: {
          // Below the binade's top where there is room.
          const double want = gap > 0.1 ? std::min({5.0, double{sum} / 2, gap / 2}) : 1.0;
          planted = Split((std::floor(want / u) + 0.5) * u, u, vx, vy);
          break;
        }
        case Aim::Land:
          planted = Split(gap, u, vx, vy);
          break;
        case Aim::Cross:
          planted = Split(gap + u / 4 * static_cast<double>(1 + 2 * (random() % 32)), u, vx, vy);
          break;
        case Aim::CrossByTie:
          planted = Split(gap - u / 2, u, vx, vy);
          break;
      }
    }
    if (!planted) {
      // Low bits make the sums' last bits odd or even at the ties. The next
      // crossing event of this chamber, and how many of its atoms
      // come before it: their shares close the gap to about 1/16 of a binade
      // or 40, whichever is less, which the event's share then bridges.
      double share = 0x1p-5 * static_cast<double>(1 + random() % 4) +
                     0x1p-20 * static_cast<double>(random() % 4096);
      int32_t before = 0;
      for (auto later = next; later != events.end(); ++later) {
        if (later->right != right) continue;
        if (later->aim == Aim::Tie) continue;
        for (int32_t k = i; k < later->atom; ++k) before += inRight[k] == right;
        const double top = TopAbove(std::max(sum, 0x1p-7f));
        const double wanted = (top - std::min(top / 16, 40.0) - sum) / std::max(before, 1);
        if (wanted > share) share = std::min(wanted, 80.0);
        break;
      }
      Split(std::ldexp(std::floor(std::ldexp(share, 20)), -20), 0x1p-20, vx, vy);
    }
    PlantInChamber(i, vx, vy, right, random);
    sum = B_DEMON::rules::AddToSpeedSum(sum, vx, vy);
  }

  // What the rule does at each event's atom.
  int shown = 0;
  float again[2] = {0.0f, 0.0f};
  next = events.begin();
  for (int32_t i = 0; i < B_DEMON::AtomCapacity && next != events.end(); ++i) {
    const TAtom& atom = B_DEMON::Atoms[i];
    float& sum = again[atom.X > 100.0f ? 1 : 0];
    const float before = sum;
    const double exact = (double{sum} + std::fabs(atom.VX)) + std::fabs(atom.VY);
    sum = B_DEMON::rules::AddToSpeedSum(sum, atom.VX, atom.VY);
    if (next->atom != i) continue;
    const double u = before > 0.0f ? SpacingAt(before) : 0.0;
    const bool tie = before > 0.0f && std::fmod(exact - before, u) == u / 2;
    const bool crossed = before > 0.0f && sum >= TopAbove(before);
    switch (next->aim) {
      case Aim::Tie:
        shown += tie;
        break;
      case Aim::Land:
        shown += crossed && exact == TopAbove(before);
        break;
      case Aim::Cross:
        shown += crossed && !tie && exact > TopAbove(before);
        break;
      case Aim::CrossByTie:
        shown += crossed && tie;
        break;
    }
    ++next;
  }
  return shown;
}

// Steps the planted state with the fast and the straightforward step and
// the model; returns the first difference, or "".
std::string StepAllWays(int32_t count, uint8_t door) {
  const Outcome before = Capture();
  std::string difference = StepBothWays(count, door);
  if (!difference.empty()) return difference + " (vs the straightforward step)";
  const Outcome fast = Capture();
  difference = Difference(fast, ModelStep(before, count, door), B_DEMON::AtomCapacity);
  return difference.empty() ? "" : difference + " (vs the model)";
}

// Plants events and steps every count of AtomCounts past the events' end
// and at the full 1000, all three ways.
void CheckPlanted(const std::vector<Event>& events, int seeds, const std::string& what) {
  for (int seed = 0; seed < seeds; ++seed) {
    std::mt19937 random(static_cast<uint32_t>(100 + seed));
    ASSERT_EQ(PlantEvents(events, random), static_cast<int>(events.size()))
        << what << ", seed " << seed << ": the planting misses some of its aims";
    for (const int32_t count : {events.back().atom + 1, events.back().atom + 5, 1000})
      ASSERT_EQ(StepAllWays(count, static_cast<uint8_t>(seed % 30)), "")
          << what << ", seed " << seed << ", " << count << " atoms";
  }
}

TEST_P(FastStepTest, TallyTiesAtEveryPositionInEitherChamberOrBoth) {
  // Ties halfway between two singles, each at its own position of a group
  // of eight (past the plain first 64 atoms), left and right; then groups
  // with a tie in each chamber. The sum's last bit decides a tie: across seeds it
  // is odd for some and even for others.
  std::vector<Event> events;
  for (int p = 0; p < 8; ++p) events.push_back({8 * (9 + p) + p, p % 2 == 1, Aim::Tie});
  for (int p = 0; p < 8; ++p) events.push_back({8 * (17 + p) + p, p % 2 == 0, Aim::Tie});
  for (int p = 0; p < 8; ++p) {
    events.push_back({8 * (30 + 2 * p) + p, false, Aim::Tie});
    events.push_back({8 * (30 + 2 * p) + (p + 3) % 8, true, Aim::Tie});
  }
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.atom < b.atom; });
  CheckPlanted(events, 12, "ties");
}

TEST_P(FastStepTest, TallyCrossingsAtEveryPosition) {
  // Each chamber leaves eight binades, at the eight positions of a group:
  // landing exactly on a power of two (so that the next block starts on
  // one), passing it, and reaching it through a tie.
  for (const Aim aim : {Aim::Land, Aim::Cross, Aim::CrossByTie}) {
    std::vector<Event> events;
    for (int k = 0; k < 16; ++k) events.push_back({8 * (10 + 7 * k) + k % 8, k >= 8, aim});
    CheckPlanted(events, 6, "crossings");
  }
}

TEST_P(FastStepTest, TallySeveralCrossingsInOneGroup) {
  // Small sums double within one group: three crossings of the left
  // chamber and two of the right in group 10, and both chambers again in
  // group 20, one of them landing on a power of two at its last atom.
  const std::vector<Event> events = {{80, false, Aim::Cross}, {81, true, Aim::Land},
                                     {83, false, Aim::Land},  {85, true, Aim::CrossByTie},
                                     {86, false, Aim::Cross}, {161, false, Aim::Cross},
                                     {162, true, Aim::Cross}, {167, false, Aim::Land}};
  CheckPlanted(events, 12, "several crossings");
}

TEST_P(FastStepTest, TheCopyHoldsEverySlotAsTheStepLeavesIt) {
  // The library's step writes the block's records as it stores the atoms:
  // every slot, whatever the count, for atoms the fast groups move, atoms
  // outside their range and slots past the count, and on the call that
  // only counts down.
  std::mt19937 random(9);
  for (const Planting& planting : Plantings) {
    for (const int32_t count : AtomCounts) {
      for (const int32_t stepsLeft : {10, 1}) {
        for (int32_t i = 0; i < B_DEMON::AtomCapacity; ++i)
          B_DEMON::Atoms[i] = PlantedAtom(random, 10, planting.maxSpeed, planting.outsideTheBox);
        B_DEMON::AtomCount = count;
        B_DEMON::StepsLeft = stepsLeft;
        const Outcome before = Capture();
        B_DEMON::StepChamber(10);
        const Outcome stepped = Capture();

        std::memcpy(B_DEMON::Atoms, before.atoms, sizeof before.atoms);
        B_DEMON::StepsLeft = stepsLeft;
        // One byte off alignment, as the block's records are 20 bytes in.
        std::vector<unsigned char> copy(sizeof(TAtom) * B_DEMON::AtomCapacity + 1, 0xab);
        B_DEMON::internal::StepChamberAndCopy(10, copy.data() + 1);
        const std::string where = std::string(planting.name) + ", " + std::to_string(count) +
                                  " atoms, StepsLeft " + std::to_string(stepsLeft);
        ASSERT_EQ(Difference(Capture(), stepped, B_DEMON::AtomCapacity), "") << where;
        ASSERT_EQ(std::memcmp(copy.data() + 1, B_DEMON::Atoms, sizeof B_DEMON::Atoms), 0) << where;
        ASSERT_EQ(copy[0], 0xab) << where;
      }
    }
  }
}
