// The real output form's digits without its long chains of 80-bit operations, where their
// outcome is certain (real_format_short_cut.cpp proves the bounds).
#pragma once

#include <cstdint>

#include "real.h"

namespace console {

// The digits as a number: 15 decimal digits and the exponent of the first.
struct DecimalForm {
  std::uint64_t digits;  // 10^14 <= digits < 10^15 for a value that is not zero
  int exponent;
};

// The digits of finite `magnitude` >= 0 that the steps of the form would find, in `form`;
// false, leaving `form` unspecified, where the short cut cannot prove them (the steps
// decide then: RealDigitsBySteps).
bool DecimalFormDirect(Real magnitude, DecimalForm* form);

}  // namespace console
