// The one text form of a Real: exactly 22 characters, such as " 1.31597377779629E+000".
#pragma once

#include <cstddef>

#include "real.h"

namespace console {

inline constexpr std::size_t kRealTextWidth = 22;

// Writes the 22-character form of `value` to out[0..21] (no terminating NUL). Computed in
// the 80-bit format, 15 significant digits, with the rounding correction of that form.
void FormatReal(Real value, char out[kRealTextWidth]);

}  // namespace console
