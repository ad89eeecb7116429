// Every implementation of the chamber against the plain reference model,
// bit for bit: the same planted state, the same call, then every counter,
// every temperature and every field of all 1000 atom slots must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "tests/differential/chamber_implementation.h"
#include "tests/differential/planted_states.h"
#include "tests/reference/reference_chamber.h"

namespace kordun_differential {

// Names the implementation in test output instead of dumping its bytes.
void PrintTo(const Implementation& implementation, std::ostream* out);
void PrintTo(const Implementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

namespace {

std::string Bits(float value) {
  std::ostringstream out;
  out << value << " (0x" << std::hex << std::bit_cast<uint32_t>(value) << ")";
  return out.str();
}

std::string Show(const reference::Atom& atom) {
  std::ostringstream out;
  out << "(" << Bits(atom.x) << ", " << Bits(atom.y) << ", " << Bits(atom.vx) << ", "
      << Bits(atom.vy) << ")";
  return out.str();
}

// "" when the two states agree bit for bit, else the first difference.
std::string Difference(const State& expected, const State& actual, const State& planted) {
  std::ostringstream out;
  const reference::Snapshot& e = expected.snapshot;
  const reference::Snapshot& a = actual.snapshot;
  if (expected.atomCount != actual.atomCount)
    out << "AtomCount " << actual.atomCount << ", expected " << expected.atomCount;
  else if (e.stepsLeft != a.stepsLeft)
    out << "StepsLeft " << a.stepsLeft << ", expected " << e.stepsLeft;
  else if (e.leftAtoms != a.leftAtoms)
    out << "LeftAtoms " << a.leftAtoms << ", expected " << e.leftAtoms;
  else if (e.rightAtoms != a.rightAtoms)
    out << "RightAtoms " << a.rightAtoms << ", expected " << e.rightAtoms;
  else if (std::memcmp(&e.leftTemperature, &a.leftTemperature, sizeof(float)) != 0)
    out << "LeftTemperature " << Bits(a.leftTemperature) << ", expected "
        << Bits(e.leftTemperature);
  else if (std::memcmp(&e.rightTemperature, &a.rightTemperature, sizeof(float)) != 0)
    out << "RightTemperature " << Bits(a.rightTemperature) << ", expected "
        << Bits(e.rightTemperature);
  for (size_t i = 0; out.tellp() == 0 && i < e.atoms.size(); ++i) {
    if (std::memcmp(&e.atoms[i], &a.atoms[i], sizeof(reference::Atom)) == 0) continue;
    out << "atom " << i << " is " << Show(a.atoms[i]) << ", expected " << Show(e.atoms[i])
        << "; it was " << Show(planted.snapshot.atoms[i]);
  }
  return out.str();
}

reference::Chamber ModelOf(const State& state) {
  reference::Chamber model;
  model.snapshot = state.snapshot;
  model.atomCount = state.atomCount;
  return model;
}

State StateOf(const reference::Chamber& model) { return {model.snapshot, model.atomCount}; }

class DifferentialTest : public ::testing::TestWithParam<Implementation> {
 protected:
  // Plants state in both, makes one step with door in both, and compares.
  // Returns the state after the step.
  State StepBoth(const State& state, uint8_t door, const std::string& what) {
    const Implementation& implementation = GetParam();
    reference::Chamber model = ModelOf(state);
    model.Step(door);
    implementation.plant(state);
    implementation.step(door);
    const State actual = implementation.read();
    const std::string difference = Difference(StateOf(model), actual, state);
    EXPECT_EQ(difference, "") << what << ", door " << int{door};
    if (!difference.empty()) ++failures_;
    return actual;
  }

  // Stops a test after a few reported differences: one is usually enough.
  bool TooManyFailures() const { return failures_ >= 5; }

 private:
  int failures_ = 0;
};

// The atom counts a step is checked with: a single atom, the full chamber,
// and counts that leave a part-filled last group to any code that works on
// several atoms at once.
const int32_t StepAtomCounts[] = {1, 1000, 3, 7, 513, 999};

TEST_P(DifferentialTest, OneStepFromPlantedStatesWithEveryDoor) {
  for (const int32_t atomCount : StepAtomCounts) {
    // Fewer atoms, more states: every door sees at least 200 planted atoms.
    const int statesPerDoor = std::max(4, 200 / atomCount);
    for (int door = 0; door <= 255 && !TooManyFailures(); ++door) {
      std::mt19937 garbage(static_cast<uint32_t>(atomCount * 257 + door));
      const State background = GarbageState(garbage);
      for (int k = 0; k < statesPerDoor && !TooManyFailures(); ++k) {
        const uint32_t seed = static_cast<uint32_t>(atomCount * 1000003 + door * 4099 + k);
        std::mt19937 random(seed);
        const State planted =
            PlantedState(random, background, atomCount, static_cast<uint8_t>(door));
        StepBoth(planted, static_cast<uint8_t>(door),
                 std::to_string(atomCount) + " atoms planted from seed " + std::to_string(seed));
      }
    }
  }
}

TEST_P(DifferentialTest, StepSequencesFromPlantedStates) {
  // States evolve: after the first step the planted values have moved on,
  // bounced and crossed, and every later step starts from there.
  for (const int32_t atomCount : {1, 1000, 7}) {
    for (int sequence = 0; sequence < 30 && !TooManyFailures(); ++sequence) {
      const uint32_t seed = static_cast<uint32_t>(77777 + atomCount * 131 + sequence);
      std::mt19937 random(seed);
      State state = PlantedState(random, GarbageState(random), atomCount,
                                 static_cast<uint8_t>(random() % 256));
      state.snapshot.stepsLeft = 1000;
      for (int step = 1; step <= 40 && !TooManyFailures(); ++step) {
        const auto door = static_cast<uint8_t>(random() % 256);
        state = StepBoth(state, door,
                         std::to_string(atomCount) + " atoms from seed " + std::to_string(seed) +
                             ", step " + std::to_string(step));
      }
    }
  }
}

TEST_P(DifferentialTest, WholeRunsFromTheLayout) {
  // The states a real host reaches: the seed-1314 layout and 1000 calls,
  // the last of which only counts down.
  const Implementation& implementation = GetParam();
  for (int run = 0; run < 6 && !TooManyFailures(); ++run) {
    std::mt19937 random(static_cast<uint32_t>(4242 + run));
    reference::Chamber model;
    model.Begin();
    implementation.plant(StateOf(model));
    implementation.layout(1314);
    State state = implementation.read();
    ASSERT_EQ(Difference(StateOf(model), state, state), "") << "layout of run " << run;
    for (int call = 1; call <= 1000 && !TooManyFailures(); ++call) {
      // Runs 0 to 2 keep one door; the others change it on every call.
      const auto door = static_cast<uint8_t>(run == 0 ? 0 : run == 1 ? 25 : random() % 256);
      state =
          StepBoth(state, door, "run " + std::to_string(run) + ", call " + std::to_string(call));
    }
    EXPECT_EQ(state.snapshot.stepsLeft, 0);
  }
}

TEST_P(DifferentialTest, LayoutFromAnySeedAndAtomCount) {
  const Implementation& implementation = GetParam();
  const uint32_t seeds[] = {1314, 0, 1, 0x7FFFFFFF, 0xFFFFFFFF, 0x08088405};
  // Out-of-range counts are clamped into 1..1000 by the layout.
  const int32_t atomCounts[] = {1000, 1, 0, -1, INT_MIN, 1001, INT_MAX, 7, 513};
  std::mt19937 random(99);
  for (uint32_t seed : seeds) {
    for (int32_t atomCount : atomCounts) {
      State before = GarbageState(random);
      before.atomCount = atomCount;
      reference::Chamber model = ModelOf(before);
      model.Layout(seed);
      implementation.plant(before);
      implementation.layout(seed);
      EXPECT_EQ(Difference(StateOf(model), implementation.read(), before), "")
          << "seed " << seed << ", " << atomCount << " atoms";
    }
  }
  for (int k = 0; k < 50; ++k) {
    const auto seed = static_cast<uint32_t>(random());
    State before = GarbageState(random);
    before.atomCount = 1000;
    reference::Chamber model = ModelOf(before);
    model.Layout(seed);
    implementation.plant(before);
    implementation.layout(seed);
    EXPECT_EQ(Difference(StateOf(model), implementation.read(), before), "") << "seed " << seed;
  }
}

std::string NameOf(const ::testing::TestParamInfo<Implementation>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Implementations, DifferentialTest, ::testing::ValuesIn(Implementations()),
                         NameOf);

}  // namespace
}  // namespace kordun_differential
