/*
 * Finds the run-time error for a fault kind by searching a constant table, whose rows also say
 * whether pending floating-point faults are cleared first.
 */
#include "failure/fault_kinds.h"

namespace failure {
namespace {

struct FaultRow {
  FaultKind kind;
  FaultMapping mapping;
};

// Each kind has one row, so the order of rows does not affect the result.
constexpr FaultRow kFaultTable[] = {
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

}  // namespace

FaultMapping MapFault(FaultKind kind) {
  for (const FaultRow& row : kFaultTable)
    if (row.kind == kind) return row.mapping;
  // A kind without a row gets the same result as kOther, so the caller always receives a usable
  // number.
  return {255, true};
}

}  // namespace failure
