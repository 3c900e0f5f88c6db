// Truncation of 80-bit values without touching the processor's rounding mode.
//
// Adding 2^63 leaves no fraction bits in a 64-bit significand, so (x + 2^63) - 2^63 is x
// rounded to an integer in the current (nearest) mode; one correction makes it trunc.
#pragma once

#include "real.h"

namespace console {

inline constexpr Extended kTwoTo63 = 9223372036854775808.0L;

// trunc(x): x with its fraction dropped toward zero.
inline Extended TruncExtended(Extended x) {
  const bool negative = x < 0;
  Extended magnitude = negative ? -x : x;
  if (magnitude < kTwoTo63) {
    const Extended whole = (magnitude + kTwoTo63) - kTwoTo63;
    const Extended below = whole - 1;
    magnitude = whole > magnitude ? below : whole;  // a select, not a branch: it is random
  }
  return negative ? -magnitude : magnitude;
}

// A small integral value (such as a digit) as an int, exactly.
inline int SmallWhole(Extended whole) { return static_cast<int>(static_cast<double>(whole)); }

}  // namespace console
