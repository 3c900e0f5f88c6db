// The characters of the real output form: its text step, from the digits of either way of
// finding them, and the right-aligned words of a value that is not finite.
#pragma once

#include <cstddef>

#include "console/text/real_format.h"
#include "console/text/real_format_short_cut.h"
#include "console/text/real_format_steps.h"

namespace console {

// The text of a decimal form, straight from its number, at out[0..21].
void WriteDecimalForm(bool negative, DecimalForm form, char out[kRealTextWidth]);

// The text of the digits the steps produced, at out[0..21].
void WriteRealDigits(bool negative, const RealDigits& digits, char out[kRealTextWidth]);

// `size` bytes of `text` at the end of out[0..21], blanks before them.
void WriteRightAligned(const char* text, std::size_t size, char out[kRealTextWidth]);

}  // namespace console
