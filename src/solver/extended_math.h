// The exponential and the natural logarithm in the 80-bit format, accurate to its last bit.
#pragma once

#include "real.h"

namespace solver {

// e^x. Overflows the 80-bit range (a floating-point overflow fault under the program's
// settings) for x above about 11356.5; underflows quietly to a subnormal or zero.
Extended ExpExtended(Extended x);

// ln x for finite x > 0.
Extended LnExtended(Extended x);

}  // namespace solver
