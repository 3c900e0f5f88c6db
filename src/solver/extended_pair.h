// Arithmetic on pairs of 80-bit values: an unevaluated sum hi + lo carries about 128
// significant bits, enough for the exponential and the logarithm to round their 64-bit
// results correctly.
//
// The x87 has no fused multiply-add, so exact products come from Dekker's splitting of
// each factor into two 32-bit halves. Every operation here relies on each x87 operation
// rounding once to a 64-bit significand, to nearest (the program's settings and the
// processor's default). Splitting multiplies by 2^32 + 1: the values split here stay far
// below the range where that would overflow.
#pragma once

#include "real.h"

namespace solver {

// hi + lo with |lo| <= half an ulp of hi.
struct ExtendedPair {
  Extended hi;
  Extended lo;
};

// The exact sum when |a| >= |b| (or a = 0).
inline ExtendedPair FastTwoSum(Extended a, Extended b) {
#if defined(NEWTON_SOFT_EXTENDED)
  // The software arithmetic forms the same exact pair in one step, where it applies.
  if (const auto exact = arith::soft::ExactOrderedSum(a.Bits(), b.Bits()); exact.decided)
    return {Extended::FromBits(exact.hi), Extended::FromBits(exact.lo)};
#endif
  const Extended sum = a + b;
  return {sum, b - (sum - a)};
}

// The exact sum of two values as a pair, for any magnitudes.
inline ExtendedPair TwoSum(Extended a, Extended b) {
#if defined(NEWTON_SOFT_EXTENDED)
  // The software arithmetic tells the larger magnitude from the bits, without an operation:
  // then the shorter form gives the same exact pair.
  switch (arith::soft::OrderOfMagnitudes(a.Bits(), b.Bits())) {
    case arith::soft::MagnitudeOrder::kFirstLarger:
      return FastTwoSum(a, b);
    case arith::soft::MagnitudeOrder::kSecondLarger:
      return FastTwoSum(b, a);
    case arith::soft::MagnitudeOrder::kUndecided:
      break;
  }
#endif
  const Extended sum = a + b;
  const Extended b_part = sum - a;
  const Extended error = (a - (sum - b_part)) + (b - b_part);
  return {sum, error};
}

// The exact product of two values as a pair, barring underflow.
inline ExtendedPair TwoProduct(Extended a, Extended b) {
#if defined(NEWTON_SOFT_EXTENDED)
  // The software arithmetic forms the same exact pair in one step, where it applies.
  if (const auto exact = arith::soft::ExactProduct(a.Bits(), b.Bits()); exact.decided)
    return {Extended::FromBits(exact.hi), Extended::FromBits(exact.lo)};
#endif
  constexpr Extended kSplitter = 0x1p32L + 1.0L;
  const auto split = [&](Extended v, Extended& high, Extended& low) {
    const Extended t = kSplitter * v;
    high = t - (t - v);
    low = v - high;
  };
  Extended a_high, a_low, b_high, b_low;
  split(a, a_high, a_low);
  split(b, b_high, b_low);
  const Extended product = a * b;
  const Extended error =
      (((a_high * b_high - product) + a_high * b_low) + a_low * b_high) + a_low * b_low;
  return {product, error};
}

inline ExtendedPair Add(ExtendedPair a, ExtendedPair b) {
  ExtendedPair sum = TwoSum(a.hi, b.hi);
  const ExtendedPair tails = TwoSum(a.lo, b.lo);
  sum = FastTwoSum(sum.hi, sum.lo + tails.hi);
  return FastTwoSum(sum.hi, sum.lo + tails.lo);
}

inline ExtendedPair Multiply(ExtendedPair a, ExtendedPair b) {
  const ExtendedPair product = TwoProduct(a.hi, b.hi);
  return FastTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

// a / b for a single value a.
inline ExtendedPair Divide(Extended a, ExtendedPair b) {
  const Extended quotient = a / b.hi;
  const ExtendedPair back = TwoProduct(quotient, b.hi);
  // a - back.hi is exact: the two are within an ulp of each other.
  const Extended remainder = ((a - back.hi) - back.lo) - quotient * b.lo;
  return FastTwoSum(quotient, remainder / b.hi);
}

}  // namespace solver
