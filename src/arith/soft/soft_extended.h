// SoftExtended: the 80-bit format as a value type computed in software, bit for bit the
// x87's under the program's settings, for processors without it.
//
// Its operators are written like those of a built-in floating-point type, so that an
// expression reads the same on either arithmetic. An operation that faults (invalid
// operation, division by zero, overflow) raises the run-time error itself:
// each checked operation below is a call of its own, never inlined, and locates the error at
// its return point in the routine that performed it, in that routine's frame, where the x87
// would have trapped. The operators are always inlined into the routine, so that the call
// is the routine's own.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "arith/formats.h"
#include "arith/soft/soft_core.h"
#include "arith/soft/soft_fault.h"

namespace arith::soft {

// The checked operations.

[[gnu::noinline]] constexpr SoftBits Add(SoftBits a, SoftBits b) {
  const Outcome r = QuickAddOrSubtract(a, b, false);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr SoftBits Subtract(SoftBits a, SoftBits b) {
  const Outcome r = QuickAddOrSubtract(a, b, true);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr SoftBits CheckedMultiply(SoftBits a, SoftBits b) {
  const Outcome r = QuickMultiply(a, b);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr SoftBits CheckedDivide(SoftBits a, SoftBits b) {
  const Outcome r = QuickDivide(a, b);
  RaiseOnFault(r.flags);
  return r.value;
}

// The relational operators' comparison: any NaN operand is invalid.
[[gnu::noinline]] constexpr Ordering CompareOrdered(SoftBits a, SoftBits b) {
  const ValueOutcome<Ordering> r = QuickCompare(a, b, true);
  RaiseOnFault(r.flags);
  return r.value;
}

// Equality's comparison: only a signaling NaN operand is invalid.
[[gnu::noinline]] constexpr Ordering CompareQuiet(SoftBits a, SoftBits b) {
  const ValueOutcome<Ordering> r = QuickCompare(a, b, false);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr SoftBits Widen(double d) {
  const Outcome r = FromDouble(d);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr double Store(SoftBits x) {
  const ValueOutcome<double> r = ToDouble(x);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr std::int64_t Truncate32(SoftBits x) {
  const ValueOutcome<std::int64_t> r = TruncateToInteger(x, 32);
  RaiseOnFault(r.flags);
  return r.value;
}

[[gnu::noinline]] constexpr std::int64_t Truncate64(SoftBits x) {
  const ValueOutcome<std::int64_t> r = TruncateToInteger(x, 64);
  RaiseOnFault(r.flags);
  return r.value;
}

// A long double constant of the source, rounded once to the 80-bit format: exact where
// long double is the x87 format; from binary128 (113-bit significand) or binary64 otherwise.
static_assert(std::numeric_limits<long double>::digits == 64 ||
                  std::numeric_limits<long double>::digits == 113 ||
                  std::numeric_limits<long double>::digits == 53,
              "long double of an unknown format");
// A template, so that only the branch of the target's format is instantiated.
template <typename LongDouble = long double>
constexpr SoftBits FromLongDouble(LongDouble v) {
  constexpr int kDigits = std::numeric_limits<LongDouble>::digits;
  if constexpr (kDigits == 64) {
    const Extended80Bits bits = LongDoubleBits(v);
    return {bits.significand, bits.sign_exponent};
  } else if constexpr (kDigits == 113) {
    struct Layout {
      std::uint64_t low;
      std::uint64_t high;
    };
    static_assert(std::endian::native == std::endian::little);
    const Layout layout = std::bit_cast<Layout>(v);
    return FromBinary128(layout.high, layout.low).value;
  } else {
    return FromDouble(static_cast<double>(v)).value;
  }
}

}  // namespace arith::soft

namespace arith {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;
  constexpr SoftExtended(int v) : bits_(soft::FromInt64(v)) {}
  constexpr SoftExtended(long v) : bits_(soft::FromInt64(v)) {}
  constexpr SoftExtended(long long v) : bits_(soft::FromInt64(v)) {}
  constexpr SoftExtended(unsigned v) : bits_(soft::FromInteger(false, v)) {}
  constexpr SoftExtended(unsigned long v) : bits_(soft::FromInteger(false, v)) {}
  constexpr SoftExtended(unsigned long long v) : bits_(soft::FromInteger(false, v)) {}
  [[gnu::always_inline]] constexpr SoftExtended(double d) : bits_(soft::Widen(d)) {}
  // A long double, above all a literal of the source: rounded once to the format (exact
  // where long double is the x87 format).
  constexpr SoftExtended(long double v) : bits_(soft::FromLongDouble(v)) {}

  // A read of a volatile value (a template, so that copying stays trivial).
  template <typename V>
  requires std::is_same_v<V, volatile SoftExtended> SoftExtended(V& v)
      : bits_{v.bits_.significand, v.bits_.sign_exponent} {}

  static constexpr SoftExtended FromBits(soft::SoftBits bits) {
    SoftExtended x;
    x.bits_ = bits;
    return x;
  }
  constexpr soft::SoftBits Bits() const { return bits_; }

  // Truncating conversions, as static_cast from a floating-point type: out of range is an
  // invalid operation.
  [[gnu::always_inline]] constexpr explicit operator int() const {
    return static_cast<int>(soft::Truncate32(bits_));
  }
  [[gnu::always_inline]] constexpr explicit operator long() const {
    return static_cast<long>(soft::Truncate64(bits_));
  }
  [[gnu::always_inline]] constexpr explicit operator long long() const {
    return soft::Truncate64(bits_);
  }
  // The store to binary64: a value beyond its range overflows.
  [[gnu::always_inline]] constexpr explicit operator double() const { return soft::Store(bits_); }

  // The change of sign and the magnitude never fault, whatever the operand.
  constexpr SoftExtended operator-() const {
    return FromBits({bits_.significand, static_cast<std::uint16_t>(bits_.sign_exponent ^ 0x8000)});
  }
  constexpr SoftExtended operator+() const { return *this; }
  friend constexpr SoftExtended Abs(SoftExtended x) {
    return FromBits(
        {x.bits_.significand, static_cast<std::uint16_t>(x.bits_.sign_exponent & 0x7FFF)});
  }

  [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return FromBits(soft::Add(a.bits_, b.bits_));
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return FromBits(soft::Subtract(a.bits_, b.bits_));
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return FromBits(soft::CheckedMultiply(a.bits_, b.bits_));
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return FromBits(soft::CheckedDivide(a.bits_, b.bits_));
  }
  [[gnu::always_inline]] constexpr SoftExtended& operator+=(SoftExtended b) {
    bits_ = soft::Add(bits_, b.bits_);
    return *this;
  }
  [[gnu::always_inline]] constexpr SoftExtended& operator-=(SoftExtended b) {
    bits_ = soft::Subtract(bits_, b.bits_);
    return *this;
  }
  [[gnu::always_inline]] constexpr SoftExtended& operator*=(SoftExtended b) {
    bits_ = soft::CheckedMultiply(bits_, b.bits_);
    return *this;
  }
  [[gnu::always_inline]] constexpr SoftExtended& operator/=(SoftExtended b) {
    bits_ = soft::CheckedDivide(bits_, b.bits_);
    return *this;
  }

  [[gnu::always_inline]] friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    return soft::CompareOrdered(a.bits_, b.bits_) == soft::Ordering::kLess;
  }
  [[gnu::always_inline]] friend constexpr bool operator>(SoftExtended a, SoftExtended b) {
    return soft::CompareOrdered(a.bits_, b.bits_) == soft::Ordering::kGreater;
  }
  [[gnu::always_inline]] friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    const soft::Ordering o = soft::CompareOrdered(a.bits_, b.bits_);
    return o == soft::Ordering::kLess || o == soft::Ordering::kEqual;
  }
  [[gnu::always_inline]] friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    const soft::Ordering o = soft::CompareOrdered(a.bits_, b.bits_);
    return o == soft::Ordering::kGreater || o == soft::Ordering::kEqual;
  }
  [[gnu::always_inline]] friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return soft::CompareQuiet(a.bits_, b.bits_) == soft::Ordering::kEqual;
  }
  [[gnu::always_inline]] friend constexpr bool operator!=(SoftExtended a, SoftExtended b) {
    return soft::CompareQuiet(a.bits_, b.bits_) != soft::Ordering::kEqual;
  }

 private:
  soft::SoftBits bits_;
};

// Rounds to binary64 as the x87 store does; a result beyond binary64's range overflows.
[[gnu::always_inline]] constexpr double StoreDouble(SoftExtended x) {
  return soft::Store(x.Bits());
}

}  // namespace arith

// The format's limits, as for a built-in floating-point type.
template <>
class std::numeric_limits<arith::SoftExtended> {
  using T = arith::SoftExtended;
  static constexpr T Of(std::uint16_t sign_exponent, std::uint64_t significand) {
    return T::FromBits({significand, sign_exponent});
  }

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr bool is_iec559 = false;  // the explicit integer bit
  static constexpr bool is_bounded = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent10 = 4932;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr T min() noexcept { return Of(0x0001, arith::soft::kIntegerBit); }
  static constexpr T max() noexcept { return Of(0x7FFE, ~std::uint64_t{0}); }
  static constexpr T lowest() noexcept { return Of(0xFFFE, ~std::uint64_t{0}); }
  static constexpr T epsilon() noexcept { return Of(0x3FC0, arith::soft::kIntegerBit); }
  static constexpr T round_error() noexcept { return Of(0x3FFE, arith::soft::kIntegerBit); }
  static constexpr T infinity() noexcept { return Of(0x7FFF, arith::soft::kIntegerBit); }
  static constexpr T quiet_NaN() noexcept {
    return Of(0x7FFF, arith::soft::kIntegerBit | arith::soft::kQuietBit);
  }
  static constexpr T signaling_NaN() noexcept { return Of(0x7FFF, arith::soft::kIntegerBit | 1); }
  static constexpr T denorm_min() noexcept { return Of(0x0000, 1); }
};

// The program's interface to its 80-bit arithmetic (see real.h), on the software type.
#if defined(NEWTON_SOFT_EXTENDED)

using Extended = arith::SoftExtended;

namespace arith {

constexpr Extended80Bits ExtendedBits(Extended x) {
  return {x.Bits().significand, static_cast<std::uint16_t>(x.Bits().sign_exponent)};
}
constexpr Extended ExtendedFromBits(Extended80Bits bits) {
  return Extended::FromBits({bits.significand, bits.sign_exponent});
}

}  // namespace arith

constexpr Extended Magnitude(Extended x) {
  return Abs(x);
}

// An overflow of the store raises its error inside the call, at its return point.
[[gnu::always_inline]] inline double StoreReal(Extended v) {
  return arith::StoreDouble(v);
}

// Every software operation raises its fault before it returns: nothing is ever pending.
inline void AwaitFloatingPoint() {}
constexpr Extended Settled(Extended v) {
  return v;
}

#endif
