// The rules of atom_rules.h for four atoms at once, in single precision,
// with SSE2 only: the baseline of x86-64 and of the i686 build.
//
// Why single precision gives the same bits as the double-precision rules
// ----------------------------------------------------------------------
// InProvenRange admits a group only when every atom has 0 <= X <= 200 and
// 0 <= Y <= 100 with a clear sign bit (so not -0.0), and 2^-8 <= |VX|, |VY|
// <= 50 (the lower bound is for the tally; this proof needs only <= 50).
// For such an atom each operation of the step either is exact in single
// precision, or is one operation on single-precision values whose result
// the rules store (round to single) at once. Both give the same bits:
//  - One operation, then stored: double's 53 bits are more than 2 * 24 + 2,
//    so rounding the exact result to double and then to single equals
//    rounding it to single directly (double rounding is innocuous for
//    +, -, *, / at these precisions). This covers nx = X + VX, ny = Y + VY.
//    Neither is -0.0: a sum is -0.0 only when both terms are.
//  - Wall at 0: nx < 0 exactly when its sign bit is set; |nx| is exact.
//    After it nx <= 50, so the wall at 200 cannot also fire.
//  - Wall at 200: nx <= 250, so for nx > 200, u = 200 - nx is exact
//    (Sterbenz: nx / 2 <= 200 <= 2 nx) and negative, and 200 + u is the
//    rules' 200 - |nx - 200| = 400 - nx, which is exact too (a multiple of
//    2^-16 in [150, 200)). For nx <= 200, u >= +0 and 200 + u >= nx, so
//    min(200 + u, nx) keeps nx.
//  - Ceiling at 100: likewise with ny in (100, 150] and 200 - ny exact.
//  - Partition: from X < 100 an atom reaches at most nx = 150 and cannot
//    have bounced off x = 0 (that leaves nx <= 50) or x = 200; from X > 100
//    it reaches at least 50 and a bounce off x = 200 leaves nx >= 150. So a
//    crossing atom has nx in [50, 150], nx - 100 is exact (Sterbenz) and the
//    turned-back 100 -/+ |nx - 100| is the exact 200 - nx rounded once.
//  - The crossing test: (X - 100) * (nx - 100) < 0 says "opposite sides".
//    A factor is 0 exactly when its position is 100; otherwise it has the
//    right sign and is at least 2^-17 in size (the spacing of floats near
//    100), so the product cannot underflow to 0 or change sign.
//  - The door limits 50 -/+ d are whole numbers; comparisons, min, max and
//    sign flips are exact.
// The tally is not done here: its sums stay in double (AddToSpeedSum).
// Atoms outside the range, which only a test can plant, take atom_rules.h.
#pragma once

#if defined(__SSE2__)
#define KORDUN_HAVE_FOUR_ATOMS_SSE2 1

#include <emmintrin.h>

#include <cstdint>
#include <limits>

#include "simulation/B_DEMON.h"

namespace B_DEMON::sse2 {

// Constants in all four lanes, as constants of the program: they are
// loaded from memory whole (often as an operand) instead of being
// broadcast in the loop, which a vector built from a float argument is.
inline constexpr __m128 SignMask = __extension__(__m128){-0.0f, -0.0f, -0.0f, -0.0f};
inline constexpr __m128 Hundreds = __extension__(__m128){100.0f, 100.0f, 100.0f, 100.0f};
inline constexpr __m128 TwoHundreds = __extension__(__m128){200.0f, 200.0f, 200.0f, 200.0f};
inline __m128 SignBits() { return SignMask; }

// The open door range (Low, High) in every lane. A closed door has High at
// minus infinity, so that no range of y meets it.
// The smallest and largest speed the fast step takes. Below the smallest
// the tally's sums could need more bits than a double has
// (speed_sums_sse2.h); above the largest this proof does not hold.
inline constexpr float SlowestSpeed = 0x1p-8f;
inline constexpr float FastestSpeed = 50.0f;
inline constexpr uint32_t SpeedBits(float speed) { return __builtin_bit_cast(uint32_t, speed); }

struct DoorLimits {
  __m128 Low;
  __m128 High;
};

inline DoorLimits LimitsFor(int32_t d) {
  const float low = static_cast<float>(50 - d);
  const float high = d > 0 ? static_cast<float>(50 + d) : -std::numeric_limits<float>::infinity();
  return {_mm_set1_ps(low), _mm_set1_ps(high)};
}

// Whether all four atoms lie where the proof above holds, with speeds of
// at least SlowestSpeed too, which the tally's one-addition chain needs
// (speed_sums_sse2.h). The tests are on the bits: a float with a clear sign
// bit orders like its bits as an integer, so "0 <= bits <= bits of 200" is
// 0 <= X <= 200 without -0.0, and NaN, whose bits lie above every finite
// number's, fails.
inline bool InProvenRange(__m128 x, __m128 y, __m128 speedX, __m128 speedY) {
  const __m128i xi = _mm_castps_si128(x);
  const __m128i yi = _mm_castps_si128(y);
  __m128i outside = _mm_cmpgt_epi32(_mm_setzero_si128(), _mm_or_si128(xi, yi));
  outside = _mm_or_si128(outside, _mm_cmpgt_epi32(xi, _mm_castps_si128(TwoHundreds)));
  outside = _mm_or_si128(outside, _mm_cmpgt_epi32(yi, _mm_castps_si128(Hundreds)));
  // A speed's bits lie in [slowest, fastest] exactly when bits - slowest,
  // taken modulo 2^32 and shifted down by 2^31, is at most the width of the
  // range shifted likewise: below slowest the difference wraps to the top.
  const __m128i shift = _mm_set1_epi32(static_cast<int32_t>(0x80000000u - SpeedBits(SlowestSpeed)));
  const __m128i width = _mm_set1_epi32(
      static_cast<int32_t>(0x80000000u + SpeedBits(FastestSpeed) - SpeedBits(SlowestSpeed)));
  outside =
      _mm_or_si128(outside, _mm_cmpgt_epi32(_mm_add_epi32(_mm_castps_si128(speedX), shift), width));
  outside =
      _mm_or_si128(outside, _mm_cmpgt_epi32(_mm_add_epi32(_mm_castps_si128(speedY), shift), width));
  return _mm_movemask_epi8(outside) == 0;
}

// Four atoms (TAtom rows) as columns x, y, vx, vy: lane i holds atom i.
// RowsOf undoes it.
struct FourColumns {
  __m128 x, y, vx, vy;
};

inline FourColumns ToColumns(const TAtom* four) {
  FourColumns c{_mm_loadu_ps(&four[0].X), _mm_loadu_ps(&four[1].X), _mm_loadu_ps(&four[2].X),
                _mm_loadu_ps(&four[3].X)};
  _MM_TRANSPOSE4_PS(c.x, c.y, c.vx, c.vy);
  return c;
}

// The four atoms' records, one to a register, in array order.
struct FourRows {
  __m128 r0, r1, r2, r3;
};

inline FourRows RowsOf(const FourColumns& c) {
  FourRows rows{c.x, c.y, c.vx, c.vy};
  _MM_TRANSPOSE4_PS(rows.r0, rows.r1, rows.r2, rows.r3);
  return rows;
}

inline void StoreRows(const FourRows& rows, float* to) {
  _mm_storeu_ps(to, rows.r0);
  _mm_storeu_ps(to + 4, rows.r1);
  _mm_storeu_ps(to + 8, rows.r2);
  _mm_storeu_ps(to + 12, rows.r3);
}

inline void ToRows(const FourColumns& c, TAtom* four) { StoreRows(RowsOf(c), &four[0].X); }

// ToRows, and the same four records written to copy as well (any
// alignment): the step's stores and the status block's copy in one pass.
inline void ToRowsAndCopy(const FourColumns& c, TAtom* four, unsigned char* copy) {
  const FourRows rows = RowsOf(c);
  StoreRows(rows, &four[0].X);
  StoreRows(rows, reinterpret_cast<float*>(copy));
}

// One coordinate against the walls at 0 and w (see above): returns the new
// position and adds the sign flips of its velocity to flips.
inline __m128 OffTheWalls(__m128 p, __m128 w, __m128& flips) {
  const __m128 sign = SignBits();
  flips = _mm_and_ps(p, sign);
  p = _mm_xor_ps(p, flips);
  const __m128 u = _mm_sub_ps(w, p);
  flips = _mm_xor_ps(flips, _mm_and_ps(u, sign));
  return _mm_min_ps(_mm_add_ps(w, u), p);
}

// Moves four atoms held as columns (x[i], y[i], vx[i], vy[i] is atom i) by
// one step. Returns all ones in lane i when atom i ends in the right chamber.
inline __m128 MoveFour(__m128& x, __m128& y, __m128& vx, __m128& vy, const DoorLimits& door) {
  __m128 flipX;
  __m128 flipY;
  __m128 nx = OffTheWalls(_mm_add_ps(x, vx), TwoHundreds, flipX);
  const __m128 ny = OffTheWalls(_mm_add_ps(y, vy), Hundreds, flipY);

  const __m128 partition = Hundreds;
  const __m128 crossing = _mm_cmplt_ps(
      _mm_mul_ps(_mm_sub_ps(x, partition), _mm_sub_ps(nx, partition)), _mm_setzero_ps());
  // The closed y-range of the step meets the open door range exactly when
  // its lower end is below High and its upper end above Low.
  const __m128 passes = _mm_and_ps(_mm_cmplt_ps(_mm_min_ps(y, ny), door.High),
                                   _mm_cmpgt_ps(_mm_max_ps(y, ny), door.Low));
  const __m128 turned = _mm_andnot_ps(passes, crossing);
  nx = _mm_xor_ps(nx, _mm_and_ps(_mm_xor_ps(nx, _mm_sub_ps(TwoHundreds, nx)), turned));
  flipX = _mm_xor_ps(flipX, _mm_and_ps(turned, SignBits()));

  x = nx;
  y = ny;
  vx = _mm_xor_ps(vx, flipX);
  vy = _mm_xor_ps(vy, flipY);
  return _mm_cmpgt_ps(nx, partition);
}

}  // namespace B_DEMON::sse2

#endif  // __SSE2__
