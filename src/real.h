// The two number formats of the program.
//
// Real is binary64: every named value of the computation. Extended is the x87 80-bit
// format (64-bit significand, 15-bit exponent): every right-hand side is evaluated in it,
// and its result is rounded to binary64 only where it is stored into a Real (StoreReal).
#pragma once

#include <cstdint>
#include <limits>

using Real = double;
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "newton-calc needs long double to be the x87 80-bit format with a 64-bit "
              "significand (x86-64 Linux with GCC or Clang)");
static_assert(std::numeric_limits<Real>::digits == 53, "Real must be IEEE binary64");

using SmallInt = std::int16_t;  // -32768..32767: AN, N, I

// Widens a Real exactly to the intermediate format; start every right-hand side with it
// so that the whole expression is evaluated in 80 bits.
inline Extended Wide(Real r) { return r; }

// Rounds an intermediate value to binary64 as the x87 store does, and waits for the
// processor so that an overflow of the store faults here, precisely, before anything
// after it runs (the x87 raises a pending fault only at its next instruction).
inline Real StoreReal(Extended v) {
  Real stored;
  asm volatile(
      "fstpl %0\n\t"
      "fwait"
      : "=m"(stored)
      : "t"(v)
      : "st");
  return stored;
}

// Makes a pending x87 fault of the operations before it arrive now.
inline void AwaitFloatingPoint() { asm volatile("fwait" ::: "memory"); }
