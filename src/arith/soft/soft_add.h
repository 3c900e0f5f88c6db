// Addition and subtraction in the software 80-bit arithmetic.
#pragma once

#include <cstdint>

#include "arith/soft/soft_operands.h"
#include "arith/soft/soft_rounding.h"

namespace arith::soft {

namespace detail {

// x + y for finite nonzero operands.
[[gnu::always_inline]] constexpr Outcome AddUnpacked(Unpacked x, Unpacked y) {
  // x: the larger magnitude.
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
    // The sign moves with the operand, so x.negative is the sign of any nonzero result, and the
    // shift count below cannot be negative.
    const Unpacked t = x;
    x = y;
    y = t;
  }
  std::uint64_t high = x.significand, low = 0;
  std::uint64_t y_high = y.significand, y_low = 0;
  ShiftRightSticky(y_high, y_low, x.exponent - y.exponent);
  int exponent = x.exponent;
  if (x.negative == y.negative) {
    low += y_low;
    const std::uint64_t carry = low < y_low ? 1 : 0;
    const std::uint64_t before = high;
    high += y_high + carry;
    if (high < before || (carry != 0 && high == before)) {  // carried out of 64 bits
      // low takes the bottom bit of high, so it must be updated first; its own lost bit is kept
      // for the rounding. For 1 + 1, high wraps to 0, becomes kIntegerBit, and the exponent goes
      // up by one.
      low = (low >> 1) | (high << 63) | (low & 1);
      high = (high >> 1) | kIntegerBit;
      ++exponent;
    }
  } else {
    // Bits of y below the high word borrow from it: 1 - 2^-64 leaves high = 2^63 - 1 and low =
    // 2^63, which normalizes by one place.
    const std::uint64_t borrow = low < y_low ? 1 : 0;
    low -= y_low;
    high -= y_high + borrow;
    // Exact cancellation gives +0 whatever the signs, and leaves no leading bit to normalize.
    if (high == 0 && low == 0) return {SoftBits::Zero(false), kNoFlags};
    exponent -= NormalizeWide(high, low);
  }
  return RoundAndPack(x.negative, exponent, high, low);
}

}  // namespace detail

// a + b, or a - b when `subtract`.
[[gnu::always_inline]] constexpr Outcome AddOrSubtract(SoftBits a, SoftBits b, bool subtract) {
  using namespace detail;
  if (BothNormal(a, b)) [[likely]] {
    Unpacked y = UnpackNormal(b);
    y.negative = y.negative != subtract;
    return AddUnpacked(UnpackNormal(a), y);
  }
  const Kind a_kind = KindOf(a), b_kind = KindOf(b);
  Outcome out{};
  // NaNs are settled before `subtract` touches the sign of b.
  if (NaNOutcome(a, a_kind, b, b_kind, out)) return out;
  const bool b_negative = b.Negative() != subtract;
  if (a_kind == Kind::kInfinity || b_kind == Kind::kInfinity) {
    // Signs are compared after the flip, so +infinity minus +infinity is invalid.
    if (a_kind == Kind::kInfinity && b_kind == Kind::kInfinity && a.Negative() != b_negative)
      return {SoftBits::Indefinite(), kFlagInvalid};
    return {a_kind == Kind::kInfinity ? a : SoftBits::Infinity(b_negative), kNoFlags};
  }
  if (b_kind == Kind::kZero) {
    // Negative only if both signs are after the flip: -0 - (+0) is -0.
    if (a_kind == Kind::kZero) return {SoftBits::Zero(a.Negative() && b_negative), kNoFlags};
    return Exact(Unpack(a));
  }
  if (a_kind == Kind::kZero) {
    Unpacked u = Unpack(b);
    u.negative = b_negative;
    return Exact(u);
  }

  // Only finite nonzero operands get here, as AddUnpacked requires.
  Unpacked y = Unpack(b);
  y.negative = b_negative;
  return AddUnpacked(Unpack(a), y);
}

}  // namespace arith::soft
