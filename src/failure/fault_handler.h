// Processor faults as run-time errors.
//
// Signal handlers map each fault (SIGFPE by its kind, SIGSEGV, SIGILL, SIGBUS, a stack
// overflow caught on an alternate stack) to a run-time error number, clear the pending
// floating-point faults where the fault calls for it, and divert the interrupted thread to
// RaiseRunTimeError, which then runs in ordinary context.
#pragma once

#include <cstdint>

namespace failure {

// The kinds of fault, each with the run-time error number it becomes.
enum class FaultKind {
  kAccessViolation,
  kIllegalInstruction,
  kArrayBoundsExceeded,
  kFloatDenormalOperand,
  kFloatDivideByZero,
  kFloatInexactResult,
  kFloatInvalidOperation,
  kFloatOverflow,
  kFloatStackCheck,
  kFloatUnderflow,
  kIntegerDivideByZero,
  kIntegerOverflow,
  kPrivilegedInstruction,
  kStackOverflow,
  kControlCExit,
  kOtherError,
  kOther,
};

struct FaultMapping {
  std::uint16_t number;
  bool clears_floating_point_state;
};
FaultMapping MapFault(FaultKind kind);

void InstallFaultHandler();
void RemoveFaultHandler();

}  // namespace failure
