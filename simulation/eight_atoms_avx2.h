// The movement of four_atoms_sse2.h for eight atoms at once, in 256-bit
// AVX2 vectors: every lane goes through exactly the operations of a lane
// there (the same additions, subtractions, products, comparisons, min, max
// and sign masks, in the same order), so the proof in that header holds
// lane by lane and the bits are the same. Nothing here fuses a multiply and
// an add: the target is AVX2 alone, not FMA.
//
// The functions carry the target attribute themselves, so that this file
// compiles in a unit built for SSE2 only (the library still loads and runs
// on a CPU without AVX); B_DEMON.cpp calls them only after asking the CPU,
// at the first step. The 32-bit build has them too, with its eight vector
// registers: there a caller may keep the stack aligned to 4 bytes only, and
// the build says so (-mincoming-stack-boundary=2), so GCC realigns the
// stack to 32 bytes in every function that spills a 256-bit vector
// (tests/windows checks the DLL's code for it).
#pragma once

#include "simulation/four_atoms_sse2.h"
#include "simulation/speed_sums_sse2.h"

#if KORDUN_HAVE_FOUR_ATOMS_SSE2 && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(__EMSCRIPTEN__) && defined(__GNUC__)
#define KORDUN_HAVE_EIGHT_ATOMS_AVX2 1
#define KORDUN_AVX2 __attribute__((target("avx2")))

#include <immintrin.h>

#include <cstdint>
#include <limits>

#include "simulation/B_DEMON.h"

namespace B_DEMON::avx2 {

// Constants in all eight lanes. Written as broadcasts of literals, which the
// compiler folds into constants of the program.
KORDUN_AVX2 inline __m256 SignBits() { return _mm256_set1_ps(-0.0f); }
KORDUN_AVX2 inline __m256 Hundreds() { return _mm256_set1_ps(100.0f); }
KORDUN_AVX2 inline __m256 TwoHundreds() { return _mm256_set1_ps(200.0f); }

struct DoorLimits {
  __m256 Low;
  __m256 High;
};

KORDUN_AVX2 inline DoorLimits LimitsFor(int32_t d) {
  const float low = static_cast<float>(50 - d);
  const float high = d > 0 ? static_cast<float>(50 + d) : -std::numeric_limits<float>::infinity();
  return {_mm256_set1_ps(low), _mm256_set1_ps(high)};
}

// Eight atoms (TAtom rows) as columns x, y, vx, vy. Lane k of the low half
// holds atom 2k and lane k of the high half atom 2k + 1: two loads of two
// atoms each make one 256-bit load, and a 4 x 4 transpose within each half
// needs half the shuffles of two 128-bit transposes. ToRows undoes it.
struct EightColumns {
  __m256 x, y, vx, vy;
};

KORDUN_AVX2 inline EightColumns ToColumns(const TAtom* eight) {
  const __m256 r01 = _mm256_loadu_ps(&eight[0].X);
  const __m256 r23 = _mm256_loadu_ps(&eight[2].X);
  const __m256 r45 = _mm256_loadu_ps(&eight[4].X);
  const __m256 r67 = _mm256_loadu_ps(&eight[6].X);
  const __m256d xy0 = _mm256_castps_pd(_mm256_unpacklo_ps(r01, r23));
  const __m256d v0 = _mm256_castps_pd(_mm256_unpackhi_ps(r01, r23));
  const __m256d xy4 = _mm256_castps_pd(_mm256_unpacklo_ps(r45, r67));
  const __m256d v4 = _mm256_castps_pd(_mm256_unpackhi_ps(r45, r67));
  return {_mm256_castpd_ps(_mm256_unpacklo_pd(xy0, xy4)),
          _mm256_castpd_ps(_mm256_unpackhi_pd(xy0, xy4)),
          _mm256_castpd_ps(_mm256_unpacklo_pd(v0, v4)),
          _mm256_castpd_ps(_mm256_unpackhi_pd(v0, v4))};
}

// The eight atoms' records, two to a register, in array order.
struct EightRows {
  __m256 r01, r23, r45, r67;
};

KORDUN_AVX2 inline EightRows RowsOf(const EightColumns& c) {
  const __m256d xy0 = _mm256_castps_pd(_mm256_unpacklo_ps(c.x, c.y));
  const __m256d xy4 = _mm256_castps_pd(_mm256_unpackhi_ps(c.x, c.y));
  const __m256d v0 = _mm256_castps_pd(_mm256_unpacklo_ps(c.vx, c.vy));
  const __m256d v4 = _mm256_castps_pd(_mm256_unpackhi_ps(c.vx, c.vy));
  return {
      _mm256_castpd_ps(_mm256_unpacklo_pd(xy0, v0)), _mm256_castpd_ps(_mm256_unpackhi_pd(xy0, v0)),
      _mm256_castpd_ps(_mm256_unpacklo_pd(xy4, v4)), _mm256_castpd_ps(_mm256_unpackhi_pd(xy4, v4))};
}

KORDUN_AVX2 inline void StoreRows(const EightRows& rows, float* to) {
  _mm256_storeu_ps(to, rows.r01);
  _mm256_storeu_ps(to + 8, rows.r23);
  _mm256_storeu_ps(to + 16, rows.r45);
  _mm256_storeu_ps(to + 24, rows.r67);
}

KORDUN_AVX2 inline void ToRows(const EightColumns& c, TAtom* eight) {
  StoreRows(RowsOf(c), &eight[0].X);
}

// ToRows, and the same eight records written to copy as well (any
// alignment): the step's stores and the status block's copy in one pass.
KORDUN_AVX2 inline void ToRowsAndCopy(const EightColumns& c, TAtom* eight, unsigned char* copy) {
  const EightRows rows = RowsOf(c);
  StoreRows(rows, &eight[0].X);
  StoreRows(rows, reinterpret_cast<float*>(copy));
}

// sse2::InProvenRange for eight atoms: the same tests on the same bits.
KORDUN_AVX2 inline bool InProvenRange(__m256 x, __m256 y, __m256 speedX, __m256 speedY) {
  const __m256i xi = _mm256_castps_si256(x);
  const __m256i yi = _mm256_castps_si256(y);
  __m256i outside = _mm256_cmpgt_epi32(_mm256_setzero_si256(), _mm256_or_si256(xi, yi));
  outside = _mm256_or_si256(outside, _mm256_cmpgt_epi32(xi, _mm256_castps_si256(TwoHundreds())));
  outside = _mm256_or_si256(outside, _mm256_cmpgt_epi32(yi, _mm256_castps_si256(Hundreds())));
  const __m256i shift =
      _mm256_set1_epi32(static_cast<int32_t>(0x80000000u - sse2::SpeedBits(sse2::SlowestSpeed)));
  const __m256i width = _mm256_set1_epi32(static_cast<int32_t>(
      0x80000000u + sse2::SpeedBits(sse2::FastestSpeed) - sse2::SpeedBits(sse2::SlowestSpeed)));
  outside = _mm256_or_si256(
      outside, _mm256_cmpgt_epi32(_mm256_add_epi32(_mm256_castps_si256(speedX), shift), width));
  outside = _mm256_or_si256(
      outside, _mm256_cmpgt_epi32(_mm256_add_epi32(_mm256_castps_si256(speedY), shift), width));
  return _mm256_testz_si256(outside, outside) != 0;
}

// sse2::OffTheWalls in eight lanes.
KORDUN_AVX2 inline __m256 OffTheWalls(__m256 p, __m256 w, __m256& flips) {
  const __m256 sign = SignBits();
  flips = _mm256_and_ps(p, sign);
  p = _mm256_xor_ps(p, flips);
  const __m256 u = _mm256_sub_ps(w, p);
  flips = _mm256_xor_ps(flips, _mm256_and_ps(u, sign));
  return _mm256_min_ps(_mm256_add_ps(w, u), p);
}

// sse2::MoveFour in eight lanes. The comparisons take the predicates of
// SSE's cmpltps and cmpgtps (ordered, signalling), and min and max return
// their second operand on ties exactly as SSE's do.
// With DoorOpen false (a door of 0) every crossing atom is turned back
// and the door's test is left out.
template <bool DoorOpen = true>
KORDUN_AVX2 inline __m256 MoveEight(EightColumns& c, const DoorLimits& door) {
  __m256 flipX;
  __m256 flipY;
  __m256 nx = OffTheWalls(_mm256_add_ps(c.x, c.vx), TwoHundreds(), flipX);
  const __m256 ny = OffTheWalls(_mm256_add_ps(c.y, c.vy), Hundreds(), flipY);

  const __m256 partition = Hundreds();
  const __m256 crossing =
      _mm256_cmp_ps(_mm256_mul_ps(_mm256_sub_ps(c.x, partition), _mm256_sub_ps(nx, partition)),
                    _mm256_setzero_ps(), _CMP_LT_OS);
  __m256 turned = crossing;
  if constexpr (DoorOpen) {
    const __m256 passes =
        _mm256_and_ps(_mm256_cmp_ps(_mm256_min_ps(c.y, ny), door.High, _CMP_LT_OS),
                      _mm256_cmp_ps(_mm256_max_ps(c.y, ny), door.Low, _CMP_GT_OS));
    turned = _mm256_andnot_ps(passes, crossing);
  }
  nx =
      _mm256_xor_ps(nx, _mm256_and_ps(_mm256_xor_ps(nx, _mm256_sub_ps(TwoHundreds(), nx)), turned));
  flipX = _mm256_xor_ps(flipX, _mm256_and_ps(turned, SignBits()));

  c.x = nx;
  c.y = ny;
  c.vx = _mm256_xor_ps(c.vx, flipX);
  c.vy = _mm256_xor_ps(c.vy, flipY);
  return _mm256_cmp_ps(nx, partition, _CMP_GT_OS);
}

// The shares of eight atoms (see sse2::SharesOf), in array order as two
// groups of four, from columns laid out as ToColumns leaves them: each
// share is the same double sum |VX| + |VY| of the same two floats.
struct EightShares {
  sse2::FourShares first;   // atoms 0 to 3
  sse2::FourShares second;  // atoms 4 to 7
};

KORDUN_AVX2 inline EightShares SharesOf(__m256 speedX, __m256 speedY, __m256 right) {
  // Atoms 0, 2, 4, 6 and atoms 1, 3, 5, 7.
  const __m256d even = _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(speedX)),
                                     _mm256_cvtps_pd(_mm256_castps256_ps128(speedY)));
  const __m256d odd = _mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(speedX, 1)),
                                    _mm256_cvtps_pd(_mm256_extractf128_ps(speedY, 1)));
  const __m256i r = _mm256_castps_si256(right);
  const __m256d rightEven = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(r)));
  const __m256d rightOdd =
      _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_extracti128_si256(r, 1)));
  const __m256d inRightEven = _mm256_and_pd(rightEven, even);
  const __m256d inLeftEven = _mm256_andnot_pd(rightEven, even);
  const __m256d inRightOdd = _mm256_and_pd(rightOdd, odd);
  const __m256d inLeftOdd = _mm256_andnot_pd(rightOdd, odd);
  // (left, right) of atoms 0 | 4, 2 | 6, 1 | 5 and 3 | 7.
  const __m256d a04 = _mm256_unpacklo_pd(inLeftEven, inRightEven);
  const __m256d a26 = _mm256_unpackhi_pd(inLeftEven, inRightEven);
  const __m256d a15 = _mm256_unpacklo_pd(inLeftOdd, inRightOdd);
  const __m256d a37 = _mm256_unpackhi_pd(inLeftOdd, inRightOdd);
  return {{{_mm256_castpd256_pd128(a04), _mm256_castpd256_pd128(a15), _mm256_castpd256_pd128(a26),
            _mm256_castpd256_pd128(a37)}},
          {{_mm256_extractf128_pd(a04, 1), _mm256_extractf128_pd(a15, 1),
            _mm256_extractf128_pd(a26, 1), _mm256_extractf128_pd(a37, 1)}}};
}

}  // namespace B_DEMON::avx2

#endif
