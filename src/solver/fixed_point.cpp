/*
 * Packs a wide fixed-point integer into the 80-bit format with a single rounding, and sums power
 * series whose small terms run on 64-bit words. Neither routine keeps state or uses floating-point
 * arithmetic. Rounding first normalizes, so that the top word holds the significand and the bits
 * below it only decide the direction.
 */
#include "solver/fixed_point.h"

#include <bit>
#include <cstdint>

namespace solver::fixed_point {

using arith::Extended80Bits;

arith::Extended80Bits RoundedToNearest(UInt256 v, int exponent, bool negative) {
  constexpr int kExponentBias = Extended80Bits::kExponentBias;
  constexpr int kMinNormalExponent = Extended80Bits::kMinNormalExponent;
  constexpr int kMaxExponent = Extended80Bits::kMaxBiasedExponent - 1 - kExponentBias;
  int zeros = 0;  // normalize: a word at a time (three at most), then within a word
  // A zero v would never leave this loop.
  while (v.high.high == 0) {
    v = {UInt128{v.high.low, v.low.high}, UInt128{v.low.low, 0}};
    zeros += 64;
  }
  // Zero bits are skipped because back would then be 64, an undefined shift.
  if (const int bits = std::countl_zero(v.high.high); bits != 0) {
    const int back = 64 - bits;
    v = {UInt128{v.high.high << bits | v.high.low >> back, v.high.low << bits | v.low.high >> back},
         UInt128{v.low.high << bits | v.low.low >> back, v.low.low << bits}};
    zeros += bits;
  }
  // For v = 1 and exponent 0, zeros is 192 + 63 = 255, which leaves 0.
  exponent += 255 - zeros;  // of the leading bit
  // Taken before the subnormal shift, which can push these bits out of v.
  bool below = v.low != UInt128{};
  if (exponent < kMinNormalExponent) {  // the subnormals' grid is coarser
    const int coarser = kMinNormalExponent - exponent;
    v = ShiftedRight(v, coarser < 255 ? coarser : 255);
    below = below || v.low != UInt128{};
    exponent = kMinNormalExponent - 1;  // biased 0
  }
  std::uint64_t significand = v.high.high;
  const std::uint64_t rest = v.high.low;
  if (rest > kTopBit || (rest == kTopBit && (below || (significand & 1) != 0))) {
    // All ones wraps to 0, standing for 2^64: halved, with the exponent raised.
    if (++significand == 0) {
      significand = kTopBit;
      ++exponent;
    } else if (significand == kTopBit && exponent < kMinNormalExponent) {
      ++exponent;  // a subnormal rounded up to the least normal value
    }
  }
  if (exponent > kMaxExponent) exponent = Extended80Bits::kMaxBiasedExponent - kExponentBias;
  return {significand, static_cast<std::uint16_t>((negative ? Extended80Bits::kSignMask : 0) |
                                                  (exponent + kExponentBias))};
}

UInt128 Series(UInt128 u, std::uint64_t negative, const UInt128* head, int head_count,
               const std::uint64_t* tail, int tail_count, int tail_shift) {
  // One loop for each sign, so that no level pays for applying it.
  std::uint64_t low = tail[tail_count - 1];
  if (negative != 0) {
    for (int n = tail_count - 2; n >= 0; --n) low = tail[n] - Multiply64(u.high, low).high;
  } else {
    for (int n = tail_count - 2; n >= 0; --n) low = tail[n] + Multiply64(u.high, low).high;
  }
  // Q128 times Q(64 + tail_shift), over 2^65, is Q(127 + tail_shift); the shift brings it to the
  // head's Q127.
  UInt128 sum = head[head_count - 1] + WithSign(MultiplyHigh(u, low) >> tail_shift, negative);
  if (negative != 0) {
    // Subtracting at each level alternates the signs: c0 - u(c1 - u c2) = c0 - c1 u + c2 u^2.
    for (int n = head_count - 2; n >= 0; --n) sum = head[n] - MultiplyHigh(u, sum);
  } else {
    for (int n = head_count - 2; n >= 0; --n) sum = head[n] + MultiplyHigh(u, sum);
  }
  return sum;
}

}  // namespace solver::fixed_point
