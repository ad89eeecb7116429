// Random chamber states planted for the differential test: atoms placed on
// the walls, on the partition and on the door's limits, or landing there in
// the next step, with velocities far beyond what a real run reaches.
#pragma once

#include <cstdint>
#include <random>

#include "tests/differential/chamber_implementation.h"

namespace kordun_differential {

// The largest planted |VX| and |VY|: one reflection per wall still brings
// every atom back into the box.
inline constexpr float MaxPlantedSpeed = 50.0f;

// background with atomCount atoms planted in the box, chosen with the door
// (as the step caps it) in mind, and a random stepsLeft (1..1000). The slots
// beyond atomCount and the counters keep background's values.
State PlantedState(std::mt19937& random, const State& background, int32_t atomCount, uint8_t door);

// Random bits for every slot and counter, as a layout finds the module.
State GarbageState(std::mt19937& random);

}  // namespace kordun_differential
