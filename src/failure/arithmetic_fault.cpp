// The 80-bit arithmetic's raised flags as run-time errors, numbered by the one fault table.
#include "arith/arithmetic_fault.h"

#include "failure/fault_kinds.h"
#include "failure/runtime_error.h"
#include "platform/call_chain.h"

namespace arith {

__attribute__((noinline)) void RaiseArithmeticFault(ExceptionFlags flags) {
  // Depth 1: past the checked operation that called this, to its return point in the
  // routine that performed it.
  const platform::CallSite site = platform::CallerSite(1);
  failure::RaiseRunTimeError(failure::MapFault(failure::KindOfArithmeticFlags(flags)).number,
                             site.location, site.frame);
}

}  // namespace arith
