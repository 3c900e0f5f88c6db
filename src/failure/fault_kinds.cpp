#include "failure/fault_kinds.h"

namespace failure {

FaultMapping MapFault(FaultKind kind) {
  switch (kind) {
    case FaultKind::kAccessViolation: return {216, true};
    case FaultKind::kIllegalInstruction: return {216, true};
    case FaultKind::kArrayBoundsExceeded: return {201, false};
    case FaultKind::kFloatDenormalOperand: return {206, true};
    case FaultKind::kFloatDivideByZero: return {200, true};
    case FaultKind::kFloatInexactResult: return {207, true};
    case FaultKind::kFloatInvalidOperation: return {207, true};
    case FaultKind::kFloatOverflow: return {205, true};
    case FaultKind::kFloatStackCheck: return {207, true};
    case FaultKind::kFloatUnderflow: return {206, true};
    case FaultKind::kIntegerDivideByZero: return {200, true};
    case FaultKind::kIntegerOverflow: return {215, false};
    case FaultKind::kPrivilegedInstruction: return {218, false};
    case FaultKind::kStackOverflow: return {202, false};
    case FaultKind::kControlCExit: return {217, true};
    case FaultKind::kOtherError: return {217, true};
    case FaultKind::kOther: return {255, true};
  }
  return {255, true};
}

}  // namespace failure
