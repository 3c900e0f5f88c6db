// The 80-bit format as the x87 computes it: Extended is the compiler's long double, each
// operation one x87 instruction rounded to a 64-bit significand under the program's
// control word. Only this header knows that Extended is long double (whose storage
// arith/formats.h reads).
#pragma once

#include <cstdint>
#include <limits>

#include "arith/formats.h"

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "the x87 arithmetic needs long double to be the x87 80-bit format with a 64-bit "
              "significand (x86 with GCC or Clang)");

namespace arith {

constexpr Extended80Bits ExtendedBits(Extended x) {
  return LongDoubleBits(x);
}

constexpr Extended ExtendedFromBits(Extended80Bits bits) {
  return LongDoubleFromBits(bits);
}

}  // namespace arith

// |x|, one fabs.
inline Extended Magnitude(Extended x) {
  return __builtin_fabsl(x);
}

// Rounds an intermediate value to binary64 as the x87 store does, and waits for the
// processor so that an overflow of the store faults here, precisely, before anything
// after it runs (the x87 raises a pending fault only at its next instruction).
inline double StoreReal(Extended v) {
  double stored;
  asm volatile(
      "fstpl %0\n\t"
      "fwait"
      : "=m"(stored)
      : "t"(v)
      : "st");
  return stored;
}

// Makes a pending x87 fault of the operations before it arrive now.
inline void AwaitFloatingPoint() {
  asm volatile("fwait" ::: "memory");
}

// v, once a fault of the operations that computed it has arrived: here, in the frame of
// the routine that inlines this, and not at the caller's next floating-point instruction.
// The empty asm pins v as computed before the wait.
inline Extended Settled(Extended v) {
  asm volatile("" : "+t"(v));
  AwaitFloatingPoint();
  return v;
}
