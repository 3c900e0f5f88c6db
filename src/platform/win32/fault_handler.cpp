// Processor faults as run-time errors, by structured exceptions.
//
// The process-wide filter for unhandled exceptions maps each status code to a run-time
// error number, clears the pending floating-point faults where the mapping calls for it,
// and diverts the interrupted thread to RaiseRunTimeError, which then runs in ordinary code
// on a stack of its own (so that a stack overflow can be reported too).
#include "platform/fault_handler.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "failure/fault_kinds.h"
#include "failure/runtime_error.h"
#include "platform/x86_fault_flags.h"

namespace platform {
namespace {

using failure::FaultKind;
using failure::FaultMapping;

// Status codes the console and the C runtime headers do not all name.
constexpr DWORD kFloatMultipleFaults = 0xC00002B4;  // SSE faults
constexpr DWORD kFloatMultipleTraps = 0xC00002B5;

// The diverted thread raises the error here: the faulting stack may have no room left.
alignas(16) unsigned char diversion_stack[64 * 1024];

// Pending flags, stack fault, error summary and busy: what clearing the fault state clears.
constexpr WORD kStatusFaultBits = 0x80FF;
// The top-of-stack field: the diverted code starts with an empty register stack.
constexpr WORD kStatusTopBits = 0x3800;

// Offsets in the FXSAVE image that the context carries as its extended registers.
constexpr std::size_t kFxStatusWord = 2, kFxTagWord = 4, kFxInstructionPointer = 8, kFxMxcsr = 24;

std::uint32_t MxcsrOf(const CONTEXT& context) {
  std::uint32_t mxcsr;
  std::memcpy(&mxcsr, context.ExtendedRegisters + kFxMxcsr, sizeof mxcsr);
  return mxcsr;
}

FaultKind KindOfStatus(DWORD code, const CONTEXT& context) {
  switch (code) {
    case STATUS_ACCESS_VIOLATION:
      return FaultKind::kAccessViolation;
    case STATUS_ILLEGAL_INSTRUCTION:
      return FaultKind::kIllegalInstruction;
    case STATUS_ARRAY_BOUNDS_EXCEEDED:
      return FaultKind::kArrayBoundsExceeded;
    case STATUS_FLOAT_DENORMAL_OPERAND:
      return FaultKind::kFloatDenormalOperand;
    case STATUS_FLOAT_DIVIDE_BY_ZERO:
      return FaultKind::kFloatDivideByZero;
    case STATUS_FLOAT_INEXACT_RESULT:
      return FaultKind::kFloatInexactResult;
    case STATUS_FLOAT_INVALID_OPERATION:
      return FaultKind::kFloatInvalidOperation;
    case STATUS_FLOAT_OVERFLOW:
      return FaultKind::kFloatOverflow;
    case STATUS_FLOAT_STACK_CHECK:
      return FaultKind::kFloatStackCheck;
    case STATUS_FLOAT_UNDERFLOW:
      return FaultKind::kFloatUnderflow;
    case STATUS_INTEGER_DIVIDE_BY_ZERO:
      return FaultKind::kIntegerDivideByZero;
    case STATUS_INTEGER_OVERFLOW:
      return FaultKind::kIntegerOverflow;
    case STATUS_PRIVILEGED_INSTRUCTION:
      return FaultKind::kPrivilegedInstruction;
    case STATUS_STACK_OVERFLOW:
      return FaultKind::kStackOverflow;
    case STATUS_CONTROL_C_EXIT:
      return FaultKind::kControlCExit;
    case kFloatMultipleFaults:
    case kFloatMultipleTraps: {
      // An SSE fault: its kind is in the unmasked MXCSR flags, as the Linux build reads it.
      const std::uint32_t mxcsr = MxcsrOf(context);
      return KindOfX86FaultFlags(mxcsr & ~(mxcsr >> 7) & 0x3F);
    }
    default:
      return (code & 0xC0000000u) == 0xC0000000u ? FaultKind::kOtherError : FaultKind::kOther;
  }
}

bool IsX87Fault(DWORD code) {
  return code >= STATUS_FLOAT_DENORMAL_OPERAND && code <= STATUS_FLOAT_UNDERFLOW;
}

// The x87 reports a fault at its next floating-point instruction; the faulting one is
// the unit's last instruction pointer, kept in the saved floating-point state.
std::uintptr_t X87FaultLocation(const CONTEXT& context) {
  if (context.FloatSave.ErrorOffset != 0) return context.FloatSave.ErrorOffset;
  std::uint32_t location;
  std::memcpy(&location, context.ExtendedRegisters + kFxInstructionPointer, sizeof location);
  return location;
}

// Clears `bits` of the x87 status word in both saved forms of the state: a system may
// restore the unit from either.
void ClearStatusBits(CONTEXT& context, WORD bits) {
  context.FloatSave.StatusWord &= ~static_cast<DWORD>(bits);
  WORD status;
  std::memcpy(&status, context.ExtendedRegisters + kFxStatusWord, sizeof status);
  status &= static_cast<WORD>(~bits);
  std::memcpy(context.ExtendedRegisters + kFxStatusWord, &status, sizeof status);
}

// Clears the pending floating-point faults, of the x87 and of SSE.
void ClearFloatingPointFaults(CONTEXT& context) {
  ClearStatusBits(context, kStatusFaultBits);
  std::uint32_t mxcsr = MxcsrOf(context);
  mxcsr &= ~0x3Fu;
  std::memcpy(context.ExtendedRegisters + kFxMxcsr, &mxcsr, sizeof mxcsr);
}

// Empties the register stack in both saved forms.
void EmptyRegisterStack(CONTEXT& context) {
  ClearStatusBits(context, kStatusTopBits);
  context.FloatSave.TagWord = 0xFFFF;
  context.ExtendedRegisters[kFxTagWord] = 0;  // the abridged tag word: all empty
}

extern "C" [[noreturn]] void RaiseDivertedFault(std::uint32_t number, std::uint32_t location,
                                                std::uintptr_t frame) {
  asm volatile("fnclex");  // whatever the restored state still holds raises nothing now
  failure::RaiseRunTimeError(static_cast<std::uint16_t>(number), location, frame);
}

// Where the fault happened: the faulting instruction itself.
std::uintptr_t FaultLocation(const EXCEPTION_RECORD& record, const CONTEXT& context) {
  if (IsX87Fault(record.ExceptionCode)) return X87FaultLocation(context);
  auto location = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
  // The overflow check (INTO, one byte) is a trap: it reports the instruction after it.
  constexpr unsigned char kInto = 0xCE;
  if (record.ExceptionCode == STATUS_INTEGER_OVERFLOW &&
      *reinterpret_cast<const unsigned char*>(location - 1) == kInto)
    --location;
  return location;
}

LONG WINAPI HandleProcessorFault(EXCEPTION_POINTERS* fault) {
  CONTEXT& context = *fault->ContextRecord;
  const DWORD code = fault->ExceptionRecord->ExceptionCode;
  const FaultKind kind = KindOfStatus(code, context);
  const std::uintptr_t location = FaultLocation(*fault->ExceptionRecord, context);

  const FaultMapping mapping = failure::MapFault(kind);
  if (mapping.clears_floating_point_state) ClearFloatingPointFaults(context);
  EmptyRegisterStack(context);

  // Divert: resume in RaiseDivertedFault(number, location, frame) on the diversion stack,
  // as if called from the faulting operation. At entry the stack pointer + 4 is 16-aligned.
  auto top = reinterpret_cast<std::uintptr_t>(diversion_stack + sizeof diversion_stack);
  top = (top & ~static_cast<std::uintptr_t>(15)) - 20;
  auto* words = reinterpret_cast<std::uint32_t*>(top);
  words[0] = static_cast<std::uint32_t>(location);  // the return location
  words[1] = mapping.number;
  words[2] = static_cast<std::uint32_t>(location);
  words[3] = context.Ebp;  // the interrupted routine's frame
  context.Esp = static_cast<DWORD>(top);
  context.Eip = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(&RaiseDivertedFault));
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void InstallFaultHandler() {
  SetUnhandledExceptionFilter(HandleProcessorFault);
}

void RemoveFaultHandler() {
  SetUnhandledExceptionFilter(nullptr);
}

}  // namespace platform
