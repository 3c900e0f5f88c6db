// The kinds of processor fault and the run-time error each becomes. The platform's fault
// handler (platform/fault_handler.h) names the kind; this table decides the rest.
#pragma once

#include <cstdint>

#include "arith/arithmetic_fault.h"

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

namespace fault_kinds_detail {

struct FaultRow {
  FaultKind kind;
  FaultMapping mapping;
};

inline constexpr FaultRow kFaultTable[] = {
    {FaultKind::kAccessViolation, {216, true}},
    {FaultKind::kIllegalInstruction, {216, true}},
    {FaultKind::kArrayBoundsExceeded, {201, false}},
    {FaultKind::kFloatDenormalOperand, {206, true}},
    {FaultKind::kFloatDivideByZero, {200, true}},
    {FaultKind::kFloatInexactResult, {207, true}},
    {FaultKind::kFloatInvalidOperation, {207, true}},
    {FaultKind::kFloatOverflow, {205, true}},
    {FaultKind::kFloatStackCheck, {207, true}},
    {FaultKind::kFloatUnderflow, {206, true}},
    {FaultKind::kIntegerDivideByZero, {200, true}},
    {FaultKind::kIntegerOverflow, {215, false}},
    {FaultKind::kPrivilegedInstruction, {218, false}},
    {FaultKind::kStackOverflow, {202, false}},
    {FaultKind::kControlCExit, {217, true}},
    {FaultKind::kOtherError, {217, true}},
    {FaultKind::kOther, {255, true}},
};

}  // namespace fault_kinds_detail

constexpr FaultMapping MapFault(FaultKind kind) {
  for (const fault_kinds_detail::FaultRow& row : fault_kinds_detail::kFaultTable)
    if (row.kind == kind) return row.mapping;
  return {255, true};
}

// The fault that raised exception flags of the 80-bit arithmetic stand for, the most severe
// first, as the x87 orders its unmasked exceptions.
constexpr FaultKind KindOfArithmeticFlags(arith::ExceptionFlags flags) {
  if (flags & arith::kFlagInvalid) return FaultKind::kFloatInvalidOperation;
  if (flags & arith::kFlagZeroDivide) return FaultKind::kFloatDivideByZero;
  if (flags & arith::kFlagOverflow) return FaultKind::kFloatOverflow;
  return FaultKind::kOtherError;
}

}  // namespace failure
