// The kinds of processor fault and the run-time error each becomes. The platform's fault
// handler (platform/fault_handler.h) names the kind; this table decides the rest.
#pragma once

#include <cstdint>

namespace failure {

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
  kControlCExit,  // a console's control-C status arriving as a fault
  kOtherError,    // any other fault of error severity
  kOther,         // any other fault
};

struct FaultMapping {
  std::uint16_t number;
  bool clears_floating_point_state;  // the pending floating-point faults are cleared first
};
FaultMapping MapFault(FaultKind kind);

}  // namespace failure
