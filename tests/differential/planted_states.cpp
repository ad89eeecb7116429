#include "tests/differential/planted_states.h"

#include <bit>
#include <cmath>

namespace kordun_differential {
namespace {

float Uniform(std::mt19937& random, float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random);
}

int Pick(std::mt19937& random, int choices) {
  return std::uniform_int_distribution<int>(0, choices - 1)(random);
}

float RandomBits(std::mt19937& random) {
  return std::bit_cast<float>(static_cast<uint32_t>(random()));
}

float Sign(std::mt19937& random, float value) { return Pick(random, 2) == 0 ? value : -value; }

float Velocity(std::mt19937& random) {
  switch (Pick(random, 8)) {
    case 0:
      return Sign(random, 0.0f);  // both zeros: only the sign may flip
    case 1:
      return Sign(random, static_cast<float>(1 + Pick(random, 50)));
    case 2:
      return Sign(random, Uniform(random, 0.0f, MaxPlantedSpeed));
    case 3:
      return Sign(random, Uniform(random, 0.1f, 5.1f));  // a real run's speeds
    case 4:
      return Sign(random, MaxPlantedSpeed);
    case 5:
      return Sign(random, 0x1p-24f * static_cast<float>(1 + Pick(random, 64)));
    default:
      return Sign(random, Uniform(random, 0.0f, 10.0f));
  }
}

// A coordinate in [0, limit] from the special values or at random.
float Clamped(float value, float limit) {
  return value < 0.0f ? 0.0f : value > limit ? limit : value;
}

float X(std::mt19937& random, float vx) {
  switch (Pick(random, 10)) {
    case 0:
      return 0.0f;
    case 1:
      return 100.0f;
    case 2:
      return 200.0f;
    case 3:
      return Clamped(100.0f - vx, 200.0f);  // lands on the partition
    case 4:
      return Clamped(-vx, 200.0f);  // lands on x = 0
    case 5:
      return Clamped(200.0f - vx, 200.0f);  // lands on x = 200
    case 6:
      return static_cast<float>(Pick(random, 201));
    case 7:
      return Uniform(random, 95.0f, 105.0f);  // about to meet the partition
    default:
      return Uniform(random, 0.0f, 200.0f);
  }
}

float Y(std::mt19937& random, float vy, float d) {
  const float below = 50.0f - d;  // the door's limits, as the step sees them
  const float above = 50.0f + d;
  switch (Pick(random, 13)) {
    case 0:
      return 25.0f;
    case 1:
      return below;
    case 2:
      return above;
    case 3:
      return 75.0f;
    case 4:
      return 0.0f;
    case 5:
      return 100.0f;
    case 6:
      return 50.0f;
    case 7:
      return Clamped(below - vy, 100.0f);  // lands on a limit
    case 8:
      return Clamped(above - vy, 100.0f);
    case 9:
      return Clamped(-vy, 100.0f);  // lands on y = 0
    case 10:
      return static_cast<float>(Pick(random, 101));
    default:
      return Uniform(random, 0.0f, 100.0f);
  }
}

}  // namespace

State GarbageState(std::mt19937& random) {
  State state;
  for (reference::Atom& atom : state.snapshot.atoms)
    atom = {RandomBits(random), RandomBits(random), RandomBits(random), RandomBits(random)};
  state.snapshot.stepsLeft = static_cast<int32_t>(random());
  state.snapshot.leftAtoms = static_cast<int32_t>(random());
  state.snapshot.rightAtoms = static_cast<int32_t>(random());
  state.snapshot.leftTemperature = RandomBits(random);
  state.snapshot.rightTemperature = RandomBits(random);
  return state;
}

State PlantedState(std::mt19937& random, const State& background, int32_t atomCount, uint8_t door) {
  State state = background;
  state.atomCount = atomCount;
  const float d = door > 25 ? 25.0f : static_cast<float>(door);
  for (int32_t i = 0; i < atomCount; ++i) {
    reference::Atom& atom = state.snapshot.atoms[i];
    atom.vx = Velocity(random);
    atom.vy = Velocity(random);
    atom.x = X(random, atom.vx);
    atom.y = Y(random, atom.vy, d);
  }
  // Now and then the call that only counts down, which must move nothing.
  state.snapshot.stepsLeft = Pick(random, 8) == 0 ? 1 : 1 + Pick(random, 1000);
  return state;
}

}  // namespace kordun_differential
