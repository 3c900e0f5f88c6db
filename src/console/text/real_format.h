// The one text form of a Real: exactly 22 characters, such as " 1.31597377779629E+000".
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
