// The tally's two speed sums taken a block of atoms at a time in vector
// lanes, giving the same bits as the rule, atom after atom in array order,
//   sum <- single((sum + |VX|) + |VY|)
// for every atom in the range InProvenRange (four_atoms_sse2.h) admits.
// No serial chain runs through the atoms: a block's shares are added as a
// tree, and only the blocks that hold an exact tie or leave a binade go the
// way of the rule, one atom after another.
//
// Why a block can be added as a tree
// ----------------------------------
// As speed_sums_sse2.h shows, every share s = |VX| + |VY| and every sum d
// the rule stores is a multiple of 2^-31 below 2^18, the share is exact in
// double, and the rule is d <- single(d + s) with the exact d + s.
//
// Let d lie in the binade [2^e, 2^(e+1)), whose singles are the multiples of
// u = 2^(e-23), and write round_u for rounding to the nearest multiple of u,
// ties to the even multiple. For x in [2^e, 2^(e+1)) the two singles around
// x are neighbouring multiples of u (2^(e+1) included), and an even
// mantissa is an even multiple of u (2^e = 2^23 u), so single(x) =
// round_u(x). Since d is a multiple of u, round_u(d + s) = d + round_u(s),
// except where s is an exact tie, s = (k + 1/2) u: then round_u(s) takes the
// even one of k, k + 1, while d + s goes to whichever makes d / u + k or
// d / u + k + 1 even, which depends on d's last bit.
//
// A block of shares s_1 .. s_n (0.0 for the other chamber's atoms), none a
// tie, with r_i = round_u(s_i) >= 0 and c_i = d + r_1 + ... + r_i: if
// c_n < 2^(e+1), then every c_i < 2^(e+1) (the r_i are not negative), and
// by induction the rule's i-th sum is c_i: each one is single(c_(i-1) +
// s_i) = round_u(c_(i-1) + s_i) = c_i, with c_(i-1) + s_i below 2^(e+1)
// because its rounding c_i is (rounding is monotone, and 2^(e+1) is a
// multiple of u). The c_i are multiples of u below 2^24 u, so every partial
// sum of the r_i, in any order, and d plus it, is exact in double: the
// block sum can be taken as a tree, in lanes. If instead c_n >= 2^(e+1),
// the rule's sums may leave the binade in the block: at the first i with
// c_i >= 2^(e+1), c_(i-1) + s_i rounds on the grid of u to at least
// 2^(e+1), so it rounds to a single at or above 2^(e+1) as well, where the
// spacing is 2u. Such a block goes the way of the rule from d, atom by
// atom; so does a block with a tie in either chamber. After such a block
// the grid is made again for the binade the sums end in. A block that ends
// exactly on 2^(e+1) takes the rule's way too, so the next block starts in
// the new binade.
//
// The rounding. With C = 1.5 * 2^52 * u, s + C lies in [2^52 u, 2^53 u)
// (s <= 100, u >= 2^-30 once d >= 2^-7, the smallest nonzero sum), where the
// doubles are the multiples of u, so s + C rounded to double is C +
// round_u(s) (C / u is even), and (s + C) - C = r is exact. s - r is a
// multiple of 2^-31 no larger than u / 2, so it is exact too, and s is a
// tie exactly when |s - r| = u / 2. A share of 0.0 gives r = 0, no tie.
//
// The start, d = 0, has no binade. Its grid has C for u = 2^-31 (so that r
// = s) and the top at 2^-31, so that the block with the chamber's first
// atom takes the rule's way, where single(0 + s) is s.
//
// Ties are about one share in 500; binade crossings are about a dozen per
// chamber per step, half of them in the first few dozen atoms, which the
// step therefore adds the rule's way from the start (B_DEMON.cpp).
#pragma once

#include "simulation/B_DEMON.h"
#include "simulation/atom_rules.h"
#include "simulation/eight_atoms_avx2.h"
#include "simulation/four_atoms_sse2.h"
#include "simulation/speed_sums_sse2.h"

#if KORDUN_HAVE_FOUR_ATOMS_SSE2

#include <cstdint>

namespace B_DEMON::tally {

// Both chambers' sums and the grid of their binades, the left chamber in
// lane 0 and the right one in lane 1.
struct Grid {
  __m128d sum;    // d, exact singles
  __m128d round;  // C = 1.5 * 2^52 * u
  __m128d half;   // u / 2
  __m128d top;    // 2^(e+1): a block sum at or above it left the binade
};

// The grid of sums d (exact singles, as doubles). A positive normal single
// in [2^e, 2^(e+1)) has the double exponent e; C, u / 2 and 2^(e+1) are
// built from that exponent's bits. A sum of 0 gets the start's grid.
inline Grid GridFor(__m128d d) {
  const __m128i exponent = _mm_and_si128(_mm_castpd_si128(d), _mm_set1_epi64x(0x7ff0000000000000));
  const __m128d zero = _mm_cmpeq_pd(d, _mm_setzero_pd());
  const auto pick = [zero](__m128i bits, double atZero) {
    return _mm_or_pd(_mm_and_pd(zero, _mm_set1_pd(atZero)),
                     _mm_andnot_pd(zero, _mm_castsi128_pd(bits)));
  };
  const __m128i round = _mm_or_si128(_mm_add_epi64(exponent, _mm_set1_epi64x(int64_t{29} << 52)),
                                     _mm_set1_epi64x(int64_t{1} << 51));
  const __m128i half = _mm_sub_epi64(exponent, _mm_set1_epi64x(int64_t{24} << 52));
  const __m128i top = _mm_add_epi64(exponent, _mm_set1_epi64x(int64_t{1} << 52));
  return {d, pick(round, 0x1.8p21), pick(half, 0x1p-32), pick(top, 0x1p-31)};
}

// Adds four atoms' (left, right) shares (sse2::SharesOf, in array order)
// by the rule, one after another, to the grid's sums, with no check and no
// new grid: for the first atoms of a step.
inline void AddPlainly(Grid& grid, const sse2::FourShares& shares) {
  sse2::AddFourPlainly(grid.sum, shares);
}

// The same for a block that holds a tie or leaves a binade, through the
// biased chain of speed_sums_sse2.h (one addition per atom, ties to even
// on the sum's own last bit, and the plain way for a group of four that
// leaves a binade); then the grid of the binades the sums end in. Its bias
// is the grid's C, and its limit C + 2^(e+1) is exact (a multiple of u
// below 2^53 u; at the start, the chain's own start).
inline sse2::SpeedSums Chain(const Grid& grid) {
  return {_mm_add_pd(grid.sum, grid.round), grid.round, _mm_add_pd(grid.round, grid.top)};
}

inline void AddByTheRule(Grid& grid, const sse2::FourShares& shares) {
  sse2::SpeedSums chain = Chain(grid);
  sse2::AddFour(chain, shares);
  grid = GridFor(sse2::Unbiased(chain));
}

inline void AddByTheRule(Grid& grid, const sse2::FourShares& first,
                         const sse2::FourShares& second) {
  sse2::SpeedSums chain = Chain(grid);
  sse2::AddFour(chain, first);
  sse2::AddFour(chain, second);
  grid = GridFor(sse2::Unbiased(chain));
}

// One share's rounding to the grid, r = round_u(s), and whether it ties.
struct Rounded {
  __m128d r;
  __m128d tie;
};

inline Rounded RoundedToGrid(__m128d share, const Grid& grid) {
  const __m128d r = _mm_sub_pd(_mm_add_pd(share, grid.round), grid.round);
  const __m128d off = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(share, r));
  return {r, _mm_cmpeq_pd(off, grid.half)};
}

// Adds a block of four atoms' (left, right) shares as a tree. Returns
// false, leaving the grid as it was, where the block holds a tie or leaves
// a binade; the caller then adds it by the rule.
inline bool AddFour(Grid& grid, const sse2::FourShares& shares) {
  const Rounded a = RoundedToGrid(shares.atom[0], grid);
  const Rounded b = RoundedToGrid(shares.atom[1], grid);
  const Rounded c = RoundedToGrid(shares.atom[2], grid);
  const Rounded e = RoundedToGrid(shares.atom[3], grid);
  const __m128d sum = _mm_add_pd(grid.sum, _mm_add_pd(_mm_add_pd(a.r, b.r), _mm_add_pd(c.r, e.r)));
  const __m128d ties = _mm_or_pd(_mm_or_pd(a.tie, b.tie), _mm_or_pd(c.tie, e.tie));
  if (__builtin_expect(_mm_movemask_pd(_mm_or_pd(ties, _mm_cmpge_pd(sum, grid.top))) != 0, 0))
    return false;
  grid.sum = sum;
  return true;
}

}  // namespace B_DEMON::tally

#if KORDUN_HAVE_EIGHT_ATOMS_AVX2
namespace B_DEMON::avx2 {

// The grid with each chamber's rounding constants in all four lanes, for
// blocks of eight.
struct WideGrid {
  tally::Grid grid;
  __m256d roundLeft, roundRight;
  __m256d halfLeft, halfRight;
};

KORDUN_AVX2 inline WideGrid Widened(const tally::Grid& grid) {
  return {grid, _mm256_broadcastsd_pd(grid.round),
          _mm256_broadcastsd_pd(_mm_unpackhi_pd(grid.round, grid.round)),
          _mm256_broadcastsd_pd(grid.half),
          _mm256_broadcastsd_pd(_mm_unpackhi_pd(grid.half, grid.half))};
}

// Four atoms' shares, one atom to a lane, rounded to the grid of the
// chamber each is in (right: all ones where it is in the right one): the
// rounded shares of the left and of the right chamber's atoms (0.0 for the
// others), and where one ties.
struct FourRounded {
  __m256d left, right, tie;
};

KORDUN_AVX2 inline FourRounded RoundedToGrid(__m256d share, __m256d right, const WideGrid& wide) {
  const __m256d c = _mm256_blendv_pd(wide.roundLeft, wide.roundRight, right);
  const __m256d r = _mm256_sub_pd(_mm256_add_pd(share, c), c);
  const __m256d off = _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(share, r));
  const __m256d half = _mm256_blendv_pd(wide.halfLeft, wide.halfRight, right);
  return {_mm256_andnot_pd(right, r), _mm256_and_pd(right, r),
          _mm256_cmp_pd(off, half, _CMP_EQ_OQ)};
}

// tally::AddFour for a block of eight atoms, from columns laid out as
// ToColumns leaves them (lanes in an order the tree does not care about).
KORDUN_AVX2 inline bool AddEight(WideGrid& wide, __m256 speedX, __m256 speedY, __m256 right) {
  // Atoms 0, 2, 4, 6 and atoms 1, 3, 5, 7.
  const __m256d even = _mm256_add_pd(_mm256_cvtps_pd(_mm256_castps256_ps128(speedX)),
                                     _mm256_cvtps_pd(_mm256_castps256_ps128(speedY)));
  const __m256d odd = _mm256_add_pd(_mm256_cvtps_pd(_mm256_extractf128_ps(speedX, 1)),
                                    _mm256_cvtps_pd(_mm256_extractf128_ps(speedY, 1)));
  const __m256i r = _mm256_castps_si256(right);
  const __m256d rightEven = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(r)));
  const __m256d rightOdd =
      _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm256_extracti128_si256(r, 1)));
  const FourRounded a = RoundedToGrid(even, rightEven, wide);
  const FourRounded b = RoundedToGrid(odd, rightOdd, wide);
  // (left, right, left, right) of the lanes' pairs, then of the block.
  const __m256d both =
      _mm256_hadd_pd(_mm256_add_pd(a.left, b.left), _mm256_add_pd(a.right, b.right));
  const __m128d sum = _mm_add_pd(
      wide.grid.sum, _mm_add_pd(_mm256_castpd256_pd128(both), _mm256_extractf128_pd(both, 1)));
  const __m128d leaves = _mm_cmpge_pd(sum, wide.grid.top);
  if (__builtin_expect(
          (_mm256_movemask_pd(_mm256_or_pd(a.tie, b.tie)) | _mm_movemask_pd(leaves)) != 0, 0))
    return false;
  wide.grid.sum = sum;
  return true;
}

}  // namespace B_DEMON::avx2
#endif  // KORDUN_HAVE_EIGHT_ATOMS_AVX2

#endif  // KORDUN_HAVE_FOUR_ATOMS_SSE2
