// The digits of the real output form, and the plain step-by-step way of finding them.
#pragma once

#include "real.h"

namespace console {

// Rounding correction of the binary64 row of the real output form, 2.2204460493E-16 in the
// 80-bit format, and the 80-bit value nearest one tenth. Written in hexadecimal so that a
// compiler whose long double is wider cannot round them twice.
inline constexpr Extended kRoundingCorrection = 0x8.00000000c4d485bp-55L;
inline constexpr Extended kTenth = 0xc.ccccccccccccccdp-7L;

// The 15 significant digits ('0'..'9') and the decimal exponent of a finite value, as
// the text shows them: digits[0] before the point, digits[1..14] after it.
struct RealDigits {
  char digits[15];
  int exponent;
};

// The digits of finite `magnitude` >= 0 by the literal steps of the output form, from the
// start to the placeholder (real_format.h), every operation rounded to the 80-bit format. Up to
// about 330 dependent divisions or multiplications for the largest and smallest magnitudes:
// FormatReal takes it only where its short cut cannot prove the outcome.
RealDigits RealDigitsBySteps(Real magnitude);

}  // namespace console
