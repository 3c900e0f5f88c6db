// The real output form computed the slow, literal way: every step in x87 80-bit
// arithmetic, as the algorithm is written. The production FormatReal must give the same
// 22 bytes for every double; tests, benchmarks and fuzzers compare against this one.
#pragma once

#include "console/text/real_format.h"
#include "real.h"

namespace testing_support {

// Writes the 22-character form of `value` to out[0..21] (no terminating NUL).
void ReferenceFormatReal(Real value, char out[console::kRealTextWidth]);

}  // namespace testing_support
