// The tally's two speed sums with one double addition per atom on their
// serial chains, giving the same bits as the rule
//   sum <- single((sum + |VX|) + |VY|)
// for every atom in the range InProvenRange (four_atoms_sse2.h) admits.
//
// Why one addition is enough
// --------------------------
// Let every |VX| and |VY| lie in [2^-8, 50]. As floats they are multiples
// of 2^-31 (a float of at least 2^-8 has a spacing of at least 2^-31), and
// so is every sum d the rule stores: it starts at 0, and rounding a
// multiple of 2^-31 to single gives a multiple of 2^-31 (a coarser spacing
// keeps it one; a finer one leaves the value as it is). A step adds at most
// 1000 atoms of at most 100 each, so d < 2^17. Then d + |VX| + |VY| is a
// multiple of 2^-31 below 2^18, which has at most 49 significant bits: the
// rule's two double additions are exact, as is s = |VX| + |VY|, and the rule
// is d <- single(d + s) with the exact d + s (AddPlainly). That still puts a
// rounding to single and back on the chain after every addition.
//
// Biased sums. Let d lie in the binade [2^e, 2^(e+1)), whose single spacing
// is u = 2^(e-23), and let M = 1.5 * 2^52 * u. The chain keeps D = d + M
// (exact: d is a multiple of u below 2^24 u). D lies in [2^52 u, 2^53 u), so
// its double spacing is exactly u, and D + s, rounded to double, is M plus
// d + s rounded to a multiple of u, a tie going to the even multiple of u
// (M / u = 1.5 * 2^52 is even, so D's last bit is d / u's). For d + s below
// 2^(e+1) that is single(d + s): a single in [2^e, 2^(e+1)) is a multiple of
// u, and its mantissa's parity is that of the multiple. D + s stays below
// 2^53 u (s <= 100 < 2^51 u - 2^24 u, as u >= 2^-31 once d >= 2^-8).
//
// Leaving the binade. If d + s reaches 2^(e+1), the spacing of the single
// result doubles and the multiple of u may be wrong. Rounding is monotone
// and 2^(e+1) is a multiple of u, so the computed D + s - M is at least
// 2^(e+1) whenever d + s is, and it is exactly 2^(e+1) only when d + s
// rounds there in single too (at the top of the binade the nearest multiple
// of u and the nearest single agree, including the tie 2^(e+1) - u / 2,
// which both send up to the even 2^(e+1)). So D + s < T = M + 2^(e+1) means
// the fast result is right and d stays in the binade; at or above T the
// atoms are added again the plain way, single(d + s), from d = D - M (exact,
// D in [M, 2M]) before the first of them, and the sum is re-biased for the
// binade it ends in. That happens about a dozen times per chain per step.
// Adding 0.0 leaves D as it is.
//
// The start, d = 0, has no binade. It is kept as D = M0 = 1.5 * 2^52 *
// 2^-31 with the limit T0 just above M0, so that any s > 0 (at least 2^-8,
// many times M0's spacing) goes the plain way, where single(0 + s) is s.
//
// The sums D only grow (s >= 0), so when the last of a group's additions
// stays below T, all of them did; otherwise the whole group is added again
// the plain way.
#pragma once

#include "simulation/four_atoms_sse2.h"

#if KORDUN_HAVE_FOUR_ATOMS_SSE2

#include <cstdint>

namespace B_DEMON::sse2 {

// Both chambers' sums, the left in lane 0 and the right in lane 1.
struct SpeedSums {
  __m128d biased;  // D = d + M
  __m128d bias;    // M
  __m128d limit;   // T: D at or above it has left d's binade
};

// Exact single-precision sums d (as doubles, one per lane) in the biased
// form. A positive normal single d in [2^e, 2^(e+1)) has the double
// exponent e; its bias 1.5 * 2^(e+29) and its binade's top 2^(e+1) are
// built from that exponent's bits. A sum of 0 gets the start's M0 and T0.
inline SpeedSums Biased(__m128d d) {
  constexpr double StartBias = 0x1.8p21;  // 1.5 * 2^52 * 2^-31
  constexpr double StartLimit = StartBias + 0x1p-31;
  const __m128i exponent = _mm_and_si128(_mm_castpd_si128(d), _mm_set1_epi64x(0x7ff0000000000000));
  __m128d bias =
      _mm_castsi128_pd(_mm_or_si128(_mm_add_epi64(exponent, _mm_set1_epi64x(int64_t{29} << 52)),
                                    _mm_set1_epi64x(int64_t{1} << 51)));
  const __m128d top = _mm_castsi128_pd(_mm_add_epi64(exponent, _mm_set1_epi64x(int64_t{1} << 52)));
  __m128d limit = _mm_add_pd(bias, top);  // exact: a multiple of u below 2^53 u
  const __m128d zero = _mm_cmpeq_pd(d, _mm_setzero_pd());
  bias = _mm_or_pd(_mm_and_pd(zero, _mm_set1_pd(StartBias)), _mm_andnot_pd(zero, bias));
  limit = _mm_or_pd(_mm_and_pd(zero, _mm_set1_pd(StartLimit)), _mm_andnot_pd(zero, limit));
  return {_mm_add_pd(d, bias), bias, limit};
}

// The single-precision sums d = D - M (exact, and singles), as doubles.
inline __m128d Unbiased(const SpeedSums& sums) { return _mm_sub_pd(sums.biased, sums.bias); }

// The sum single(d + s) of exact single-precision sums d and shares s,
// both lanes at once: d + s is exact (see above), and the one rounding
// is the conversion to single.
inline __m128d AddPlainly(__m128d d, __m128d share) {
  return _mm_cvtps_pd(_mm_cvtpd_ps(_mm_add_pd(d, share)));
}

// Four atoms' shares, (left, right) for each: atom i with speeds
// speedX[i], speedY[i] (in the proven range) as |VX| + |VY| in the right
// lane where right[i] is all ones and in the left one where it is 0, and
// 0.0 in the other lane. Every atom goes through both chains, as 0.0 where
// it belongs to the other chamber, so nothing branches on the chambers.
struct FourShares {
  __m128d atom[4];
};

inline FourShares SharesOf(__m128 speedX, __m128 speedY, __m128 right) {
  const __m128d s01 = _mm_add_pd(_mm_cvtps_pd(speedX), _mm_cvtps_pd(speedY));
  const __m128d s23 = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(speedX, speedX)),
                                 _mm_cvtps_pd(_mm_movehl_ps(speedY, speedY)));
  const __m128i r = _mm_castps_si128(right);
  const __m128d right01 = _mm_castsi128_pd(_mm_unpacklo_epi32(r, r));
  const __m128d right23 = _mm_castsi128_pd(_mm_unpackhi_epi32(r, r));
  const __m128d inRight01 = _mm_and_pd(right01, s01);
  const __m128d inLeft01 = _mm_andnot_pd(right01, s01);
  const __m128d inRight23 = _mm_and_pd(right23, s23);
  const __m128d inLeft23 = _mm_andnot_pd(right23, s23);
  return {{_mm_unpacklo_pd(inLeft01, inRight01), _mm_unpackhi_pd(inLeft01, inRight01),
           _mm_unpacklo_pd(inLeft23, inRight23), _mm_unpackhi_pd(inLeft23, inRight23)}};
}

// Adds four atoms to the plain sums d: for the first atoms of a step,
// whose small sums leave their binades every few atoms.
inline void AddFourPlainly(__m128d& d, const FourShares& shares) {
  for (const __m128d share : shares.atom) d = AddPlainly(d, share);
}

// Adds four atoms to the biased sums, with one addition each on the chain.
inline void AddFour(SpeedSums& sums, const FourShares& shares) {
  const __m128d biased =
      _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_add_pd(sums.biased, shares.atom[0]), shares.atom[1]),
                            shares.atom[2]),
                 shares.atom[3]);
  if (__builtin_expect(_mm_movemask_pd(_mm_cmpge_pd(biased, sums.limit)) != 0, 0)) {
    // A sum left its binade: the group again the plain way from d = D - M,
    // then biased for wherever the sums ended.
    __m128d d = Unbiased(sums);
    AddFourPlainly(d, shares);
    sums = Biased(d);
  } else {
    sums.biased = biased;
  }
}

}  // namespace B_DEMON::sse2

#endif  // KORDUN_HAVE_FOUR_ATOMS_SSE2
