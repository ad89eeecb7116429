#include "platform/random.h"

namespace platform {
namespace {

// The whole generator: a 32-bit linear congruential state.
uint32_t State = 0;

uint32_t Advance() {
  State = State * 0x08088405u + 1u;  // wraps mod 2^32 by unsigned arithmetic
  return State;
}

}  // namespace

void RandSeed(uint32_t seed) { State = seed; }

int32_t RandomBelow(int32_t n) {
  // The high half of the 64-bit product scales the state onto [0, n).
  const uint64_t scaled = static_cast<uint64_t>(Advance()) * static_cast<uint32_t>(n);
  return static_cast<int32_t>(scaled >> 32);
}

double RandomReal() { return static_cast<double>(Advance()) / 4294967296.0; }

}  // namespace platform
