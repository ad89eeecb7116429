// The seeded pseudo-random generator that every run's layout is built from.
// Its sequence is part of the product: a run's layout is fixed by it.
#pragma once

#include <cstdint>

namespace platform {

// Sets the generator's state; the next draw advances from this value.
void RandSeed(uint32_t seed);

// Advances the state and yields a whole number in [0, n), n > 0.
int32_t RandomBelow(int32_t n);

// Advances the state and yields a real number in [0, 1).
double RandomReal();

}  // namespace platform
