// The syntax of typed numbers: integers with base prefixes, and decimal reals.
#pragma once

#include <cstdint>
#include <string_view>

#include "real.h"

namespace console {

struct ParsedInteger {
  std::int32_t value = 0;
  int error_position = 0;  // 1-based byte of the first fault; 0 = valid
};

struct ParsedReal {
  Extended value = 0;
  int error_position = 0;  // 1-based byte of the first fault; 0 = valid
};

// A token is 1..255 bytes, each above 32. On a malformed token the value is 0.

// [+|-] [$ | x | X | 0x | 0X | % | &] digits: base 16, 2 or 8 by the prefix, else 10.
// Limits 2147483647 in base 10 (2147483648 after a minus sign) and 4294967295 in the
// others; the result is the value, negated after a minus sign, modulo 2^32, so "$FFFFFFFF"
// gives -1. The error position is the first byte that is not a digit of the base or that
// takes the value past the limit, or the byte after a sign or prefix with no digits.
ParsedInteger ParseInteger(std::string_view token);

// [+|-] digits [. [digits]] | [+|-] . digits, then optionally E|e [+|-] digits, nothing
// else. Converted in the 80-bit format, every step rounded: m := m × 10 + d for each
// digit, m / 10^(fraction digits), the sign, then m × 10^n or m / 10^n (in two factors
// above n = 4930), each power of ten being 1 multiplied by ten n times. An exponent too
// large for the format (n >= 9863, or any ten-digit or longer one, which counts as
// 2147483647) overflows: with the program's floating-point traps that faults inside this
// call (run-time error 205). The error position is the first byte that cannot continue
// the number, the byte after the sign when the mantissa has no digit, or the byte after
// an exponent letter or sign that has no digit.
ParsedReal ParseReal(std::string_view token);

}  // namespace console
