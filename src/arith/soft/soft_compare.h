// Comparison in the software 80-bit arithmetic.
#pragma once

#include <cstdint>

#include "arith/soft/soft_operands.h"
#include "arith/soft/soft_outcome.h"

namespace arith::soft {

// Compares a with b. `signaling`: any NaN is an invalid operand (the relational operators);
// otherwise only a signaling one is (equality).
[[gnu::always_inline]] constexpr ValueOutcome<Ordering> Compare(SoftBits a, SoftBits b,
                                                                bool signaling) {
  using namespace detail;
  // Normal operands exclude zeros and NaNs, so differing signs settle the order here and no flag
  // can arise.
  if (BothNormal(a, b)) [[likely]] {
    // Normal magnitudes order as their exponent fields, then their significands.
    if (a.Negative() != b.Negative())
      return {a.Negative() ? Ordering::kLess : Ordering::kGreater, kNoFlags};
    const int a_field = a.ExponentField(), b_field = b.ExponentField();
    Ordering magnitude = Ordering::kEqual;
    // Both significands have their top bit set, so the larger exponent field wins whatever the
    // significands: 2.0 (field 0x4000) exceeds 1.5 (field 0x3FFF).
    if (a_field != b_field) {
      magnitude = a_field < b_field ? Ordering::kLess : Ordering::kGreater;
    } else if (a.significand != b.significand) {
      magnitude = a.significand < b.significand ? Ordering::kLess : Ordering::kGreater;
    }
    // Among negatives the larger magnitude is the smaller number: -2 against -1 gives kGreater by
    // magnitude, hence kLess.
    if (a.Negative() && magnitude != Ordering::kEqual)
      magnitude = magnitude == Ordering::kLess ? Ordering::kGreater : Ordering::kLess;
    return {magnitude, kNoFlags};
  }
  const Kind a_kind = KindOf(a), b_kind = KindOf(b);
  // Tested before quiet NaNs, so that a quiet NaN paired with a signaling one is still invalid
  // when `signaling` is false.
  if (a_kind == Kind::kUnsupported || b_kind == Kind::kUnsupported ||
      a_kind == Kind::kSignalingNaN || b_kind == Kind::kSignalingNaN)
    return {Ordering::kUnordered, kFlagInvalid};
  if (a_kind == Kind::kQuietNaN || b_kind == Kind::kQuietNaN)
    return {Ordering::kUnordered, signaling ? kFlagInvalid : kNoFlags};
  // The signs are ignored: +0 equals -0.
  if (a_kind == Kind::kZero && b_kind == Kind::kZero) return {Ordering::kEqual, kNoFlags};
  // A key that orders the magnitudes: infinity above every finite value, zero below.
  const auto key = [](SoftBits x, Kind kind, int& exponent, std::uint64_t& significand) {
    if (kind == Kind::kZero) {
      // Unpacked finite exponents run from -16445 to 16383, so plus or minus 1000000 lies outside
      // them all.
      exponent = -1000000;
      significand = 0;
    } else if (kind == Kind::kInfinity) {
      exponent = 1000000;
      significand = 0;
    } else {
      // Unpack normalizes denormals, which makes exponents comparable first. It must not see a
      // zero, whose 64 leading zeros would be an undefined shift.
      const Unpacked u = Unpack(x);
      exponent = u.exponent;
      significand = u.significand;
    }
  };
  int a_exponent = 0, b_exponent = 0;
  std::uint64_t a_significand = 0, b_significand = 0;
  key(a, a_kind, a_exponent, a_significand);
  key(b, b_kind, b_exponent, b_significand);
  // A zero counts as nonnegative: -0 against -5 is decided by the signs alone, as kGreater.
  const bool a_negative = a_kind != Kind::kZero && a.Negative();
  const bool b_negative = b_kind != Kind::kZero && b.Negative();
  if (a_negative != b_negative)
    return {a_negative ? Ordering::kLess : Ordering::kGreater, kNoFlags};
  Ordering magnitude = Ordering::kEqual;
  // Two infinities of the same sign have identical keys and compare equal.
  if (a_exponent != b_exponent) {
    magnitude = a_exponent < b_exponent ? Ordering::kLess : Ordering::kGreater;
  } else if (a_significand != b_significand) {
    magnitude = a_significand < b_significand ? Ordering::kLess : Ordering::kGreater;
  }
  if (a_negative && magnitude != Ordering::kEqual)
    magnitude = magnitude == Ordering::kLess ? Ordering::kGreater : Ordering::kLess;
  return {magnitude, kNoFlags};
}

}  // namespace arith::soft
