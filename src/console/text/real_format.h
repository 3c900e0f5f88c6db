// The one text form of a Real: exactly 22 characters, such as " 1.31597377779629E+000".
//
// The steps of the form, which the comments of its files cite by name. Every operation is
// one of the 80-bit format, rounded to it; c is the rounding correction, E the decimal
// exponent, R the count of digits still to produce:
//   1. not finite: "+Inf", "-Inf" or "Nan", by the bits, right-aligned;
//   2. the start: the sign (negative zero's included), a = |v|, a digit string holding
//      one placeholder digit 0, E = 0, R = 15;
//   3. the quotients: q(1) = a, q(i+1) = q(i) / 10 while q(i) > 1 - c; the k quotients
//      that passed give the integer part, and E = k - 1 where k > 0;
//   4. the integer digits: trunc(q(j) - h) for j = k down to 1 while R > 0, with h = 0
//      for j = k and 10·trunc(q(j+1)) below it, R down by one for each;
//   5. the 16th-digit rounding: where k > 15, the next digit, trunc((q(k-15) - h) + c),
//      carries one into the last digit when it is 5 or more; R = -1 (no fraction digits);
//   6. the fraction scaling: f = frac(a) where k > 0; for k = 0, f = a multiplied by ten
//      while below 0.1 - c, E down by one for each product and once more after them;
//   7. the rounding correction and carry (where R >= 0): f + c, then + u with
//      u = 0.5 / 10^R where that reaches u; where trunc(f) = 1, a carry into the last
//      digit (the placeholder when there is none), f = frac(f), and R down by one when the
//      carry reached the placeholder;
//   8. the fraction digits: R times f = frac(f)·10 and the digit trunc(f);
//   9. the placeholder: removed while it is 0, else E up by one; of 16 digits the last
//      (a 0) is dropped;
//  10. the text: the sign position, the first digit, a point, the other 14 digits, E, the
//      exponent's sign and its three digits.
// A digit of 10, which the rounded quotients and products can give, goes in as 0 with a
// carry into the digit before it; a carry past a 9 goes on to the left.
#pragma once

#include <cstddef>

#include "real.h"

namespace console {

inline constexpr std::size_t kRealTextWidth = 22;

// Writes the 22-character form of `value` to out[0..21] (no terminating NUL): a blank or
// a minus sign (negative zero included), one digit, a point, 14 digits, E, the exponent's
// sign and three digits. The 15 digits are those of the form's own steps, computed in the
// 80-bit format with the rounding correction c = 2.2204460493E-16, so the last digit
// rounds up somewhat before one half (one third ends in ...334). Infinities and NaNs are
// "+Inf", "-Inf" and "Nan", right-aligned. Allocates nothing, and no operation in it can
// overflow, divide by zero or be invalid, so it never faults under the program's traps.
void FormatReal(Real value, char out[kRealTextWidth]);

}  // namespace console
