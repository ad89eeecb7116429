// The fast StepChamber against the straightforward step and the plain
// reference model, bit for bit, on many planted states: every door, atoms
// on the walls, the partition and the door's limits, speeds up to 50 and
// beyond, states outside the box, and atom counts that leave short groups.
#include <cmath>
#include <cstring>
#include <random>
#include <string>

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

const int32_t AtomCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 997, 999, 1000};

using FastStepTest = ChamberTest;

TEST_F(FastStepTest, AgreesBitForBitWithTheStraightforwardStepAndTheModel) {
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

TEST_F(FastStepTest, WholeRunsAgreeAfterEveryStep) {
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

}  // namespace
