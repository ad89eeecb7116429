/*
 * Holds the random generator to its exact sequence, on which the atoms' layout depends. Both kinds
 * of draw advance the same 32-bit state by one step, so mixing them keeps the sequence.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

TEST(Random, FollowsTheLinearCongruentialSequence) {
  // state <- state * 134775813 + 1 (mod 2^32), worked out by hand from 1314.
  uint32_t state = 1314;
  platform::RandSeed(1314);
  for (int i = 0; i < 1000; ++i) {
    state = static_cast<uint32_t>(static_cast<uint64_t>(state) * 134775813u + 1u);
    if (i % 2 == 0) {
      EXPECT_EQ(platform::RandomBelow(200), static_cast<int32_t>((uint64_t{state} * 200u) >> 32));
    } else {
      EXPECT_EQ(platform::RandomReal(), state / 4294967296.0);
    }
  }
}

// The state divided by 2^32 is about 0.23324; times 200 that is 46.65, cut to 46.
TEST(Random, FirstDrawsFromTheRunSeed) {
  platform::RandSeed(1314);
  // (1314 * 134775813 + 1) mod 2^32 = 0x3BB5A1AB.
  EXPECT_EQ(platform::RandomBelow(200), 46);  // the first atom's X is this plus 1
  platform::RandSeed(1314);
  EXPECT_DOUBLE_EQ(platform::RandomReal(), 0x3BB5A1ABu / 4294967296.0);
}

TEST(Random, DrawsStayInRange) {
  platform::RandSeed(0xFFFFFFFFu);
  for (int i = 0; i < 10000; ++i) {
    // The limit cycles through 1 to 300; at 1 the draw must be 0.
    const int32_t n = 1 + i % 300;
    const int32_t draw = platform::RandomBelow(n);
    ASSERT_GE(draw, 0);
    ASSERT_LT(draw, n);
    const double real = platform::RandomReal();
    ASSERT_GE(real, 0.0);
    ASSERT_LT(real, 1.0);
  }
}

}  // namespace
