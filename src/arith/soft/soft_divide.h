// Division in the software 80-bit arithmetic.
#pragma once

#include <cstdint>

#include "arith/soft/soft_operands.h"
#include "arith/soft/soft_rounding.h"

namespace arith::soft {

namespace detail {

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
    if (b_kind == Kind::kInfinity) return {SoftBits::Indefinite(), kFlagInvalid};
    return {SoftBits::Infinity(negative), kNoFlags};
  }
  if (b_kind == Kind::kInfinity) return {SoftBits::Zero(negative), kNoFlags};
  if (b_kind == Kind::kZero) {
    if (a_kind == Kind::kZero) return {SoftBits::Indefinite(), kFlagInvalid};
    return {SoftBits::Infinity(negative), kFlagZeroDivide};
  }
  if (a_kind == Kind::kZero) return {SoftBits::Zero(negative), kNoFlags};
  return DivideUnpacked(Unpack(a), Unpack(b));
}

}  // namespace arith::soft
