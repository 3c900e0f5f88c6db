// The entries of the checked operations: the case of two normal operands inline, every
// other case in a call of its own, which keeps the common path short.
#pragma once

#include "arith/soft/soft_add.h"
#include "arith/soft/soft_compare.h"
#include "arith/soft/soft_divide.h"
#include "arith/soft/soft_multiply.h"

namespace arith::soft {

namespace detail {

[[gnu::noinline]] constexpr Outcome AddOrSubtractOther(SoftBits a, SoftBits b, bool subtract) {
  return AddOrSubtract(a, b, subtract);
}
// Multiply is forced inline, so this wrapper holds a full copy of it; its BothNormal test fails
// again here and control goes on to the classification.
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

// Both paths run the same AddOrSubtract, so the split affects code size and speed but not the
// result.
[[gnu::always_inline]] constexpr Outcome QuickAddOrSubtract(SoftBits a, SoftBits b, bool subtract) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::AddOrSubtractOther(a, b, subtract);
  return AddOrSubtract(a, b, subtract);
}
[[gnu::always_inline]] constexpr Outcome QuickMultiply(SoftBits a, SoftBits b) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::MultiplyOther(a, b);
  // BothNormal is already known to hold, so the compiler can drop the special cases from this
  // inlined copy.
  return Multiply(a, b);
}
// A zero divisor is not normal, so division by zero is always reported through DivideOther. Two
// normal operands can still overflow on the inline path.
[[gnu::always_inline]] constexpr Outcome QuickDivide(SoftBits a, SoftBits b) {
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::DivideOther(a, b);
  return Divide(a, b);
}
[[gnu::always_inline]] constexpr ValueOutcome<Ordering> QuickCompare(SoftBits a, SoftBits b,
                                                                     bool signaling) {
  // NaNs fail this test, so `signaling` matters only in CompareOther; the inline path returns no
  // flags.
  if (!detail::BothNormal(a, b)) [[unlikely]]
    return detail::CompareOther(a, b, signaling);
  return Compare(a, b, signaling);
}

}  // namespace arith::soft
