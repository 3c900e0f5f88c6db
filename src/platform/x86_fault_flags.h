// The kind of a floating-point fault from the exception flags of an x86 processor: the x87
// status word and the SSE unit's MXCSR share the layout of their six flags.
#pragma once

#include "failure/fault_kinds.h"

namespace platform {

inline constexpr unsigned kX86Invalid = 0x01, kX86Denormal = 0x02, kX86ZeroDivide = 0x04,
                          kX86Overflow = 0x08, kX86Underflow = 0x10, kX86Inexact = 0x20;
// x87 status word only: the invalid operation was a register stack overflow or underflow.
inline constexpr unsigned kX87StackFault = 0x40;

// The fault that the raised, unmasked `flags` stand for, the most severe first.
inline failure::FaultKind KindOfX86FaultFlags(unsigned flags, bool stack_fault = false) {
  using failure::FaultKind;
  if (flags & kX86Invalid)
    return stack_fault ? FaultKind::kFloatStackCheck : FaultKind::kFloatInvalidOperation;
  if (flags & kX86ZeroDivide) return FaultKind::kFloatDivideByZero;
  if (flags & kX86Overflow) return FaultKind::kFloatOverflow;
  if (flags & kX86Underflow) return FaultKind::kFloatUnderflow;
  if (flags & kX86Denormal) return FaultKind::kFloatDenormalOperand;
  if (flags & kX86Inexact) return FaultKind::kFloatInexactResult;
  return FaultKind::kOtherError;
}

}  // namespace platform
