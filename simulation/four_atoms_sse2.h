// The rules of atom_rules.h for four atoms at once, in single precision,
// with SSE2 only: the baseline of x86-64 and of the i686 build.
//
// Why single precision gives the same bits as the double-precision rules
// ----------------------------------------------------------------------
// For an atom with 0 <= X <= 200, 0 <= Y <= 100, |VX| <= 50 and |VY| <= 50
// (InProvenRange), every operation of its step either is exact in single
// precision, or is one operation on single-precision values whose result
// the rules store (round to single) at once. Both kinds give the same bits:
//  - One operation, then stored: double's 53 bits are more than 2 * 24 + 2,
//    so rounding the exact result to double and then to single equals
//    rounding it to single directly (double rounding is innocuous for
//    +, -, *, / at these precisions). This covers X + VX and Y + VY.
//  - Wall at 0: -nx is exact. After it nx <= 50, so the wall at 200 cannot
//    also fire; it is tested anyway, in the rules' order.
//  - Wall at 200: X + VX <= 250, so nx is in (200, 250] and nx - 200 is
//    exact (Sterbenz: nx / 2 <= 200 <= 2 nx). 200 - (nx - 200) is then one
//    operation on floats, stored, and has the exact value 400 - nx, which
//    one subtraction rounds the same way (it is even exact: a multiple of
//    2^-16 below 256).
//  - Ceiling at 100: ny is in (100, 150]: likewise 200 - ny.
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

namespace B_DEMON::sse2 {

// The open door range (Low, High) in every lane. A closed door has High at
// minus infinity, so that no range of y meets it.
struct DoorLimits {
  __m128 Low;
  __m128 High;
};

inline DoorLimits LimitsFor(int32_t d) {
  const float low = static_cast<float>(50 - d);
  const float high = d > 0 ? static_cast<float>(50 + d) : -std::numeric_limits<float>::infinity();
  return {_mm_set1_ps(low), _mm_set1_ps(high)};
}

inline __m128 Magnitude(__m128 v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

// Whether all four atoms lie where the proof above holds. NaN fails.
inline bool InProvenRange(__m128 x, __m128 y, __m128 vx, __m128 vy) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 inX = _mm_and_ps(_mm_cmpge_ps(x, zero), _mm_cmple_ps(x, _mm_set1_ps(200.0f)));
  const __m128 inY = _mm_and_ps(_mm_cmpge_ps(y, zero), _mm_cmple_ps(y, _mm_set1_ps(100.0f)));
  const __m128 limit = _mm_set1_ps(50.0f);
  const __m128 slow =
      _mm_and_ps(_mm_cmple_ps(Magnitude(vx), limit), _mm_cmple_ps(Magnitude(vy), limit));
  return _mm_movemask_ps(_mm_and_ps(_mm_and_ps(inX, inY), slow)) == 0xF;
}

// The wall at 0 for one coordinate: p < 0 becomes -p. max(-p, p) returns
// its second operand on a tie, so -0.0, which is not below 0, stays -0.0.
inline __m128 OffLowWall(__m128& p) {
  const __m128 off = _mm_cmplt_ps(p, _mm_setzero_ps());
  p = _mm_max_ps(_mm_xor_ps(p, _mm_set1_ps(-0.0f)), p);
  return off;
}

// The wall at w: p > w becomes 2w - p (see above). min returns p on a tie.
inline __m128 OffHighWall(__m128& p, float w) {
  const __m128 off = _mm_cmpgt_ps(p, _mm_set1_ps(w));
  p = _mm_min_ps(_mm_sub_ps(_mm_set1_ps(2.0f * w), p), p);
  return off;
}

// Moves four atoms held as columns (x[i], y[i], vx[i], vy[i] is atom i) by
// one step. Returns the atoms that end in the right chamber, bit i for atom i.
inline int MoveFour(__m128& x, __m128& y, __m128& vx, __m128& vy, const DoorLimits& door) {
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 partition = _mm_set1_ps(100.0f);

  __m128 nx = _mm_add_ps(x, vx);
  __m128 ny = _mm_add_ps(y, vy);
  const __m128 offLeft = OffLowWall(nx);
  const __m128 offRight = OffHighWall(nx, 200.0f);
  const __m128 offFloor = OffLowWall(ny);
  const __m128 offCeiling = OffHighWall(ny, 100.0f);

  const __m128 crossing = _mm_cmplt_ps(
      _mm_mul_ps(_mm_sub_ps(x, partition), _mm_sub_ps(nx, partition)), _mm_setzero_ps());
  // The closed y-range of the step meets the open door range exactly when
  // its lower end is below High and its upper end above Low.
  const __m128 passes = _mm_and_ps(_mm_cmplt_ps(_mm_min_ps(y, ny), door.High),
                                   _mm_cmpgt_ps(_mm_max_ps(y, ny), door.Low));
  const __m128 turned = _mm_andnot_ps(passes, crossing);
  const __m128 back = _mm_sub_ps(_mm_set1_ps(200.0f), nx);
  nx = _mm_or_ps(_mm_and_ps(turned, back), _mm_andnot_ps(turned, nx));

  // Each reflection flips the sign once.
  const __m128 flipX = _mm_xor_ps(_mm_xor_ps(offLeft, offRight), turned);
  vx = _mm_xor_ps(vx, _mm_and_ps(flipX, sign));
  vy = _mm_xor_ps(vy, _mm_and_ps(_mm_xor_ps(offFloor, offCeiling), sign));
  x = nx;
  y = ny;
  return _mm_movemask_ps(_mm_cmpgt_ps(nx, partition));
}

}  // namespace B_DEMON::sse2

#endif  // __SSE2__
