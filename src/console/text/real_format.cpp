// The real output form: the short cut where it proves the digits, the steps elsewhere.
#include "console/text/real_format.h"

#include "arith/formats.h"

#include "console/text/real_format_short_cut.h"
#include "console/text/real_format_steps.h"
#include "console/text/real_format_text.h"

namespace console {

using arith::Binary64Bits;

void FormatReal(Real value, char out[kRealTextWidth]) {
  const Binary64Bits bits(value);
  const bool negative = bits.IsNegative();
  // Not finite: by the bits, with no floating-point operation.
  if (!bits.IsFinite()) {
    if (bits.IsNan()) {
      WriteRightAligned("Nan", 3, out);
    } else {
      WriteRightAligned(negative ? "-Inf" : "+Inf", 4, out);
    }
    return;
  }
  const Real magnitude = bits.Magnitude().AsDouble();
  DecimalForm form;
  if (DecimalFormDirect(magnitude, &form)) {
    WriteDecimalForm(negative, form, out);
  } else {
    WriteRealDigits(negative, RealDigitsBySteps(magnitude), out);
  }
}

}  // namespace console
