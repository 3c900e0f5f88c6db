// When a software floating-point operation raises its flags as a run-time error.
#pragma once

#include "arith/arithmetic_fault.h"

namespace arith::soft {

// Whether a fault raises its run-time error (the program's settings) or the operation
// delivers its default result quietly, as the x87 does with its exceptions masked, the
// state in which a process starts. Read only when an operation faults.
extern bool faults_trap;
inline void SetFaultsTrap(bool trap) {
  faults_trap = trap;
}

// In a checked operation (never inlined): raises the outcome's flags, if any and if faults
// trap, at the return point of this operation's call (see RaiseArithmeticFault).
[[gnu::always_inline]] constexpr void RaiseOnFault(ExceptionFlags flags) {
  if (flags != kNoFlags && faults_trap) [[unlikely]]
    RaiseArithmeticFault(flags);
}

}  // namespace arith::soft
