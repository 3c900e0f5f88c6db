// The one rounding of the software 80-bit arithmetic: a wide intermediate value, rounded to
// nearest with ties to even onto the format (gradual underflow below the normal range,
// overflow to infinity above it), and packed.
#pragma once

#include <bit>
#include <cstdint>

#include "arith/soft/soft_bits.h"
#include "arith/soft/soft_operands.h"
#include "arith/soft/soft_outcome.h"

namespace arith::soft {

namespace detail {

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

// Shifts (high:low), not zero, left until its top bit is set; returns the shift (0..127).
[[gnu::always_inline]] constexpr int NormalizeWide(std::uint64_t& high, std::uint64_t& low) {
  int shift = 0;
  if (high == 0) {
    high = low;
    low = 0;
    shift = 64;
  }
  const int rest = std::countl_zero(high);
  if (rest > 0) {
    high = (high << rest) | (low >> (64 - rest));
    low <<= rest;
  }
  return shift + rest;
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
    return {SoftBits::Make(negative, field, significand), kNoFlags};
  }
  if (RoundsUp(significand, rest)) {
    ++significand;
    if (significand == 0) {
      significand = kIntegerBit;
      ++field;
    }
  }
  if (field >= kMaxExponentField) return {SoftBits::Infinity(negative), kFlagOverflow};
  return {SoftBits::Make(negative, field, significand), kNoFlags};
}

[[gnu::always_inline]] constexpr Outcome Exact(Unpacked u) {
  return RoundAndPack(u.negative, u.exponent, u.significand, 0);
}

}  // namespace detail

}  // namespace arith::soft
