// The x87's own results for the operations of the software 80-bit arithmetic, under the
// program's settings but with every exception masked: the status flags then say which
// operation would have trapped. x86 only.
#pragma once

#include <cstdint>

#include "arith/soft/soft_core.h"

namespace x87_reference {

using arith::soft::Outcome;
using arith::soft::SoftBits;
using arith::soft::ValueOutcome;

Outcome Add(SoftBits a, SoftBits b);
Outcome Subtract(SoftBits a, SoftBits b);
Outcome Multiply(SoftBits a, SoftBits b);
Outcome Divide(SoftBits a, SoftBits b);
ValueOutcome<bool> Less(SoftBits a, SoftBits b);       // a < b (signaling compare)
ValueOutcome<bool> LessEqual(SoftBits a, SoftBits b);  // a <= b (signaling compare)
ValueOutcome<bool> Equal(SoftBits a, SoftBits b);      // a == b (quiet compare)
Outcome FromDouble(double d);
Outcome FromInt64(std::int64_t v);
Outcome FromUint64(std::uint64_t v);
ValueOutcome<double> ToDouble(SoftBits x);
ValueOutcome<std::int64_t> ToInt32(SoftBits x);  // truncating, as static_cast<int>
ValueOutcome<std::int64_t> ToInt64(SoftBits x);  // truncating, as static_cast<int64_t>

}  // namespace x87_reference
