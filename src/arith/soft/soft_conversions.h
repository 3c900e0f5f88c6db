// Conversions of the software 80-bit arithmetic: from binary64, binary128 and integers, and
// to binary64 and integers.
#pragma once

#include <bit>
#include <cstdint>

#include "arith/soft/soft_operands.h"
#include "arith/soft/soft_rounding.h"

namespace arith::soft {

// The exact value of a binary64 (a signaling NaN is an invalid operand).
[[gnu::always_inline]] constexpr Outcome FromDouble(double d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    if (fraction == 0) return {SoftBits::Infinity(negative), kNoFlags};
    const SoftBits nan = SoftBits::Make(negative, kMaxExponentField, kIntegerBit | fraction << 11);
    if ((fraction >> 51) == 0)  // signaling: delivered quiet when the fault is masked
      return {SoftBits::Make(negative, kMaxExponentField, nan.significand | kQuietBit),
              kFlagInvalid};
    return {nan, kNoFlags};
  }
  if (field == 0) {
    if (fraction == 0) return {SoftBits::Zero(negative), kNoFlags};
    const int shift = std::countl_zero(fraction);
    return detail::Exact({negative, -1011 - shift, fraction << shift});
  }
  return {SoftBits::Make(negative, field - 1023 + kExponentBias, kIntegerBit | fraction << 11),
          kNoFlags};
}

// A binary128 value (its two 64-bit halves) rounded once to the format.
[[gnu::always_inline]] constexpr Outcome FromBinary128(std::uint64_t high, std::uint64_t low) {
  const bool negative = (high >> 63) != 0;
  const int field = static_cast<int>(high >> 48) & 0x7FFF;
  std::uint64_t top = high & 0x0000FFFFFFFFFFFFu;
  if (field == 0x7FFF) {
    if (top == 0 && low == 0) return {SoftBits::Infinity(negative), kNoFlags};
    if ((top >> 47) == 0) return {SoftBits::Indefinite(), kFlagInvalid};
    return {SoftBits::Make(negative, kMaxExponentField, kIntegerBit | top << 15 | low >> 49),
            kNoFlags};
  }
  if (field == 0 && top == 0 && low == 0) return {SoftBits::Zero(negative), kNoFlags};
  if (field != 0) top |= std::uint64_t{1} << 48;
  // (top:low)·2^(exponent - 112), normalized to the top bit of 128.
  const int exponent = (field == 0 ? 1 : field) - kExponentBias + 15;
  const int shift = detail::NormalizeWide(top, low);
  return detail::RoundAndPack(negative, exponent - shift, top, low);
}

// The exact value of a 64-bit integer given as sign and magnitude.
[[gnu::always_inline]] constexpr SoftBits FromInteger(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return SoftBits::Zero(false);
  const int shift = std::countl_zero(magnitude);
  return detail::Exact({negative, 63 - shift, magnitude << shift}).value;
}

[[gnu::always_inline]] constexpr SoftBits FromInt64(std::int64_t v) {
  const std::uint64_t magnitude =
      v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  return FromInteger(v < 0, magnitude);
}

// The store to binary64: rounded to 53 bits, onto binary64's denormal grid below its
// smallest normal; a result beyond the largest binary64 overflows.
[[gnu::always_inline]] constexpr ValueOutcome<double> ToDouble(SoftBits x) {
  using namespace detail;
  const std::uint64_t sign = x.Negative() ? std::uint64_t{1} << 63 : 0;
  const Kind kind = KindOf(x);
  switch (kind) {
    case Kind::kUnsupported:
    case Kind::kSignalingNaN:
      return {std::bit_cast<double>(0xFFF8000000000000u), kFlagInvalid};
    case Kind::kQuietNaN:
      return {std::bit_cast<double>(sign | 0x7FF0000000000000u |
                                    ((x.significand >> 11) & 0x000FFFFFFFFFFFFFu)),
              kNoFlags};
    case Kind::kInfinity:
      return {std::bit_cast<double>(sign | 0x7FF0000000000000u), kNoFlags};
    case Kind::kZero:
      return {std::bit_cast<double>(sign), kNoFlags};
    case Kind::kFinite:
      break;
  }
  const Unpacked u = Unpack(x);
  const int field = u.exponent + 1023;
  // Keep 53 bits, or fewer for a binary64 denormal; the rest rounds.
  std::uint64_t kept = u.significand, rest = 0;
  ShiftRightSticky(kept, rest, field >= 1 ? 11 : 11 + 1 - field);
  if (RoundsUp(kept, rest)) ++kept;
  // A carry out of the kept bits moves into the exponent field by itself.
  const std::uint64_t magnitude =
      field >= 1 ? (static_cast<std::uint64_t>(field - 1) << 52) + kept : kept;
  if (field > 0x7FF || (magnitude >> 52) >= 0x7FF)
    return {std::bit_cast<double>(sign | 0x7FF0000000000000u), kFlagOverflow};
  return {std::bit_cast<double>(sign | magnitude), kNoFlags};
}

// The conversion to an integer of `bits` bits (32 or 64), truncating towards zero. A NaN,
// an infinity or a value out of the integer's range is an invalid operation.
[[gnu::always_inline]] constexpr ValueOutcome<std::int64_t> TruncateToInteger(SoftBits x,
                                                                              int bits) {
  using namespace detail;
  const Kind kind = KindOf(x);
  const std::int64_t kIndefinite = bits == 64 ? INT64_MIN : INT32_MIN;
  if (kind == Kind::kZero) return {0, kNoFlags};
  if (kind != Kind::kFinite) return {kIndefinite, kFlagInvalid};
  const Unpacked u = Unpack(x);
  if (u.exponent < 0) return {0, kNoFlags};
  if (u.exponent >= bits) return {kIndefinite, kFlagInvalid};
  const std::uint64_t magnitude = u.significand >> (63 - u.exponent);
  const std::uint64_t limit = (std::uint64_t{1} << (bits - 1)) - (u.negative ? 0 : 1);
  if (magnitude > limit) return {kIndefinite, kFlagInvalid};
  return {u.negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                     : static_cast<std::int64_t>(magnitude),
          kNoFlags};
}

}  // namespace arith::soft
