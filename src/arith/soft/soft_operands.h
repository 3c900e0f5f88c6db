// The operands of the software 80-bit arithmetic: their classes, their unpacked form, and the
// rules for invalid and NaN operands that every arithmetic operation shares.
#pragma once

#include <bit>
#include <cstdint>

#include "arith/soft/soft_bits.h"
#include "arith/soft/soft_outcome.h"

namespace arith::soft {

namespace detail {

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignalingNaN, kUnsupported };

[[gnu::always_inline]] constexpr Kind KindOf(SoftBits x) {
  const int field = x.ExponentField();
  const bool integer_bit = (x.significand & kIntegerBit) != 0;
  if (field == 0) return x.significand == 0 ? Kind::kZero : Kind::kFinite;  // (pseudo-)denormal
  if (!integer_bit) return Kind::kUnsupported;  // unnormal, pseudo-infinity, pseudo-NaN
  if (field == kMaxExponentField) {
    if ((x.significand << 1) == 0) return Kind::kInfinity;
    return (x.significand & kQuietBit) != 0 ? Kind::kQuietNaN : Kind::kSignalingNaN;
  }
  return Kind::kFinite;
}

// A finite nonzero value as significand·2^(exponent - 63), the significand's top bit set.
// The exponent is unbounded here: denormals are normalized.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

[[gnu::always_inline]] constexpr Unpacked Unpack(SoftBits x) {
  const int field = x.ExponentField();
  // A (pseudo-)denormal has the weight of the smallest normal exponent.
  int exponent = (field == 0 ? 1 : field) - kExponentBias;
  std::uint64_t significand = x.significand;
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  exponent -= shift;
  return {x.Negative(), exponent, significand};
}

// True when both are normal numbers (the common case, which skips the classification).
[[gnu::always_inline]] constexpr bool BothNormal(SoftBits a, SoftBits b) {
  const auto normal = [](SoftBits x) {
    return static_cast<unsigned>(x.ExponentField() - 1) <
               static_cast<unsigned>(kMaxExponentField - 1) &&
           (x.significand & kIntegerBit) != 0;
  };
  return normal(a) && normal(b);
}

[[gnu::always_inline]] constexpr Unpacked UnpackNormal(SoftBits x) {
  return {x.Negative(), x.ExponentField() - kExponentBias, x.significand};
}

// The quiet NaN an operation with quiet NaN operands delivers: the one with the larger
// significand, the positive one when the significands are equal.
[[gnu::always_inline]] constexpr SoftBits PropagatedNaN(SoftBits a, Kind a_kind, SoftBits b,
                                                        Kind b_kind) {
  if (a_kind != Kind::kQuietNaN) return b;
  if (b_kind != Kind::kQuietNaN) return a;
  if (a.significand != b.significand) return a.significand > b.significand ? a : b;
  return a.Negative() ? b : a;
}

// Invalid operands (unsupported encodings, signaling NaNs) fault; quiet NaNs propagate.
// True when the outcome is decided.
[[gnu::always_inline]] constexpr bool NaNOutcome(SoftBits a, Kind a_kind, SoftBits b, Kind b_kind,
                                                 Outcome& out) {
  if (a_kind == Kind::kUnsupported || b_kind == Kind::kUnsupported ||
      a_kind == Kind::kSignalingNaN || b_kind == Kind::kSignalingNaN) {
    out = {SoftBits::Indefinite(), kFlagInvalid};
    return true;
  }
  if (a_kind == Kind::kQuietNaN || b_kind == Kind::kQuietNaN) {
    out = {PropagatedNaN(a, a_kind, b, b_kind), kNoFlags};
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace arith::soft
