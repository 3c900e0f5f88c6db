// The 80-bit format's arithmetic in integers, as the x87 does it under the program's settings:
// 64-bit significand, round to nearest with ties to even, denormal operands and underflow
// masked (gradual underflow), invalid operation, division by zero and overflow reported.
//
// Every operation here is pure and constexpr: it returns its result together with the fault
// it would raise (0 for none). The checked operations of soft_extended.h raise the fault; the
// differential tests compare these outcomes with the x87 directly.
#pragma once

#include <bit>
#include <cstdint>

#include "arith/soft/soft_bits.h"
#include "arith/wide_integer.h"
#include "failure/fault_kinds.h"

namespace arith::soft {

// Run-time error numbers of the floating-point faults, as the fault table maps the x87's.
inline constexpr std::uint16_t kNoFault = 0;
inline constexpr std::uint16_t kFaultDivisionByZero =
    failure::MapFault(failure::FaultKind::kFloatDivideByZero).number;
inline constexpr std::uint16_t kFaultOverflow =
    failure::MapFault(failure::FaultKind::kFloatOverflow).number;
inline constexpr std::uint16_t kFaultInvalid =
    failure::MapFault(failure::FaultKind::kFloatInvalidOperation).number;

struct Outcome {
  SoftBits value;
  std::uint16_t fault;
};

template <typename T>
struct ValueOutcome {
  T value;
  std::uint16_t fault;
};

enum class Ordering { kLess, kEqual, kGreater, kUnordered };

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

// (high:low) >>= n, with every bit shifted out folded into the lowest bit.
[[gnu::always_inline]] constexpr void ShiftRightSticky(std::uint64_t& high, std::uint64_t& low,
                                                       int n) {
  if (n <= 0) return;
  if (n < 64) {
    const std::uint64_t sticky = (low << (64 - n)) != 0 ? 1 : 0;
    low = (low >> n) | (high << (64 - n)) | sticky;
    high >>= n;
  } else if (n == 64) {
    low = high | (low != 0 ? 1 : 0);
    high = 0;
  } else if (n < 128) {
    const std::uint64_t sticky = (low != 0 || (high << (128 - n)) != 0) ? 1 : 0;
    low = (high >> (n - 64)) | sticky;
    high = 0;
  } else {
    low = (high | low) != 0 ? 1 : 0;
    high = 0;
  }
}

// Rounds to nearest, ties to even, on `rest` (the bits below the kept ones, top bit = half).
[[gnu::always_inline]] constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t rest) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  return rest > kHalf || (rest == kHalf && (kept & 1) != 0);
}

// The value (significand + rest·2^-64)·2^(exponent - 63), significand normalized, rounded
// once to the format: onto the grid of the denormals below the smallest normal exponent.
[[gnu::always_inline]] constexpr Outcome RoundAndPack(bool negative, int exponent,
                                                      std::uint64_t significand,
                                                      std::uint64_t rest) {
  int field = exponent + kExponentBias;
  if (field < 1) {
    ShiftRightSticky(significand, rest, 1 - field);
    if (RoundsUp(significand, rest)) ++significand;
    // Rounding up to the integer bit makes the smallest normal.
    field = (significand & kIntegerBit) != 0 ? 1 : 0;
    return {SoftBits::Make(negative, field, significand), kNoFault};
  }
  if (RoundsUp(significand, rest)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++field;
    }
  }
  if (field >= kMaxExponentField) return {SoftBits::Infinity(negative), kFaultOverflow};
  return {SoftBits::Make(negative, field, significand), kNoFault};
}

[[gnu::always_inline]] constexpr Outcome Exact(Unpacked u) {
  return RoundAndPack(u.negative, u.exponent, u.significand, 0);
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
    out = {SoftBits::Indefinite(), kFaultInvalid};
    return true;
  }
  if (a_kind == Kind::kQuietNaN || b_kind == Kind::kQuietNaN) {
    out = {PropagatedNaN(a, a_kind, b, b_kind), kNoFault};
    return true;
  }
  return false;
}

// (high:low) / divisor for high < divisor and divisor's top bit set: the 64-bit quotient
// and the remainder, by long division in 32-bit digits.
[[gnu::always_inline]] constexpr std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low,
                                                          std::uint64_t divisor,
                                                          std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t d_high = divisor >> 32, d_low = divisor & 0xFFFFFFFFu;
  const std::uint64_t n_high = low >> 32, n_low = low & 0xFFFFFFFFu;
  // Each quotient digit: estimated from the top digits, corrected at most twice.
  const auto digit = [&](std::uint64_t top, std::uint64_t next) {
    std::uint64_t q = top / d_high;
    std::uint64_t r = top - q * d_high;
    while (q >= kBase || q * d_low > ((r << 32) | next)) {
      --q;
      r += d_high;
      if (r >= kBase) break;
    }
    return q;
  };
  const std::uint64_t q_high = digit(high, n_high);
  const std::uint64_t partial = (high << 32) + n_high - q_high * divisor;  // < divisor
  const std::uint64_t q_low = digit(partial, n_low);
  remainder = (partial << 32) + n_low - q_low * divisor;
  return (q_high << 32) | q_low;
}

}  // namespace detail

// a + b, or a - b when `subtract`.
namespace detail {

// x + y for finite nonzero operands.
[[gnu::always_inline]] constexpr Outcome AddUnpacked(Unpacked x, Unpacked y) {
  // x: the larger magnitude.
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) {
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
      low = (low >> 1) | (high << 63) | (low & 1);
      high = (high >> 1) | kIntegerBit;
      ++exponent;
    }
  } else {
    const std::uint64_t borrow = low < y_low ? 1 : 0;
    low -= y_low;
    high -= y_high + borrow;
    if (high == 0 && low == 0) return {SoftBits::Zero(false), kNoFault};
    if (high == 0) {
      high = low;
      low = 0;
      exponent -= 64;
    }
    const int shift = std::countl_zero(high);
    if (shift > 0) {
      high = (high << shift) | (low >> (64 - shift));
      low <<= shift;
      exponent -= shift;
    }
  }
  return RoundAndPack(x.negative, exponent, high, low);
}

}  // namespace detail

[[gnu::always_inline]] constexpr Outcome AddOrSubtract(SoftBits a, SoftBits b, bool subtract) {
  using namespace detail;
  if (BothNormal(a, b)) [[likely]] {
    Unpacked y = UnpackNormal(b);
    y.negative = y.negative != subtract;
    return AddUnpacked(UnpackNormal(a), y);
  }
  const Kind a_kind = KindOf(a), b_kind = KindOf(b);
  Outcome out{};
  if (NaNOutcome(a, a_kind, b, b_kind, out)) return out;
  const bool b_negative = b.Negative() != subtract;
  if (a_kind == Kind::kInfinity || b_kind == Kind::kInfinity) {
    if (a_kind == Kind::kInfinity && b_kind == Kind::kInfinity && a.Negative() != b_negative)
      return {SoftBits::Indefinite(), kFaultInvalid};
    return {a_kind == Kind::kInfinity ? a : SoftBits::Infinity(b_negative), kNoFault};
  }
  if (b_kind == Kind::kZero) {
    if (a_kind == Kind::kZero) return {SoftBits::Zero(a.Negative() && b_negative), kNoFault};
    return Exact(Unpack(a));
  }
  if (a_kind == Kind::kZero) {
    Unpacked u = Unpack(b);
    u.negative = b_negative;
    return Exact(u);
  }

  Unpacked y = Unpack(b);
  y.negative = b_negative;
  return AddUnpacked(Unpack(a), y);
}

namespace detail {

// x·y for finite nonzero operands.
[[gnu::always_inline]] constexpr Outcome MultiplyUnpacked(Unpacked x, Unpacked y) {
  const UInt128 product = Multiply64(x.significand, y.significand);
  std::uint64_t high = product.high, low = product.low;
  int exponent = x.exponent + y.exponent + 1;
  if ((high & kIntegerBit) == 0) {
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --exponent;
  }
  return RoundAndPack(x.negative != y.negative, exponent, high, low);
}

}  // namespace detail

[[gnu::always_inline]] constexpr Outcome Multiply(SoftBits a, SoftBits b) {
  using namespace detail;
  if (BothNormal(a, b)) [[likely]]
    return MultiplyUnpacked(UnpackNormal(a), UnpackNormal(b));
  const Kind a_kind = KindOf(a), b_kind = KindOf(b);
  Outcome out{};
  if (NaNOutcome(a, a_kind, b, b_kind, out)) return out;
  const bool negative = a.Negative() != b.Negative();
  if (a_kind == Kind::kInfinity || b_kind == Kind::kInfinity) {
    if (a_kind == Kind::kZero || b_kind == Kind::kZero)
      return {SoftBits::Indefinite(), kFaultInvalid};
    return {SoftBits::Infinity(negative), kNoFault};
  }
  if (a_kind == Kind::kZero || b_kind == Kind::kZero) return {SoftBits::Zero(negative), kNoFault};
  return MultiplyUnpacked(Unpack(a), Unpack(b));
}

namespace detail {

// x / y for finite nonzero operands.
[[gnu::always_inline]] constexpr Outcome DivideUnpacked(Unpacked x, Unpacked y) {
  // The dividend scaled so that the quotient has exactly 64 bits.
  std::uint64_t high = x.significand, low = 0;
  int exponent = x.exponent - y.exponent - 1;
  if (x.significand >= y.significand) {
    low = high << 63;
    high >>= 1;
    ++exponent;
  }
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = DivideWide(high, low, y.significand, remainder);
  // The remainder fixes the rounding: below, at or above half of the last place.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  std::uint64_t rest = 0;
  if (remainder != 0) {
    const bool above_half = remainder >= kHalf || 2 * remainder > y.significand;
    if (!above_half && 2 * remainder == y.significand) {
      rest = kHalf;
    } else {
      rest = above_half ? kHalf + 1 : 1;
    }
  }
  return RoundAndPack(x.negative != y.negative, exponent, quotient, rest);
}

}  // namespace detail

[[gnu::always_inline]] constexpr Outcome Divide(SoftBits a, SoftBits b) {
  using namespace detail;
  if (BothNormal(a, b)) [[likely]]
    return DivideUnpacked(UnpackNormal(a), UnpackNormal(b));
  const Kind a_kind = KindOf(a), b_kind = KindOf(b);
  Outcome out{};
  if (NaNOutcome(a, a_kind, b, b_kind, out)) return out;
  const bool negative = a.Negative() != b.Negative();
  if (a_kind == Kind::kInfinity) {
    if (b_kind == Kind::kInfinity) return {SoftBits::Indefinite(), kFaultInvalid};
    return {SoftBits::Infinity(negative), kNoFault};
  }
  if (b_kind == Kind::kInfinity) return {SoftBits::Zero(negative), kNoFault};
  if (b_kind == Kind::kZero) {
    if (a_kind == Kind::kZero) return {SoftBits::Indefinite(), kFaultInvalid};
    return {SoftBits::Infinity(negative), kFaultDivisionByZero};
  }
  if (a_kind == Kind::kZero) return {SoftBits::Zero(negative), kNoFault};
  return DivideUnpacked(Unpack(a), Unpack(b));
}

// Compares a with b. `signaling`: any NaN is an invalid operand (the relational operators);
// otherwise only a signaling one is (equality).
[[gnu::always_inline]] constexpr ValueOutcome<Ordering> Compare(SoftBits a, SoftBits b,
                                                                bool signaling) {
  using namespace detail;
  if (BothNormal(a, b)) [[likely]] {
    // Normal magnitudes order as their exponent fields, then their significands.
    if (a.Negative() != b.Negative())
      return {a.Negative() ? Ordering::kLess : Ordering::kGreater, kNoFault};
    const int a_field = a.ExponentField(), b_field = b.ExponentField();
    Ordering magnitude = Ordering::kEqual;
    if (a_field != b_field) {
      magnitude = a_field < b_field ? Ordering::kLess : Ordering::kGreater;
    } else if (a.significand != b.significand) {
      magnitude = a.significand < b.significand ? Ordering::kLess : Ordering::kGreater;
    }
    if (a.Negative() && magnitude != Ordering::kEqual)
      magnitude = magnitude == Ordering::kLess ? Ordering::kGreater : Ordering::kLess;
    return {magnitude, kNoFault};
  }
  const Kind a_kind = KindOf(a), b_kind = KindOf(b);
  if (a_kind == Kind::kUnsupported || b_kind == Kind::kUnsupported ||
      a_kind == Kind::kSignalingNaN || b_kind == Kind::kSignalingNaN)
    return {Ordering::kUnordered, kFaultInvalid};
  if (a_kind == Kind::kQuietNaN || b_kind == Kind::kQuietNaN)
    return {Ordering::kUnordered, signaling ? kFaultInvalid : kNoFault};
  if (a_kind == Kind::kZero && b_kind == Kind::kZero) return {Ordering::kEqual, kNoFault};
  // A key that orders the magnitudes: infinity above every finite value, zero below.
  const auto key = [](SoftBits x, Kind kind, int& exponent, std::uint64_t& significand) {
    if (kind == Kind::kZero) {
      exponent = -1000000;
      significand = 0;
    } else if (kind == Kind::kInfinity) {
      exponent = 1000000;
      significand = 0;
    } else {
      const Unpacked u = Unpack(x);
      exponent = u.exponent;
      significand = u.significand;
    }
  };
  int a_exponent = 0, b_exponent = 0;
  std::uint64_t a_significand = 0, b_significand = 0;
  key(a, a_kind, a_exponent, a_significand);
  key(b, b_kind, b_exponent, b_significand);
  const bool a_negative = a_kind != Kind::kZero && a.Negative();
  const bool b_negative = b_kind != Kind::kZero && b.Negative();
  if (a_negative != b_negative)
    return {a_negative ? Ordering::kLess : Ordering::kGreater, kNoFault};
  Ordering magnitude = Ordering::kEqual;
  if (a_exponent != b_exponent) {
    magnitude = a_exponent < b_exponent ? Ordering::kLess : Ordering::kGreater;
  } else if (a_significand != b_significand) {
    magnitude = a_significand < b_significand ? Ordering::kLess : Ordering::kGreater;
  }
  if (a_negative && magnitude != Ordering::kEqual)
    magnitude = magnitude == Ordering::kLess ? Ordering::kGreater : Ordering::kLess;
  return {magnitude, kNoFault};
}

// The exact value of a binary64 (a signaling NaN is an invalid operand).
[[gnu::always_inline]] constexpr Outcome FromDouble(double d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0x7FF) {
    if (fraction == 0) return {SoftBits::Infinity(negative), kNoFault};
    const SoftBits nan = SoftBits::Make(negative, kMaxExponentField, kIntegerBit | fraction << 11);
    if ((fraction >> 51) == 0)  // signaling: delivered quiet when the fault is masked
      return {SoftBits::Make(negative, kMaxExponentField, nan.significand | kQuietBit),
              kFaultInvalid};
    return {nan, kNoFault};
  }
  if (field == 0) {
    if (fraction == 0) return {SoftBits::Zero(negative), kNoFault};
    const int shift = std::countl_zero(fraction);
    return detail::Exact({negative, -1011 - shift, fraction << shift});
  }
  return {SoftBits::Make(negative, field - 1023 + kExponentBias, kIntegerBit | fraction << 11),
          kNoFault};
}

// A binary128 value (its two 64-bit halves) rounded once to the format.
[[gnu::always_inline]] constexpr Outcome FromBinary128(std::uint64_t high, std::uint64_t low) {
  const bool negative = (high >> 63) != 0;
  const int field = static_cast<int>(high >> 48) & 0x7FFF;
  std::uint64_t top = high & 0x0000FFFFFFFFFFFFu;
  if (field == 0x7FFF) {
    if (top == 0 && low == 0) return {SoftBits::Infinity(negative), kNoFault};
    if ((top >> 47) == 0) return {SoftBits::Indefinite(), kFaultInvalid};
    return {SoftBits::Make(negative, kMaxExponentField, kIntegerBit | top << 15 | low >> 49),
            kNoFault};
  }
  if (field == 0 && top == 0 && low == 0) return {SoftBits::Zero(negative), kNoFault};
  if (field != 0) top |= std::uint64_t{1} << 48;
  // (top:low)·2^(exponent - 112), normalized to the top bit of 128.
  int exponent = (field == 0 ? 1 : field) - kExponentBias + 15;
  if (top == 0) {
    top = low;
    low = 0;
    exponent -= 64;
  }
  const int shift = std::countl_zero(top);
  if (shift > 0) {
    top = (top << shift) | (low >> (64 - shift));
    low <<= shift;
  }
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
      return {std::bit_cast<double>(0xFFF8000000000000u), kFaultInvalid};
    case Kind::kQuietNaN:
      return {std::bit_cast<double>(sign | 0x7FF0000000000000u |
                                    ((x.significand >> 11) & 0x000FFFFFFFFFFFFFu)),
              kNoFault};
    case Kind::kInfinity:
      return {std::bit_cast<double>(sign | 0x7FF0000000000000u), kNoFault};
    case Kind::kZero:
      return {std::bit_cast<double>(sign), kNoFault};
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
    return {std::bit_cast<double>(sign | 0x7FF0000000000000u), kFaultOverflow};
  return {std::bit_cast<double>(sign | magnitude), kNoFault};
}

// The conversion to an integer of `bits` bits (32 or 64), truncating towards zero. A NaN,
// an infinity or a value out of the integer's range is an invalid operation.
[[gnu::always_inline]] constexpr ValueOutcome<std::int64_t> TruncateToInteger(SoftBits x,
                                                                              int bits) {
  using namespace detail;
  const Kind kind = KindOf(x);
  const std::int64_t kIndefinite = bits == 64 ? INT64_MIN : INT32_MIN;
  if (kind == Kind::kZero) return {0, kNoFault};
  if (kind != Kind::kFinite) return {kIndefinite, kFaultInvalid};
  const Unpacked u = Unpack(x);
  if (u.exponent < 0) return {0, kNoFault};
  if (u.exponent >= bits) return {kIndefinite, kFaultInvalid};
  const std::uint64_t magnitude = u.significand >> (63 - u.exponent);
  const std::uint64_t limit = (std::uint64_t{1} << (bits - 1)) - (u.negative ? 0 : 1);
  if (magnitude > limit) return {kIndefinite, kFaultInvalid};
  return {u.negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                     : static_cast<std::int64_t>(magnitude),
          kNoFault};
}

// The entries of the checked operations: the case of two normal operands inline, every
// other case in a call of its own, which keeps the common path short.
namespace detail {

[[gnu::noinline]] constexpr Outcome AddOrSubtractOther(SoftBits a, SoftBits b, bool subtract) {
  return AddOrSubtract(a, b, subtract);
}
[[gnu::noinline]] constexpr Outcome MultiplyOther(SoftBits a, SoftBits b) {
  return Multiply(a, b);
}
[[gnu::noinline]] constexpr Outcome DivideOther(SoftBits a, SoftBits b) {
  return Divide(a, b);
}
[[gnu::noinline]] constexpr ValueOutcome<Ordering> CompareOther(SoftBits a, SoftBits b,
                                                                bool signaling) {
  return Compare(a, b, signaling);
}

}  // namespace detail

[[gnu::always_inline]] constexpr Outcome QuickAddOrSubtract(SoftBits a, SoftBits b, bool subtract) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::AddOrSubtractOther(a, b, subtract);
  return AddOrSubtract(a, b, subtract);
}
[[gnu::always_inline]] constexpr Outcome QuickMultiply(SoftBits a, SoftBits b) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::MultiplyOther(a, b);
  return Multiply(a, b);
}
[[gnu::always_inline]] constexpr Outcome QuickDivide(SoftBits a, SoftBits b) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::DivideOther(a, b);
  return Divide(a, b);
}
[[gnu::always_inline]] constexpr ValueOutcome<Ordering> QuickCompare(SoftBits a, SoftBits b,
                                                                     bool signaling) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::CompareOther(a, b, signaling);
  return Compare(a, b, signaling);
}

}  // namespace arith::soft
