// The two number formats of the program, and the one place that picks the arithmetic of
// the 80-bit one.
//
// Real is binary64: every named value of the computation. Extended is the 80-bit format
// (64-bit significand, 15-bit exponent): every right-hand side is evaluated in it, and its
// result is rounded to binary64 only where it is stored into a Real (StoreReal).
//
// The arithmetic is the x87 by default; a build that defines NEWTON_SOFT_EXTENDED takes
// the software one instead. Either provides, beside the type Extended with the operators
// + - * /, comparisons, negation and conversions from and to integers and binary64, all
// usable in constant expressions:
//   arith::ExtendedBits(x), arith::ExtendedFromBits(bits)  the value as Extended80Bits;
//   Magnitude(x)                                           |x|;
//   StoreReal(x)       x rounded to binary64; an overflow faults (205) inside the call;
//   AwaitFloatingPoint()  a fault of the operations before it arrives here;
//   Settled(x)         x, after a fault of the operations that computed it has arrived.
#pragma once

#include <cstdint>
#include <limits>

#include "arith/formats.h"

using Real = double;
static_assert(std::numeric_limits<Real>::digits == 53, "Real must be IEEE binary64");

#if defined(NEWTON_SOFT_EXTENDED)
#include "arith/soft/soft_extended.h"
#else
#include "arith/x87/x87_extended.h"
#endif

using SmallInt = std::int16_t;  // -32768..32767: AN, N, I

// Widens a Real exactly to the intermediate format; start every right-hand side with it
// so that the whole expression is evaluated in 80 bits.
inline Extended Wide(Real r) {
  return static_cast<Extended>(r);
}
