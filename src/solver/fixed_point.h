// Unsigned fixed point on 128- and 256-bit integers, and its one rounding to the 80-bit
// format: the kit of the exponential and the logarithm. A value "in Qn" is an unsigned
// integer v standing for v / 2^n; a signed one is held in two's complement.
#pragma once

#include <cstdint>

#include "arith/formats.h"
#include "arith/wide_integer.h"

namespace solver::fixed_point {

using arith::Multiply64;
using arith::UInt128;

inline constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
inline constexpr UInt128 kOne127 = {kTopBit, 0};  // 1 with 127 fraction bits

// The high 128 bits of the 256-bit product a·b, short by less than 3 units: the three
// partial products that reach them, without the carries from the fourth and from below.
constexpr UInt128 MultiplyHigh(UInt128 a, UInt128 b) {
  return Multiply64(a.high, b.high) + UInt128(Multiply64(a.high, b.low).high) +
         UInt128(Multiply64(a.low, b.high).high);
}

// a·b / 2^65 for a 64-bit b, short by less than 2 units.
constexpr UInt128 MultiplyHigh(UInt128 a, std::uint64_t b) {
  return (Multiply64(a.high, b) + UInt128(Multiply64(a.low, b).high)) >> 1;
}

// v, or its negation modulo 2^128 where the mask is all ones: a sign applied without a branch.
constexpr UInt128 WithSign(UInt128 v, std::uint64_t mask) {
  return UInt128{v.high ^ mask, v.low ^ mask} - UInt128{mask, mask};
}

constexpr std::uint64_t SignMask(bool negative) {
  return negative ? ~std::uint64_t{0} : 0;
}

// A 256-bit integer, unsigned or two's complement: the exact sums of the results near 1 and
// the logarithm's sum, which spans 2^14 down to 2^-176.
struct UInt256 {
  UInt128 high;  // bits 255..128
  UInt128 low;   // bits 127..0

  friend constexpr UInt256 operator+(UInt256 a, UInt256 b) {
    const UInt128 low = a.low + b.low;
    return {a.high + b.high + UInt128(low < a.low ? 1 : 0), low};
  }
  friend constexpr UInt256 operator-(UInt256 a, UInt256 b) {
    return {a.high - b.high - UInt128(a.low < b.low ? 1 : 0), a.low - b.low};
  }
  constexpr bool IsNegative() const { return (high.high & kTopBit) != 0; }
};

// v · 2^n modulo 2^256 (left) and floor(v / 2^n) (right), for n in 0..255, a word at a time.
constexpr UInt256 Shifted(UInt256 v, int n, bool left) {
  const std::uint64_t in[4] = {v.low.low, v.low.high, v.high.low, v.high.high};  // least first
  std::uint64_t out[4] = {};
  const int words = n / 64, bits = n % 64;
  for (int i = 0; i < 4; ++i) {
    // Output word i takes the bits of input words i -/+ words and the one beyond it.
    const int near = left ? i - words : i + words, far = left ? near - 1 : near + 1;
    const std::uint64_t a = near >= 0 && near < 4 ? in[near] : 0;
    const std::uint64_t b = far >= 0 && far < 4 ? in[far] : 0;
    out[i] = bits == 0 ? a : left ? (a << bits | b >> (64 - bits)) : (a >> bits | b << (64 - bits));
  }
  return {UInt128{out[3], out[2]}, UInt128{out[1], out[0]}};
}
constexpr UInt256 ShiftedLeft(UInt256 v, int n) {
  return Shifted(v, n, true);
}
constexpr UInt256 ShiftedRight(UInt256 v, int n) {
  return Shifted(v, n, false);
}

// The exact product a·b.
constexpr UInt256 MultiplyFull(UInt128 a, UInt128 b) {
  const UInt128 low = Multiply64(a.low, b.low);
  const UInt128 high = Multiply64(a.high, b.high);
  const UInt128 middle = Multiply64(a.low, b.high) + UInt128(low.high);  // no carry out
  const UInt128 cross = Multiply64(a.high, b.low);
  const UInt128 sum = middle + cross;
  return {high + UInt128(sum.high) + UInt128(sum < cross ? 1 : 0, 0), UInt128{sum.low, low.low}};
}

// The 80-bit value nearest (-1)^negative · v · 2^exponent for v > 0: the top 64 bits after
// normalizing, or fewer in the range of the subnormals, rounded once to nearest, ties to
// even, by all the bits below them. Beyond the range: the biased exponent of infinity.
arith::Extended80Bits RoundedToNearest(UInt256 v, int exponent, bool negative);

// The sum of head[n] t^n + tail[m] t^(m + head_count), t = (-1)^negative u for |u| in Q128,
// by Horner's rule from the last coefficient: the tail's (in Q(64 + tail_shift), for the
// small terms) on 64-bit words, the head's (in Q127) on 128-bit ones. The sum is in Q127.
UInt128 Series(UInt128 u, std::uint64_t negative, const UInt128* head, int head_count,
               const std::uint64_t* tail, int tail_count, int tail_shift);

}  // namespace solver::fixed_point
