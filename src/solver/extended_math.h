// The exponential and the natural logarithm in the 80-bit format, accurate to its last bit.
//
// Both are correctly rounded but for astronomically rare hard cases. Each reduces its
// argument to a small one by a table, sums a short series in integer fixed point on 128-bit
// words (solver/fixed_point.h) and builds the 64-bit significand with one rounding (to
// nearest, ties to even) from about 123 correct bits; near 1, where a result can lie next to
// a half for a simple argument, the sum is exact but for a term far below what decides it.
// No operation of the 80-bit arithmetic is on the way, so the two cost the same on the x87
// and on the software arithmetic. The only 80-bit operations are those whose fault must
// arrive in the routine's own frame (e^x beyond the range, e^x of a NaN, ln of zero or of
// an unnormal) and e^x = 1 + x for x below 2^-70 in magnitude.
#pragma once

#include "real.h"

namespace solver {

// e^x. Overflows the 80-bit range (a floating-point overflow fault under the program's
// settings) for x above about 11356.5; underflows quietly to a subnormal or zero.
Extended ExpExtended(Extended x);

// ln x for finite x > 0.
Extended LnExtended(Extended x);

}  // namespace solver
