// Multiplication in the software 80-bit arithmetic.
#pragma once

#include <cstdint>

#include "arith/soft/soft_operands.h"
#include "arith/soft/soft_rounding.h"
#include "arith/wide_integer.h"

namespace arith::soft {

namespace detail {

// x·y for finite nonzero operands.
[[gnu::always_inline]] constexpr Outcome MultiplyUnpacked(Unpacked x, Unpacked y) {
  const UInt128 product = Multiply64(x.significand, y.significand);
  std::uint64_t high = product.high, low = product.low;
  // Two significands with the top bit set multiply to at least 2^126, so the product's top bit is
  // 127 or 126 and one shift is enough. The 1 assumes bit 127: 1.5·1.5 keeps exponent 1 (1.125·2),
  // while 1·1 shifts and returns to 0.
  int exponent = x.exponent + y.exponent + 1;
  if ((high & kIntegerBit) == 0) {
    high = (high << 1) | (low >> 63);
    low <<= 1;
    --exponent;
  }
  // The low half goes along as the rest, so the exact product is rounded once.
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
  // Checked before the zeros, since infinity times zero is invalid rather than zero.
  if (a_kind == Kind::kInfinity || b_kind == Kind::kInfinity) {
    if (a_kind == Kind::kZero || b_kind == Kind::kZero)
      return {SoftBits::Indefinite(), kFlagInvalid};
    return {SoftBits::Infinity(negative), kNoFlags};
  }
  if (a_kind == Kind::kZero || b_kind == Kind::kZero) return {SoftBits::Zero(negative), kNoFlags};
  // Zeros have returned by now, as Unpack requires.
  return MultiplyUnpacked(Unpack(a), Unpack(b));
}

}  // namespace arith::soft
